/*
 * Checks that what the player protocol encodes comes back equal and that malformed input is
 * refused. Messages are joined into one byte stream and fed piece by piece to a
 * CPlayerMessageReader: Append takes the bytes, Next hands out whole messages, and Broken tells
 * that the stream can no longer be read. Position and runtime reports travel as a message's text
 * and have decoders of their own, tested here apart from the stream.
 */
#include "protocol/playerprotocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string EveryByte()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Every message comes out as it went in, whatever bytes its text holds and however the socket
// splits the stream.
TEST(PlayerProtocolTest, MessagesSurviveAnyTextAndAnySplit)
{
    // The NUL case passes its length, 4 + 1 + 3 = 8, because a std::string made from the bare
    // literal would stop after "with". The large serial needs all 64 bits, so one cut to 32 bits
    // on the way would show.
    const std::vector<CPlayerMessage> sent = {
        {EPlayerMessage::kPlay, 1, "/songs/line\nbreak\r\n\x1a \xff\xfe.mp3"},
        {EPlayerMessage::kPlay, 0xfedcba9876543210ull, EveryByte()},
        {EPlayerMessage::kStop, 7, ""},
        {EPlayerMessage::kAborted, 2, std::string("with\0NUL", 8)},
        {EPlayerMessage::kReady, 0, ""},
        {EPlayerMessage::kQueryPosition, 8, ""},
        {EPlayerMessage::kPosition, 8, EncodePosition({1234567890123, -1, true})},
        {EPlayerMessage::kVolume, 0, EncodeVolume(0.25)},
        {EPlayerMessage::kRuntime, 0, EncodeRuntimeReport({"1.22.0", {"an MP3 decoder"}})},
        {EPlayerMessage::kSound, 0, "TurnOn"},
        {EPlayerMessage::kWorn, 0, ""},
    };
    std::string stream;
    for (const CPlayerMessage& message : sent)
        stream += EncodePlayerMessage(message);

    // In pieces of one byte the reader must hold back each unfinished message; with the whole
    // stream, one Append brings all of them.
    for (const std::size_t piece :
         {std::size_t(1), std::size_t(3), std::size_t(13), stream.size()}) {
        SCOPED_TRACE(piece);
        CPlayerMessageReader reader;
        std::vector<CPlayerMessage> received;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Append(stream.data() + at, std::min(piece, stream.size() - at));
            // One piece can complete several messages, so Next is called until it has none left.
            while (const auto message = reader.Next())
                received.push_back(*message);
        }
        EXPECT_FALSE(reader.Broken());
        // A different count ends the test here, since the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(received.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(received[i].eType, sent[i].eType);
            EXPECT_EQ(received[i].nSerial, sent[i].nSerial);
            EXPECT_EQ(received[i].text, sent[i].text);
        }
    }
}

TEST(PlayerProtocolTest, APositionTextHoldsBothTimesAndTheHoldOrIsRefused)
{
    const CPositionReport cases[] = {{0, 0, false},
                                     {-1, -1, true},
                                     {1500000000, 240000000000, false},
                                     {INT64_MAX, INT64_MIN, true}};
    for (const CPositionReport& c : cases) {
        CPositionReport report;
        ASSERT_TRUE(DecodePosition(EncodePosition(c), report));
        EXPECT_EQ(report.nPositionNs, c.nPositionNs);
        EXPECT_EQ(report.nDurationNs, c.nDurationNs);
        EXPECT_EQ(report.bHeld, c.bHeld);
    }
    const std::string good = EncodePosition({1, 2, false});
    std::string oddHold = good;
    oddHold.back() = '\2';
    CPositionReport report;
    // Empty, one byte too long, one byte too short, and the right length with a last byte of 2,
    // which is neither held nor not held.
    for (const std::string& text : {std::string(), good + "x", good.substr(1), oddHold}) {
        SCOPED_TRACE(text.size());
        EXPECT_FALSE(DecodePosition(text, report));
    }
}

TEST(PlayerProtocolTest, ARuntimeReportCarriesTheVersionAndWhatIsMissing)
{
    const CRuntimeReport cases[] = {
        {"1.22.0", {}},
        {"1.18.6", {"the element playbin", "an MP3 decoder"}},
        {"", {"GStreamer does not initialise"}},
    };
    for (const CRuntimeReport& c : cases) {
        SCOPED_TRACE(c.version);
        CRuntimeReport report;
        ASSERT_TRUE(DecodeRuntimeReport(EncodeRuntimeReport(c), report));
        EXPECT_EQ(report.version, c.version);
        EXPECT_EQ(report.missing, c.missing);
    }
    // A line break inside a part cannot make two parts of it.
    CRuntimeReport report;
    ASSERT_TRUE(DecodeRuntimeReport(EncodeRuntimeReport({"1.22.0", {"two\nlines"}}), report));
    EXPECT_EQ(report.missing, std::vector<std::string>{"two lines"});
    // The bare version is refused although a report with nothing missing decodes, so the encoded
    // form holds more than the version. An empty missing part and a last part without its line
    // break are refused too.
    for (const char* text : {"", "1.22.0", "1.22.0\n\n", "1.22.0\nplaybin"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(DecodeRuntimeReport(text, report));
    }
}

TEST(PlayerProtocolTest, AStreamThatHoldsNoMessageIsBroken)
{
    const std::string good = EncodePlayerMessage({EPlayerMessage::kStop, 3, ""});
    std::string unknownType = good;
    unknownType[4] = 'z';
    // The first four bytes are the length, lowest byte first: 02 00 00 00 is 2, and 00 00 00 10 is
    // 0x10000000, about 268 million. Both must be refused from the length alone, because waiting
    // for that many bytes would leave the reader unbroken.
    const struct
    {
        const char* szCase;
        std::string bytes;
    } cases[] = {
        {"unknown type", unknownType},
        {"length shorter than the head", std::string("\x02\x00\x00\x00PP", 6)},
        {"length beyond any path", std::string("\x00\x00\x00\x10", 4) + good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CPlayerMessageReader reader;
        reader.Append(good.data(), good.size());
        reader.Append(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(reader.Next().has_value()) << "the message before still counts";
        EXPECT_FALSE(reader.Next().has_value());
        EXPECT_TRUE(reader.Broken());
    }
}

} // namespace
