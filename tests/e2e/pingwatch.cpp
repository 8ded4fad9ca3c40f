// Watches whether a window answers, the way a window manager does before it offers to end a
// frozen program: it sends the window _NET_WM_PING every 50 ms and times each answer. A client
// that lists _NET_WM_PING in the window's WM_PROTOCOLS (Qt does for every window) answers by
// sending the message back to the root window, from the thread that handles the window's
// events, so a busy or blocked window thread leaves the pings unanswered.
//
//     tavoro_e2e_pingwatch WINDOW [--every-ms 50] [--bound-ms 500] [--seconds N]
//                          [--until-file PATH]
//
// It runs until SIGTERM or SIGINT, until N seconds have passed or until PATH exists, or until the
// window is destroyed. It prints "answering" when the first answer comes, "silent since T s"
// when a ping (sent T s after the start) has waited past the bound, "answering again at T s"
// once no ping has, and at the end one verdict line: how many pings it sent and were answered, the
// longest time a ping waited for its answer (a ping still unanswered at the end counts with its
// age) and when that ping was sent. Exit status 0 when every ping was answered within the bound, 1
// when one was not, 2 when the window cannot be watched at all.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

using CClock = std::chrono::steady_clock;

// Marks our pings, so the window manager's own pings and their answers are told apart. Clients
// send the message back whole, these words included.
constexpr std::uint32_t kMark = 0x7a5e0001;

double SecondsBetween(CClock::time_point from, CClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

struct SOptions
{
    xcb_window_t window = 0;
    long nEveryMs = 50;
    long nBoundMs = 500;
    long nSeconds = 0; // 0: no limit
    std::string szUntilFile;
};

bool ParseOptions(int argc, char** argv, SOptions& options)
{
    if (argc < 2)
        return false;
    char* end = nullptr;
    options.window = static_cast<xcb_window_t>(std::strtoul(argv[1], &end, 0));
    if (*end != '\0' || options.window == 0)
        return false;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        if (name == "--until-file")
            options.szUntilFile = value;
        else if (name == "--every-ms")
            options.nEveryMs = std::strtol(value, nullptr, 10);
        else if (name == "--bound-ms")
            options.nBoundMs = std::strtol(value, nullptr, 10);
        else if (name == "--seconds")
            options.nSeconds = std::strtol(value, nullptr, 10);
        else
            return false;
    }
    return argc % 2 == 0 && options.nEveryMs > 0 && options.nBoundMs > 0 && options.nSeconds >= 0;
}

class CPingWatch final
{
public:
    CPingWatch(xcb_connection_t* connection, const SOptions& options)
        : m_pConnection(connection), m_options(options)
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        m_protocols = Atom(connection, "WM_PROTOCOLS");
        m_ping = Atom(connection, "_NET_WM_PING");
    }
    CPingWatch(const CPingWatch&) = delete;
    CPingWatch& operator=(const CPingWatch&) = delete;

    // Starts watching: the answers are sent to the root with SubstructureRedirect, which the
    // window manager holds, and a notify mask: SubstructureNotify as the standard asks, or
    // StructureNotify as Qt sends it, so we take both. The window's own StructureNotify says
    // when it is destroyed. False when the window does not exist.
    bool Begin()
    {
        const std::uint32_t rootMask =
            XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_pConnection, m_root, XCB_CW_EVENT_MASK, &rootMask);
        const std::uint32_t windowMask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            m_pConnection, xcb_change_window_attributes_checked(m_pConnection, m_options.window,
                                                                XCB_CW_EVENT_MASK, &windowMask));
        std::free(error);
        m_tStart = CClock::now();
        m_tLongestSent = m_tStart;
        return error == nullptr;
    }

    // Pings and reads answers until told to stop; false when the X connection broke.
    bool Run(int signalFd)
    {
        const auto every = std::chrono::milliseconds(m_options.nEveryMs);
        CClock::time_point nextPing = m_tStart;
        for (;;) {
            const CClock::time_point now = CClock::now();
            if (m_options.nSeconds > 0 &&
                now - m_tStart >= std::chrono::seconds(m_options.nSeconds))
                break;
            if (!m_options.szUntilFile.empty() && access(m_options.szUntilFile.c_str(), F_OK) == 0)
                break;
            if (now >= nextPing) {
                SendPing(now);
                nextPing += every;
                if (nextPing < now)
                    nextPing = now + every; // a late wake-up does not send a burst
            }
            const auto wait =
                std::chrono::duration_cast<std::chrono::milliseconds>(nextPing - CClock::now());
            pollfd fds[2] = {{xcb_get_file_descriptor(m_pConnection), POLLIN, 0},
                             {signalFd, POLLIN, 0}};
            poll(fds, 2, static_cast<int>(std::max<long>(0, wait.count())));
            if (fds[1].revents & POLLIN)
                break;
            if (!ReadEvents())
                break;
            if (xcb_connection_has_error(m_pConnection))
                return false;
            NoteSilence(CClock::now());
        }
        m_tEnd = CClock::now();
        // A ping still waiting counts with its age.
        for (const auto& [nSequence, tSent] : m_waiting) {
            static_cast<void>(nSequence);
            Note(tSent, m_tEnd, false);
        }
        return true;
    }

    // Prints the verdict; true when every ping was answered within the bound.
    bool Report() const
    {
        if (m_nSent == 0) {
            std::printf("pings: none sent, the watch ended at once\n");
            std::fflush(stdout);
            return false;
        }
        const bool bWithin = m_longest <= std::chrono::milliseconds(m_options.nBoundMs);
        std::printf(
            "pings: %ld sent over %.1f s, %ld answered%s; longest wait %ld ms (the ping sent "
            "%.2f s after the start, %s); bound %ld ms: %s\n",
            m_nSent, SecondsBetween(m_tStart, m_tEnd), m_nAnswered,
            m_bWindowGone ? ", then the window was destroyed" : "",
            static_cast<long>(m_longest.count()), SecondsBetween(m_tStart, m_tLongestSent),
            m_bLongestAnswered ? "answered" : "unanswered at the end", m_options.nBoundMs,
            bWithin ? "kept" : "exceeded");
        std::fflush(stdout);
        return bWithin;
    }

