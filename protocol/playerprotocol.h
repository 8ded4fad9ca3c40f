#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The messages between the playback engine and its player process, over a stream socket. Every
// message is framed by its length, so a path may hold any byte, line breaks included.

// The descriptor on which the player program finds its end of the socket pair: the engine puts
// it there when it starts the player.
inline constexpr int kPlayerSocketFd = 3;

enum class EPlayerMessage : std::uint8_t
{
    // Engine to player.
    kPlay = 'P',          // play the file at the path in text; its reports carry the serial
    kStop = 'S',          // stop and release the song of the serial
    kQueryPosition = 'Q', // where does the song of the serial stand? (answered by kPosition)
    kVolume = 'V',        // the songs' volume from now on, this song's too: text is EncodeVolume's
    kSound = 'W',         // play the interface sound named in text, cutting off the one playing;
                          // an empty or unknown name only stops
                          // Player to engine: answers.
    kReady = 'R',         // the player has started and takes commands
    kStarted = 'G',       // the song's change to playing did not fail
    kStartFailed = 'F',   // it failed (or the path names no regular file); an aborted notice
                          // follows
    kNotBuilt = 'B',      // no pipeline could be made for the song; nothing follows
    kStopped = 'T',       // the song of the serial is stopped and released
    kPosition = 'N',      // where the song of the serial stands: text is EncodePosition's
    kTags = 'M',          // what the song of the serial says of itself: text is EncodeSongTags'
    kRuntime = 'K',       // what the runtime holds (sent once, right after kReady, unasked):
                          // text is EncodeRuntimeReport's
    kWorn = 'O',          // a pipeline did not let go in time and is left to itself, or the
                          // picture folder became usable after the player's sandbox was made:
                          // replace the player between two songs
                          // Player to engine: notices of the song of the serial.
    kPlaying = 'p',       // it plays
    kEnded = 'e',         // it played to its end
    kAborted = 'a',       // it broke off; text says why
};

struct CPlayerMessage
{
    EPlayerMessage eType = EPlayerMessage::kReady;
    std::uint64_t nSerial = 0;
    std::string text;
};

// A message as bytes: its length (4 bytes, little-endian), the type, the serial (8 bytes,
// little-endian), then the text.
std::string EncodePlayerMessage(const CPlayerMessage& message);

// Where a song stands, as the player answers kQueryPosition.
struct CPositionReport
{
    // The stream position and the song's length in nanoseconds; -1 when the player does not
    // know it.
    std::int64_t nPositionNs = -1;
    std::int64_t nDurationNs = -1;
    // The song is held at its output, not stuck: the sound server does not take its sound (the
    // stream is corked or suspended, the server is stopped or restarting), so it waits, however
    // long. A song that stands still without being held is stuck (its file does not deliver,
    // its decoder spins).
    bool bHeld = false;
};

// The text of a kPosition answer: position and length, each 8 bytes little-endian and signed,
// then 1 when the song is held at its output, else 0.
std::string EncodePosition(const CPositionReport& report);
// False when text is not such a text.
bool DecodePosition(const std::string& text, CPositionReport& report);

// What the player found of the GStreamer runtime, as it tells it once it has started.
struct CRuntimeReport
{
    // The version of GStreamer ("1.22.0"); empty when GStreamer did not initialise.
    std::string version;
    // What playback needs and the runtime lacks, each in a few words ("the element playbin").
    std::vector<std::string> missing;
};

// The text of a kRuntime answer: the version, then each missing part, a line each (line breaks
// inside a part become spaces).
std::string EncodeRuntimeReport(const CRuntimeReport& report);
// False when text is not such a text (no version line, an empty part).
bool DecodeRuntimeReport(const std::string& text, CRuntimeReport& report);

// The text of a kVolume command: the stream volume in millionths (0 silent, 1000000 full),
// 4 bytes little-endian. The volume is clamped to 0..1; a value that is no number is full.
std::string EncodeVolume(double dVolume);
// False when text is not such a text or names more than full volume.
bool DecodeVolume(const std::string& text, double& dVolume);

// Writes the whole message to the stream socket fd (no SIGPIPE when the other end has gone);
// false when the socket takes no more, for whatever reason.
bool SendPlayerMessage(int fd, const CPlayerMessage& message);

// Cuts the messages out of the bytes read from the socket, however the reads split them.
class CPlayerMessageReader final
{
public:
    // Longer than any path a file system takes: a length beyond it means a broken stream.
    static constexpr std::size_t kMaxMessageBytes = 1u << 20;

    void Append(const char* bytes, std::size_t size);
    // The next whole message, if one has arrived; none once the stream is broken.
    std::optional<CPlayerMessage> Next();
    // True once the stream held something that is not a message.
    bool Broken() const { return m_bBroken; }

private:
    std::string m_buffer;
    std::size_t m_nRead = 0;
    bool m_bBroken = false;
};
