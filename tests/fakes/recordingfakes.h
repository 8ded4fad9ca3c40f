#pragma once

// Recording stand-ins for the engine, the sound player and the jukebox window, shared by the
// test suites. Each keeps a log of what it was asked, in order; fakes given one CCallRecord also
// write every call there, so that a test sees one sequence across the sounds, the engine, the
// window and the pauses.

#include "controller/controller.h"
#include "playback/iplaybackengine.h"
#include "playback/isoundplayer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The calls of several fakes in the order they were made: "sound TurnOn", "play /music/a.mp3",
// "stop", "pause 30", "title ...", "caption TurnOff", "off-picture", "dancer".
class CCallRecord final
{
public:
    void Add(std::string call) { m_calls.push_back(std::move(call)); }
    void Clear() { m_calls.clear(); }
    const std::vector<std::string>& Calls() const { return m_calls; }
    // A pause that takes no time and is recorded.
    std::function<void(int)> Pause()
    {
        return [this](int milliseconds) { Add("pause " + std::to_string(milliseconds)); };
    }

private:
    std::vector<std::string> m_calls;
};

class CRecordingSounds final : public ISoundPlayer
{
public:
    explicit CRecordingSounds(CCallRecord* record = nullptr) : m_pRecord(record) {}
    void PlaySound(const std::string& name) override
    {
        m_played.push_back(name);
        if (m_pRecord)
            m_pRecord->Add("sound " + name);
    }
    void StopSound() override
    {
        m_played.push_back("(stop)");
        if (m_pRecord)
            m_pRecord->Add("sound (stop)");
    }
    std::vector<std::string> m_played;

private:
    CCallRecord* m_pRecord;
};

// An engine that plays nothing. It reports as the real one does: a song handed over is
// starting (before PlaySongFile returns), a stop stops it; a test makes it sound, end, or say
// what the player read.
class CFakeEngine final : public IPlaybackEngine
{
public:
    explicit CFakeEngine(CCallRecord* record = nullptr) : m_pRecord(record) {}

    void PlaySongFile(const std::string& path) override
    {
        m_started.push_back(path);
        if (m_pRecord)
            m_pRecord->Add("play " + path);
        m_bPlaying = true;
        CSongReport song;
        song.eState = CSongReport::EState::kStarting;
        song.nSerial = ++m_nSerial;
        song.path = path.empty() || path.front() == '/' ? path : "/start/" + path;
        Tell(song);
    }
    void StopPlayback() override
    {
        ++m_nStops;
        if (m_pRecord)
            m_pRecord->Add("stop");
        if (m_report.eState != CSongReport::EState::kNone &&
            m_report.eState != CSongReport::EState::kEnded) {
            CSongReport song = m_report;
            song.eState = CSongReport::EState::kStopped;
            Tell(song);
        }
    }
    bool IsSongPlaying() const override { return m_bPlaying; }
    void SetListener(IPlaybackListener* listener) override { m_pListener = listener; }
    std::int64_t PositionUs() const override { return m_report.Sounds() ? m_nPositionUs : -1; }
    void SetVolume(double dVolume) override { m_volumes.push_back(dVolume); }

    // What the end-of-song notice does to the flag, and what the engine then reports.
    void EndSong()
    {
        m_bPlaying = false;
        if (m_report.eState != CSongReport::EState::kStopped && m_nSerial != 0) {
            CSongReport song = m_report;
            song.eState = CSongReport::EState::kEnded;
            Tell(song);
        }
    }
    // The song starts to sound, or its report changes otherwise.
    void Sound()
    {
        CSongReport song = m_report;
        song.eState = CSongReport::EState::kSounding;
        Tell(song);
    }
    void Tell(const CSongReport& song)
    {
        m_report = song;
        if (m_pListener)
            m_pListener->OnSongReport(m_report);
    }
    // What a player program that cannot run makes the engine say.
    void Break()
    {
        if (m_pListener)
            m_pListener->OnPlaybackBroken();
    }
    const CSongReport& Report() const { return m_report; }

    std::vector<std::string> m_started;
    int m_nStops = 0;
    bool m_bPlaying = false;
    std::int64_t m_nPositionUs = 0;
    std::vector<double> m_volumes;
    IPlaybackListener* m_pListener = nullptr;

private:
    CCallRecord* m_pRecord;
    CSongReport m_report;
    std::uint64_t m_nSerial = 0;
};

class CRecordingView final : public IJukeboxView
{
public:
    explicit CRecordingView(CCallRecord* record = nullptr) : m_pRecord(record) {}

    void SetWindowTitle(const std::string& title) override
    {
        m_title = title;
        Log("title:" + title);
    }
    void SetPowerCaption(const std::string& caption) override
    {
        m_caption = caption;
        Log("caption:" + caption);
    }
    void EnablePowerButton(bool bEnable) override { m_bPowerEnabled = bEnable; }
    void EnablePlayNext(bool bEnable) override { m_bPlayNextEnabled = bEnable; }
    void ShowOffPicture() override { Log("off-picture"); }
    void ShowDancerFrame() override { Log("dancer"); }
    void Pause(int milliseconds) override
    {
        m_log.push_back("pause:" + std::to_string(milliseconds));
        if (m_pRecord)
            m_pRecord->Add("pause " + std::to_string(milliseconds));
    }
    void ShowPlaybackError() override { Log("playback-error"); }

    std::string m_title = "The Tavoro Jukebox";
    std::string m_caption = "TurnOn";
    bool m_bPowerEnabled = true;
    bool m_bPlayNextEnabled = true;
    std::vector<std::string> m_log;

private:
    // The view's own log writes "title:x"; the shared record writes "title x".
    void Log(const std::string& entry)
    {
        m_log.push_back(entry);
        if (m_pRecord) {
            std::string call = entry;
            if (const auto colon = call.find(':'); colon != std::string::npos)
                call[colon] = ' ';
            m_pRecord->Add(call);
        }
    }

    CCallRecord* m_pRecord;
};
