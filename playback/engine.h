#pragma once

#include "playback/iplaybackengine.h"

#include <QEvent>
#include <cstdint>
#include <string>

class QObject;

// The private notice a song's pipeline sends to the jukebox window.
constexpr int WM_GRAPHNOTIFY = 1037;
constexpr QEvent::Type kGraphNotifyEventType = static_cast<QEvent::Type>(QEvent::User + 13);

// The pipeline events that end a song. A pipeline has no user abort of its own, so only
// EC_COMPLETE (end of stream) and EC_ERRORABORT (an error) occur.
constexpr int EC_COMPLETE = 1;
constexpr int EC_USERABORT = 2;
constexpr int EC_ERRORABORT = 3;

// Carries WM_GRAPHNOTIFY. The serial names the pipeline that posted it (never 0), so that a
// notice from a pipeline that has since been released can be recognised and dropped.
class CGraphNotifyEvent final : public QEvent
{
public:
    explicit CGraphNotifyEvent(std::uint64_t serial)
        : QEvent(kGraphNotifyEventType), m_nSerial(serial)
    {
    }
    std::uint64_t Serial() const { return m_nSerial; }

private:
    std::uint64_t m_nSerial;
};

// Set when the current pipeline started; cleared only by an end or abort notice.
extern bool g_bSongPlaying;

// The window that receives the notices of pipelines built from now on. Null also ends the
// notices of the current pipeline: a window passes null before it is destroyed. Always
// returns true.
bool SetGraphNotifyWindow(QObject* window);
// Ends any current song (with the two 30 ms pauses) and starts the file at path.
void PlaySongFile(const std::string& path);
// Stops and releases the current pipeline; g_bSongPlaying keeps its value.
void StopPlayback();
bool IsSongPlaying();
// Drains the posting pipeline's messages without waiting. lParam is the serial of the pipeline
// that posted the notice; a message other than WM_GRAPHNOTIFY, a non-zero wParam, a zero or
// stale serial is ignored. Returns 0.
long OnGraphNotify(int message, std::uintptr_t wParam, std::uintptr_t lParam);
// For the notify window's event(): hands a CGraphNotifyEvent to OnGraphNotify and returns
// true; returns false for any other event.
bool DispatchGraphNotify(QEvent* event);

// The engine seen through the controller's interface.
class CPlaybackEngine final : public IPlaybackEngine
{
public:
    void PlaySongFile(const std::string& path) override { ::PlaySongFile(path); }
    void StopPlayback() override { ::StopPlayback(); }
    bool IsSongPlaying() const override { return ::IsSongPlaying(); }
};
