// The launcher's start-up identity as the jukebox takes it from another program's platform data,
// on any bytes: the "remove" message built from an id that is taken is one line that names
// exactly that id when read back as the start-up notices quote it, and the time an id carries is
// the decimal number at its end.
#include "app/startupidentity.h"
#include "fuzz/fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The id of a "remove" message, read back as the receivers of start-up notices read a value.
std::string IdOfRemoveMessage(const std::string& message)
{
    const std::string head = "remove: ID=";
    Require(message.compare(0, head.size(), head) == 0, "the message removes an id");
    const std::string value = message.substr(head.size());
    if (value.empty() || value.front() != '"')
        return value;
    std::string id;
    for (std::size_t i = 1; i + 1 < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        id += value[i];
    }
    Require(value.back() == '"', "a quoted id ends with its quote");
    return id;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!IsUsableStartupText(text))
        return 0;
    const std::string message = StartupRemoveMessage(text);
    Require(message.find('\0') == std::string::npos && message.find('\n') == std::string::npos,
            "the message is one line of text");
    Require(IdOfRemoveMessage(message) == text, "the message names exactly the id");

    if (const std::optional<std::uint32_t> time = StartupIdTime(text))
        Require(std::stoull(text.substr(text.rfind("_TIME") + 5)) == *time,
                "the time is the number at the id's end");
    return 0;
}
