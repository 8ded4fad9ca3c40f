#include "app/windowframe.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TAVORO_HAVE_XCB) && QT_CONFIG(xcb)
#define TAVORO_ASK_X11 1
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#endif

#ifdef TAVORO_ASK_X11
namespace {

// The Motif window-manager hints, which X11 window managers read to choose the parts of a
// window's frame: five 32-bit fields (flags, functions, decorations, input mode, status).
constexpr std::uint32_t kMwmHintsDecorations = 1u << 1;
constexpr std::uint32_t kMwmDecorBorder = 1u << 1;

void AskX11ForBorderOnly(QWidget& window)
{
    // Only the X11 platform draws through the window manager; others (offscreen, Wayland) keep
    // what the window flags give, even where they offer an X11 interface of their own.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const xcb_window_t native = static_cast<xcb_window_t>(window.winId());

    // One round trip to the display server, of the kind Qt makes for every window it creates:
    // when the server does not answer, no window of the program can be shown either.
    static const char kHintsName[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, sizeof kHintsName - 1, kHintsName);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    if (!reply)
        return; // The window keeps Qt's hints: no frame.

    // Only the decorations are hinted: the border, no title, no menu, no buttons. The window
    // manager keeps its usual functions (moving, closing), as Qt leaves them for such a window.
    const std::uint32_t hints[5] = {kMwmHintsDecorations, 0, kMwmDecorBorder, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, reply->atom, reply->atom, 32, 5,
                        hints);
    xcb_flush(connection);
}

} // namespace
#endif

void AskForFrameWithoutCaption(QWidget& window)
{
#ifdef TAVORO_ASK_X11
    AskX11ForBorderOnly(window);
#else
    Q_UNUSED(window)
#endif
}
