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

// Whether the window platform Qt will start on has its display named: X11 ("xcb") needs DISPLAY,
// Wayland WAYLAND_DISPLAY, and any other platform (offscreen, a frame buffer…) none. The platform
// is the one chosen (chosenPlatform, given with -platform, else QT_QPA_PLATFORM; of a list
// separated by ';' any one will do), else X11 or Wayland. Without it Qt's window platform would
// end the program with an abort, so the program then does only what needs no window.
bool HasWindowSystem(const CDisplayEnvironment& environment, const QByteArray& chosenPlatform = {});
