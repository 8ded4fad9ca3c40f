#pragma once

#include <QByteArray>

// What the process's environment says about the desktop session, as read before the
// QApplication is made.
struct CDisplayEnvironment
{
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE
    QByteArray display;        // DISPLAY: an X server, Xwayland on a Wayland session
    QByteArray platform;       // QT_QPA_PLATFORM: the user's own choice

    static CDisplayEnvironment FromProcess();
};

// Wayland lets no program place its window or keep it above the others, so on a Wayland
// session the jukebox runs on X11 through Xwayland, where its remembered place and "Always on
// top" work: when an X server is reachable and the user has not chosen a platform.
bool ShouldRunThroughXwayland(const CDisplayEnvironment& environment);

// Makes that choice for this process (Qt's platform "xcb") and says so once on the debug
// stream. Must run before the QApplication is made.
void ChooseXwaylandOnWaylandSession();