private:
    void SendPing(CClock::time_point now)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_options.window;
        event.type = m_protocols;
        event.data.data32[0] = m_ping;
        event.data.data32[1] = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - m_tStart).count() + 1);
        event.data.data32[2] = m_options.window;
        event.data.data32[3] = kMark;
        event.data.data32[4] = static_cast<std::uint32_t>(++m_nSent);
        xcb_send_event(m_pConnection, 0, m_options.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_pConnection);
        m_waiting[event.data.data32[4]] = now;
    }

    // Says when the window falls silent (a ping waits past the bound) and when it answers
    // again, so that a scenario can wait for the window to come back.
    void NoteSilence(CClock::time_point now)
    {
        const auto bound = std::chrono::milliseconds(m_options.nBoundMs);
        const bool bSilent = !m_waiting.empty() && now - m_waiting.begin()->second > bound;
        if (bSilent && !m_bSilent)
            std::printf("silent since %.2f s\n",
                        SecondsBetween(m_tStart, m_waiting.begin()->second));
        else if (!bSilent && m_bSilent)
            std::printf("answering again at %.2f s\n", SecondsBetween(m_tStart, now));
        std::fflush(stdout);
        m_bSilent = bSilent;
    }

    // False when watching is over (the window was destroyed).
    bool ReadEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_pConnection)) {
            const CClock::time_point now = CClock::now();
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                const auto found = m_waiting.find(message->data.data32[4]);
                if (message->type == m_protocols && message->data.data32[0] == m_ping &&
                    message->data.data32[3] == kMark && message->window == m_root &&
                    found != m_waiting.end()) {
                    Note(found->second, now, true);
                    m_waiting.erase(found);
                    if (m_nAnswered++ == 0) {
                        std::printf("answering\n");
                        std::fflush(stdout);
                    }
                }
            } else if (type == XCB_DESTROY_NOTIFY &&
                       reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window ==
                           m_options.window) {
                m_bWindowGone = true;
            }
            std::free(event);
        }
        return !m_bWindowGone;
    }

    void Note(CClock::time_point tSent, CClock::time_point tDone, bool bAnswered)
    {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(tDone - tSent);
        if (waited > m_longest) {
            m_longest = waited;
            m_tLongestSent = tSent;
            m_bLongestAnswered = bAnswered;
        }
    }

    xcb_connection_t* m_pConnection;
    SOptions m_options;
    xcb_window_t m_root = 0;
    xcb_atom_t m_protocols = XCB_ATOM_NONE;
    xcb_atom_t m_ping = XCB_ATOM_NONE;
    CClock::time_point m_tStart;
    CClock::time_point m_tEnd;
    long m_nSent = 0;
    long m_nAnswered = 0;
    bool m_bWindowGone = false;
    bool m_bSilent = false;
    // The pings not answered yet, by their sequence number, with the time each was sent.
    std::map<std::uint32_t, CClock::time_point> m_waiting;
    std::chrono::milliseconds m_longest{0};
    CClock::time_point m_tLongestSent;
    bool m_bLongestAnswered = true;
};

} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: tavoro_e2e_pingwatch WINDOW [--every-ms 50] [--bound-ms 500] "
                             "[--seconds N] [--until-file PATH]\n");
        return 2;
    }
    sigset_t endings;
    sigemptyset(&endings);
    sigaddset(&endings, SIGTERM);
    sigaddset(&endings, SIGINT);
    sigprocmask(SIG_BLOCK, &endings, nullptr);
    const int signalFd = signalfd(-1, &endings, SFD_CLOEXEC);

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "tavoro_e2e_pingwatch: cannot open the display\n");
        return 2;
    }
    int status = 2;
    {
        CPingWatch watch(connection, options);
        if (!watch.Begin())
            std::fprintf(stderr, "tavoro_e2e_pingwatch: no window 0x%x\n", options.window);
        else if (!watch.Run(signalFd))
            std::fprintf(stderr, "tavoro_e2e_pingwatch: the display connection broke\n");
        else
            status = watch.Report() ? 0 : 1;
    }
    xcb_disconnect(connection);
    return status;
}
