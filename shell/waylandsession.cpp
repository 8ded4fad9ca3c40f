/*
 * Takes a snapshot of four environment variables and decides from it which platform Qt starts on
 * and whether a display for it is named. Only the variables are looked at; no display server is
 * contacted. Choosing xcb writes to the environment, so a snapshot taken earlier does not show
 * that choice.
 */
#include "shell/waylandsession.h"

#include "support/debugstream.h"

#include <QByteArrayList>
#include <QtGlobal>

CDisplayEnvironment CDisplayEnvironment::FromProcess()
{
    return {qgetenv("WAYLAND_DISPLAY"), qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"),
            qgetenv("QT_QPA_PLATFORM")};
}

bool ShouldRunThroughXwayland(const CDisplayEnvironment& environment)
{
    const bool bWaylandSession =
        !environment.waylandDisplay.isEmpty() || environment.sessionType == "wayland";
    // Qt, too, takes an empty QT_QPA_PLATFORM for none chosen.
    return bWaylandSession && !environment.display.isEmpty() && environment.platform.isEmpty();
}

void ChooseXwaylandOnWaylandSession()
{
    const CDisplayEnvironment environment = CDisplayEnvironment::FromProcess();
    if (!ShouldRunThroughXwayland(environment))
        return;
    // Once this is set, a second call finds a platform chosen and returns early.
    qputenv("QT_QPA_PLATFORM", "xcb");
    g_debugStream << "Wayland session: running on X11 through Xwayland (DISPLAY "
                  << environment.display.constData()
                  << "), where the window's place and \"Always on top\" work\n";
}

bool HasWindowSystem(const CDisplayEnvironment& environment, const QByteArray& chosenPlatform)
{
    const QByteArray platforms = chosenPlatform.isEmpty() ? environment.platform : chosenPlatform;
    if (platforms.isEmpty())
        return !environment.display.isEmpty() || !environment.waylandDisplay.isEmpty();
    // One usable entry is enough: with only DISPLAY set, "wayland;xcb" fails on its first entry
    // and succeeds on its second. Empty entries are skipped, so ";" alone gives false.
    for (const QByteArray& entry : platforms.split(';')) {
        // A platform's own options follow its name after a colon ("xcb:...").
        const QByteArray name = entry.split(':').front().trimmed();
        if (name == "xcb") {
            if (!environment.display.isEmpty())
                return true;
        } else if (name.startsWith("wayland")) {
            if (!environment.waylandDisplay.isEmpty())
                return true;
        } else if (!name.isEmpty()) {
            return true;
        }
    }
    return false;
}
