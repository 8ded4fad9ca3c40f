/*
 * Turns the messages between engine and player into bytes and back, along with the texts of
 * position, runtime and volume messages. SendPlayerMessage encodes a message and writes it to the
 * socket; on the receiving side Append gathers bytes in whatever pieces they come and Next cuts
 * one message per call from them. The text decoders change the caller's object only once the text
 * has proved well formed, so after a false it keeps its old value.
 */
#include "protocol/playerprotocol.h"

#include "protocol/littleendian.h"
#include "support/wholetransfer.h"

#include <sys/socket.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kLengthBytes = 4;
constexpr std::size_t kSerialBytes = 8;
// The length field counts this head and the text but not itself: a message with the text "abc" has
// the length 9 + 3 = 12 and takes 16 bytes in the stream.
constexpr std::size_t kHeadBytes = 1 + kSerialBytes;

bool IsKnownType(std::uint8_t type)
{
    switch (static_cast<EPlayerMessage>(type)) {
    case EPlayerMessage::kPlay:
    case EPlayerMessage::kStop:
    case EPlayerMessage::kQueryPosition:
    case EPlayerMessage::kVolume:
    case EPlayerMessage::kSound:
    case EPlayerMessage::kReady:
    case EPlayerMessage::kStarted:
    case EPlayerMessage::kStartFailed:
    case EPlayerMessage::kNotBuilt:
    case EPlayerMessage::kStopped:
    case EPlayerMessage::kPosition:
    case EPlayerMessage::kTags:
    case EPlayerMessage::kRuntime:
    case EPlayerMessage::kWorn:
    case EPlayerMessage::kPlaying:
    case EPlayerMessage::kEnded:
    case EPlayerMessage::kAborted:
        return true;
    }
    return false;
}

} // namespace

std::string EncodePlayerMessage(const CPlayerMessage& message)
{
    std::string out;
    out.reserve(kLengthBytes + kHeadBytes + message.text.size());
    AppendLittleEndian(out, kHeadBytes + message.text.size(), kLengthBytes);
    out.push_back(static_cast<char>(message.eType));
    AppendLittleEndian(out, message.nSerial, kSerialBytes);
    out += message.text;
    return out;
}

void CPlayerMessageReader::Append(const char* bytes, std::size_t size)
{
    if (!m_bBroken)
        m_buffer.append(bytes, size);
}

std::optional<CPlayerMessage> CPlayerMessageReader::Next()
{
    // m_nRead never exceeds the buffer's size, so the subtraction cannot wrap. Length and type
    // alone are enough to recognise a broken stream, so both are judged before the rest of the
    // message has arrived.
    if (m_bBroken || m_buffer.size() - m_nRead < kLengthBytes + 1)
        return std::nullopt;
    const char* at = m_buffer.data() + m_nRead;
    const std::size_t length = ReadLittleEndian(at, kLengthBytes);
    if (length < kHeadBytes || length > kMaxMessageBytes ||
        !IsKnownType(static_cast<std::uint8_t>(at[kLengthBytes]))) {
        // Without a trustworthy length there is no telling where the next message starts, so this
        // state is final: Append then drops its bytes and Next returns nothing.
        m_bBroken = true;
        m_buffer.clear();
        m_nRead = 0;
        return std::nullopt;
    }
    if (m_buffer.size() - m_nRead < kLengthBytes + length)
        return std::nullopt;
    CPlayerMessage message;
    message.eType = static_cast<EPlayerMessage>(at[kLengthBytes]);
    message.nSerial = ReadLittleEndian(at + kLengthBytes + 1, kSerialBytes);
    message.text.assign(at + kLengthBytes + kHeadBytes, length - kHeadBytes);
    m_nRead += kLengthBytes + length;
    // Drop what has been read once it is the larger part, so the buffer stays small.
    if (m_nRead * 2 >= m_buffer.size()) {
        // The message already holds its own copy of the text. With 100 bytes buffered, 40 read
        // ones stay, while 50 are erased and the rest moves to the front.
        m_buffer.erase(0, m_nRead);
        m_nRead = 0;
    }
    return message;
}

std::string EncodePosition(const CPositionReport& report)
{
    std::string text;
    // An unknown position of -1 travels as eight bytes of 0xff, which the cast in DecodePosition
    // turns back into -1.
    AppendLittleEndian(text, static_cast<std::uint64_t>(report.nPositionNs), 8);
    AppendLittleEndian(text, static_cast<std::uint64_t>(report.nDurationNs), 8);
    text.push_back(report.bHeld ? '\1' : '\0');
    return text;
}

bool DecodePosition(const std::string& text, CPositionReport& report)
{
    if (text.size() != 17 || static_cast<unsigned char>(text[16]) > 1)
        return false;
    report.nPositionNs = static_cast<std::int64_t>(ReadLittleEndian(text.data(), 8));
    report.nDurationNs = static_cast<std::int64_t>(ReadLittleEndian(text.data() + 8, 8));
    report.bHeld = text[16] == '\1';
    return true;
}

std::string EncodeRuntimeReport(const CRuntimeReport& report)
{
    const auto line = [](std::string part) {
        std::replace(part.begin(), part.end(), '\n', ' ');
        return part + "\n";
    };
    std::string text = line(report.version);
    // An empty part would become a bare line break, which DecodeRuntimeReport refuses, so it gets
    // a placeholder word. Only the version, always the first line, may be empty.
    for (const std::string& part : report.missing)
        text += line(part.empty() ? std::string("something") : part);
    return text;
}

bool DecodeRuntimeReport(const std::string& text, CRuntimeReport& report)
{
    if (text.empty() || text.back() != '\n')
        return false;
    CRuntimeReport decoded;
    std::size_t start = 0;
    bool bFirst = true;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        std::string part = text.substr(start, end - start);
        start = end + 1;
        if (bFirst) {
            decoded.version = std::move(part);
            bFirst = false;
        } else if (part.empty()) {
            return false;
        } else {
            decoded.missing.push_back(std::move(part));
        }
    }
    report = std::move(decoded);
    return true;
}

std::string EncodeVolume(double dVolume)
{
    constexpr double kFull = 1000000.0;
    // NaN is sorted out first because clamp cannot bring it into the range. A volume of 0.5 is
    // then sent as 500000.
    const double clamped = std::isnan(dVolume) ? 1.0 : std::clamp(dVolume, 0.0, 1.0);
    std::string text;
    AppendLittleEndian(text, static_cast<std::uint64_t>(std::lround(clamped * kFull)), 4);
    return text;
}

bool DecodeVolume(const std::string& text, double& dVolume)
{
    constexpr std::uint64_t kFull = 1000000;
    if (text.size() != 4)
        return false;
    const std::uint64_t millionths = ReadLittleEndian(text.data(), 4);
    if (millionths > kFull)
        return false;
    dVolume = static_cast<double>(millionths) / static_cast<double>(kFull);
    return true;
}

bool SendPlayerMessage(int fd, const CPlayerMessage& message)
{
    const std::string bytes = EncodePlayerMessage(message);
    // A stream socket may take only part of the bytes, so each call goes on after those already
    // sent.
    return TransferWhole(bytes.size(), [&](std::size_t sent) {
        return send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    });
}
