// tavoro_e2e_startupwatch: watches the start-up notices on the X display ($DISPLAY) the way a
// launcher does, and prints each start-up message sent to a root window on a line of its own
// ("remove: ID=menu-1_TIME42"), as soon as its last piece has come. Prints "watching" once it
// listens. Runs until it is ended. xprop -spy cannot do this: it sees property changes, not the
// client messages the notices are made of.
//
// A message is a run of 20-byte client messages of type _NET_STARTUP_INFO_BEGIN, then
// _NET_STARTUP_INFO, ending with a NUL byte; the pieces of one message name the same window.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

int main()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fputs("startupwatch: no X display\n", stderr);
        return 2;
    }
    const xcb_atom_t begin = Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = Atom(connection, "_NET_STARTUP_INFO");
    // The messages are sent to the root windows with the property-change mask.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
         screen.rem > 0; xcb_screen_next(&screen)) {
        const xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(
            connection, screen.data->root, XCB_CW_EVENT_MASK, &mask);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            std::free(error);
            std::fputs("startupwatch: cannot watch the root window\n", stderr);
            return 2;
        }
    }
    std::puts("watching");
    std::fflush(stdout);

    std::map<xcb_window_t, std::string> partial;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            continue;
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->format != 8 || (message->type != begin && message->type != more))
            continue;
        std::string& text = partial[message->window];
        if (message->type == begin)
            text.clear();
        const char* bytes = reinterpret_cast<const char*>(message->data.data8);
        const std::size_t length = strnlen(bytes, 20);
        text.append(bytes, length);
        if (length < 20) {
            std::printf("%s\n", text.c_str());
            std::fflush(stdout);
            partial.erase(message->window);
        }
    }
    return 0;
}
