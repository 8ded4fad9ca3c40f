// The player's frame reader on any bytes, cut into reads of any sizes (the first byte chooses
// them), as the jukebox reads what a player sends (and the player what the jukebox sends): no
// message is longer than the reader's limit, nothing comes out once the stream is broken, and
// what came out is exactly what the same messages give when encoded again and read in one
// piece. The texts the jukebox decodes (a position, a runtime report) are read or refused, and
// what is read encodes back to the same text.
#include "fuzz/fuzzcheck.h"
#include "protocol/playerprotocol.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

bool SameMessages(const std::vector<CPlayerMessage>& a, const std::vector<CPlayerMessage>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CPlayerMessage& x, const CPlayerMessage& y) {
                          return x.eType == y.eType && x.nSerial == y.nSerial && x.text == y.text;
                      });
}

std::vector<CPlayerMessage> ReadAll(const std::string& bytes)
{
    CPlayerMessageReader reader;
    reader.Append(bytes.data(), bytes.size());
    std::vector<CPlayerMessage> messages;
    while (const auto message = reader.Next())
        messages.push_back(*message);
    return messages;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    CPlayerMessageReader reader;
    std::vector<CPlayerMessage> messages;
    bool bWasBroken = false;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        reader.Append(bytes.data() + at, std::min(piece, bytes.size() - at));
        while (const auto message = reader.Next()) {
            Require(!bWasBroken, "nothing comes out of a broken stream");
            Require(message->text.size() + 9 <= CPlayerMessageReader::kMaxMessageBytes,
                    "no message is longer than the limit");
            if (message->eType == EPlayerMessage::kPosition) {
                CPositionReport report;
                const bool bRead = DecodePosition(message->text, report);
                Require(!bRead || message->text.size() == 17,
                        "a position text is read only when it has the size of one");
                Require(!bRead || EncodePosition(report) == message->text,
                        "a position read encodes back to its text");
            }
            if (message->eType == EPlayerMessage::kRuntime) {
                CRuntimeReport report;
                if (DecodeRuntimeReport(message->text, report)) {
                    Require(EncodeRuntimeReport(report) == message->text,
                            "a runtime report read encodes back to its text");
                    for (const std::string& part : report.missing)
                        Require(!part.empty() && part.find('\n') == std::string::npos,
                                "a missing part is one line of text");
                }
            }
            messages.push_back(*message);
        }
        bWasBroken = bWasBroken || reader.Broken();
    }
    Require(SameMessages(ReadAll(bytes), messages), "the reads' sizes do not change the messages");

    std::string again;
    for (const CPlayerMessage& message : messages)
        again += EncodePlayerMessage(message);
    Require(bytes.compare(0, again.size(), again) == 0,
            "the messages read are the bytes they came from");
    Require(SameMessages(ReadAll(again), messages), "read(encode(read(x))) == read(x)");
    return 0;
}
