#pragma once

// Recording stand-ins for the engine, the sound player and the jukebox window, shared by the
// test suites. Each keeps a log of what it was asked, in order.

#include "playback/iplaybackengine.h"
#include "playback/isoundplayer.h"
#include "ui/jukebox/controller.h"

#include <string>
#include <vector>

class CRecordingSounds final : public ISoundPlayer
{
public:
    void PlaySound(const std::string& name) override { m_played.push_back(name); }
    void StopSound() override { m_played.push_back("(stop)"); }
    std::vector<std::string> m_played;
};

class CFakeEngine final : public IPlaybackEngine
{
public:
    void PlaySongFile(const std::string& path) override
    {
        m_started.push_back(path);
        m_bPlaying = true;
    }
    void StopPlayback() override { ++m_nStops; }
    bool IsSongPlaying() const override { return m_bPlaying; }
    void SetListener(IPlaybackListener* listener) override { m_pListener = listener; }
    // What the end-of-song notice does to the flag.
    void EndSong() { m_bPlaying = false; }
    // What a player program that cannot run makes the engine say.
    void Break()
    {
        if (m_pListener)
            m_pListener->OnPlaybackBroken();
    }

    std::vector<std::string> m_started;
    int m_nStops = 0;
    bool m_bPlaying = false;
    IPlaybackListener* m_pListener = nullptr;
};

class CRecordingView final : public IJukeboxView
{
public:
    void SetWindowTitle(const std::string& title) override
    {
        m_title = title;
        m_log.push_back("title:" + title);
    }
    void SetPowerCaption(const std::string& caption) override
    {
        m_caption = caption;
        m_log.push_back("caption:" + caption);
    }
    void EnablePowerButton(bool bEnable) override { m_bPowerEnabled = bEnable; }
    void EnablePlayNext(bool bEnable) override { m_bPlayNextEnabled = bEnable; }
    void ShowOffPicture() override { m_log.push_back("off-picture"); }
    void ShowDancerFrame() override { m_log.push_back("dancer"); }
    void Pause(int milliseconds) override
    {
        m_log.push_back("pause:" + std::to_string(milliseconds));
    }
    void ShowPlaybackError() override { m_log.push_back("playback-error"); }

    std::string m_title = "The Tavoro Jukebox";
    std::string m_caption = "TurnOn";
    bool m_bPowerEnabled = true;
    bool m_bPlayNextEnabled = true;
    std::vector<std::string> m_log;
};
