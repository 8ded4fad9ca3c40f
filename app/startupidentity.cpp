/*
 * Takes a launch's two texts from the environment, builds the message that ends its notice and
 * reads the time out of its id. A variable that fails the check leaves its field empty, just as an
 * unset one does.
 */
#include "app/startupidentity.h"

#include <algorithm>
#include <cstdlib>

bool IsUsableStartupText(std::string_view text)
{
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison;
    // elsewhere they fail the second.
    return !text.empty() && text.size() <= kMaxStartupTextBytes &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

CStartupIdentity StartupIdentityOfEnvironment()
{
    CStartupIdentity identity;
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    if (id && IsUsableStartupText(id))
        identity.startupId = id;
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    if (token && IsUsableStartupText(token))
        identity.activationToken = token;
    return identity;
}

std::string StartupRemoveMessage(std::string_view id)
{
    std::string message = "remove: ID=";
    if (id.find_first_of(" \"\\") == std::string_view::npos) {
        message.append(id);
        return message;
    }
    message += '"';
    for (const char c : id) {
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    return message;
}

std::optional<std::uint32_t> StartupIdTime(std::string_view id)
{
    // The last "_TIME" counts, so "a_TIME1_TIME250" gives 250.
    const std::size_t at = id.rfind("_TIME");
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = id.substr(at + 5);
    // Ten digits are enough for 4294967295 and cannot overflow strtoull; 9999999999 passes here
    // and is turned away by the range check below.
    if (digits.empty() || digits.size() > 10 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const unsigned long long time = std::strtoull(std::string(digits).c_str(), nullptr, 10);
    if (time > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(time);
}
