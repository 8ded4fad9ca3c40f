/*
 * Checks the player's message protocol: messages encoded into one byte stream must come back
 * intact, and damaged input must be refused. CPlayerMessageReader takes bytes through Append and
 * hands out messages through Next; when Next gives nothing, Broken tells a stream that cannot go
 * on from one that merely needs more bytes. Position texts have their own round trip.
 */
#include "playback/playerprotocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string EveryByte()
{
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would never end.
    for (int b = 0; b < 256; ++b)
        bytes.push_back(static_cast<char>(b));
    return bytes;
}

// Every message comes out as it went in, whatever bytes its text holds and however the socket
// splits the stream.
TEST(PlayerProtocolTest, MessagesSurviveAnyTextAndAnySplit)
{
    // The text with a NUL needs its length of 8 (4 + 1 + 3) spelled out: without it the string
    // would end at "with".
    const std::vector<CPlayerMessage> sent = {
        {EPlayerMessage::kPlay, 1, "/songs/line\nbreak\r\n\x1a \xff\xfe.mp3"},
        {EPlayerMessage::kPlay, 0xfedcba9876543210ull, EveryByte()},
        {EPlayerMessage::kStop, 7, ""},
        {EPlayerMessage::kAborted, 2, std::string("with\0NUL", 8)},
        {EPlayerMessage::kReady, 0, ""},
        {EPlayerMessage::kQueryPosition, 8, ""},
        {EPlayerMessage::kPosition, 8, EncodePosition(1234567890123, -1)},
        {EPlayerMessage::kVolume, 0, EncodeVolume(0.25)},
    };
    std::string stream;
    for (const CPlayerMessage& message : sent)
        stream += EncodePlayerMessage(message);

    for (const std::size_t piece :
         {std::size_t(1), std::size_t(3), std::size_t(13), stream.size()}) {
        SCOPED_TRACE(piece);
        CPlayerMessageReader reader;
        std::vector<CPlayerMessage> received;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Append(stream.data() + at, std::min(piece, stream.size() - at));
            // One piece can complete several messages or none, so the reader is drained after each
            // Append.
            while (const auto message = reader.Next())
                received.push_back(*message);
        }
        EXPECT_FALSE(reader.Broken());
        ASSERT_EQ(received.size(), sent.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(received[i].eType, sent[i].eType);
            EXPECT_EQ(received[i].nSerial, sent[i].nSerial);
            EXPECT_EQ(received[i].text, sent[i].text);
        }
    }
}

TEST(PlayerProtocolTest, APositionTextHoldsBothTimesOrIsRefused)
{
    const struct
    {
        std::int64_t nPosition;
        std::int64_t nDuration;
    } cases[] = {{0, 0}, {-1, -1}, {1500000000, 240000000000}, {INT64_MAX, INT64_MIN}};
    for (const auto& c : cases) {
        std::int64_t position = 0;
        std::int64_t duration = 0;
        ASSERT_TRUE(DecodePosition(EncodePosition(c.nPosition, c.nDuration), position, duration));
        EXPECT_EQ(position, c.nPosition);
        EXPECT_EQ(duration, c.nDuration);
    }
    std::int64_t position = 0;
    std::int64_t duration = 0;
    EXPECT_FALSE(DecodePosition("", position, duration));
    EXPECT_FALSE(DecodePosition(EncodePosition(1, 2) + "x", position, duration));
    EXPECT_FALSE(DecodePosition(EncodePosition(1, 2).substr(1), position, duration));
}

TEST(PlayerProtocolTest, AStreamThatHoldsNoMessageIsBroken)
{
    const std::string good = EncodePlayerMessage({EPlayerMessage::kStop, 3, ""});
    std::string unknownType = good;
    // The length takes bytes 0 to 3, so index 4 is the first byte after it, the type.
    unknownType[4] = 'z';
    // Lengths are little-endian: 02 00 00 00 is 2, and 00 00 00 10 is 0x10000000, or 268435456.
    // Both literals hold NULs, so their sizes are given.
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
        // The good message goes in first, so the first Next must return it and only the second
        // meets the bad bytes.
        reader.Append(good.data(), good.size());
        reader.Append(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(reader.Next().has_value()) << "the message before still counts";
        EXPECT_FALSE(reader.Next().has_value());
        EXPECT_TRUE(reader.Broken());
    }
}

} // namespace
