#include "app/fixedsizehints.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#if defined(TAVORO_HAVE_XCB) && QT_CONFIG(xcb)
#define TAVORO_ASK_X11 1
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#endif

#ifdef TAVORO_ASK_X11
namespace {

// WM_NORMAL_HINTS (ICCCM 4.1.2.3): eighteen 32-bit fields, the first the flags of those given.
constexpr std::uint32_t kSizeHintsFields = 18;
constexpr std::uint32_t kMinSize = 1u << 4;
constexpr std::uint32_t kMaxSize = 1u << 5;
constexpr std::uint32_t kResizeSteps = 1u << 6;
enum EField
{
    kFlags = 0,
    kMinWidth = 5,
    kMinHeight = 6,
    kMaxWidth = 7,
    kMaxHeight = 8,
    kStepWidth = 9,
    kStepHeight = 10,
};

bool IsProgramWindow(xcb_window_t window)
{
    for (QWindow* top : QGuiApplication::topLevelWindows()) {
        if (top->handle() && static_cast<xcb_window_t>(top->winId()) == window)
            return true;
    }
    return false;
}

// Reads the window's size hints and writes them back without resize steps when the window has
// one size. One round trip to the display server, of the kind Qt makes for every window it
// shows: when the server does not answer, no window of the program can be shown either.
void DropResizeSteps(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0,
                         kSizeHintsFields);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < int(kSizeHintsFields * 4))
        return; // Hints of another shape are left as they are.
    std::uint32_t hints[kSizeHintsFields];
    const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    std::copy(value, value + kSizeHintsFields, hints);
    const std::uint32_t flags = hints[kFlags];
    const bool bOneSize = (flags & kMinSize) && (flags & kMaxSize) &&
                          hints[kMinWidth] == hints[kMaxWidth] &&
                          hints[kMinHeight] == hints[kMaxHeight];
    // Written only when there are steps to drop: the write comes back as a change of the hints,
    // which then has none.
    if (!bOneSize || !(flags & kResizeSteps))
        return;
    hints[kFlags] = flags & ~kResizeSteps;
    hints[kStepWidth] = 0;
    hints[kStepHeight] = 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsFields, hints);
    xcb_flush(connection);
}

} // namespace
#endif

CFixedSizeHints::CFixedSizeHints()
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CFixedSizeHints::~CFixedSizeHints()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool CFixedSizeHints::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
#ifdef TAVORO_ASK_X11
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->atom != XCB_ATOM_WM_NORMAL_HINTS || change->state != XCB_PROPERTY_NEW_VALUE ||
        !IsProgramWindow(change->window))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        DropResizeSteps(connection, change->window);
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    // Qt reads the event too.
    return false;
}
