#include "app/startupnotice.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(TAVORO_HAVE_XCB) && QT_CONFIG(xcb)
#define TAVORO_TELL_X11 1
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

bool IsPlatform(const char* name)
{
    return QGuiApplication::platformName().startsWith(QLatin1String(name));
}

#ifdef TAVORO_TELL_X11
xcb_connection_t* X11Connection()
{
    // Only the X11 platform talks to the X server; others (offscreen, Wayland) may offer an X11
    // interface of their own that is not the window system the user sees.
    if (!qGuiApp || !IsPlatform("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// One round trip to the display server, of the kind Qt makes for every window it creates.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A start-up message goes to every root window as client messages of 20 bytes each, the first
// of type _NET_STARTUP_INFO_BEGIN, the rest _NET_STARTUP_INFO, the last ending with the NUL.
// Receivers put the pieces together by the window they name, so each message names a window
// made for it alone, destroyed once it is sent.
void SendStartupMessage(xcb_connection_t* connection, const std::string& message)
{
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    if (begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE)
        return;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        const xcb_window_t root = screen.data->root;
        const xcb_window_t sender = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -100, -100, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const std::size_t length = message.size() + 1;
        for (std::size_t sent = 0; sent < length; sent += 20) {
            xcb_client_message_event_t event = {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 8;
            event.window = sender;
            event.type = sent == 0 ? begin : more;
            std::memcpy(event.data.data8, message.c_str() + sent,
                        std::min<std::size_t>(20, length - sent));
            xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                           reinterpret_cast<const char*>(&event));
        }
        xcb_destroy_window(connection, sender);
    }
    xcb_flush(connection);
}

// Asks the window manager to activate the window for the user's action at time, as a program
// (source 1) does for a window the user asked for.
void AskX11ToActivate(xcb_connection_t* connection, QWidget& window, std::uint32_t time)
{
    const xcb_window_t native = static_cast<xcb_window_t>(window.winId());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, native), nullptr),
        &std::free);
    const xcb_atom_t active = Atom(connection, "_NET_ACTIVE_WINDOW");
    if (!geometry || active == XCB_ATOM_NONE)
        return;
    xcb_client_message_event_t event = {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = native;
    event.type = active;
    event.data.data32[0] = 1;
    event.data.data32[1] = time;
    xcb_send_event(connection, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}
#endif

} // namespace

void EndStartupNotice(const CStartupIdentity& launch)
{
#ifdef TAVORO_TELL_X11
    if (xcb_connection_t* connection = X11Connection(); connection && !launch.startupId.empty())
        SendStartupMessage(connection, StartupRemoveMessage(launch.startupId));
#else
    Q_UNUSED(launch)
#endif
}

void ActivateForLaunch(QWidget& window, const CStartupIdentity& launch)
{
    // Qt's Wayland platform hands the token to the compositor with the next activation it asks
    // for, and takes it out of the environment then.
    if (IsPlatform("wayland") && !launch.activationToken.empty())
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(launch.activationToken));
    if (window.isMinimized())
        window.showNormal();
    else
        window.show();
    window.raise();
    window.activateWindow();
#ifdef TAVORO_TELL_X11
    if (xcb_connection_t* connection = X11Connection()) {
        if (const std::optional<std::uint32_t> time = StartupIdTime(launch.startupId))
            AskX11ToActivate(connection, window, *time);
    }
#endif
}
