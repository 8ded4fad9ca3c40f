#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a launcher (a menu, a file manager's "Open with") gives the program it starts so that it
// can tell the launcher when it is up: the start-up notice that keeps the launcher's busy cursor
// spinning until then. On X11 it is the start-up id (DESKTOP_STARTUP_ID), which the program ends
// with a "remove" message to the root window; on Wayland the activation token
// (XDG_ACTIVATION_TOKEN), which the program hands to the compositor with the window it
// activates. A second start hands both to the jukebox that runs, which ends the notice.
struct CStartupIdentity
{
    // Empty when the launcher gave none, or gave one that is not usable (IsUsableStartupText).
    std::string startupId;
    std::string activationToken;

    bool IsEmpty() const { return startupId.empty() && activationToken.empty(); }
};

// The longest start-up id or token taken, in bytes.
inline constexpr std::size_t kMaxStartupTextBytes = 1024;
// Whether text may be a start-up id or an activation token: 1 to kMaxStartupTextBytes printable
// ASCII characters (what launchers make; anything else came from somewhere else).
bool IsUsableStartupText(std::string_view text);
// The identity the launcher put in the environment; read before Qt's X11 platform takes the
// start-up id out of it.
CStartupIdentity StartupIdentityOfEnvironment();

// The message that ends the start-up notice of id: "remove: ID=" and the id, quoted when it
// holds a space, a quote or a backslash (those two escaped with a backslash).
std::string StartupRemoveMessage(std::string_view id);
// The X server time of the user's action that started the launch, which a launcher puts at the
// end of the id as "_TIME" and the decimal time; none when the id has none.
std::optional<std::uint32_t> StartupIdTime(std::string_view id);
