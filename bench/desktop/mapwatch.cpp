// Starts a program and reports, in milliseconds from its exec, when its first top-level window
// is mapped on the X display and, with --click-first, clicks the middle of that window at once
// and reports when the next top-level window is mapped. Then ends the program.
//   tavoro_mapwatch [--click-first] PROGRAM [ARGS...]
// Prints "first MS" and, with --click-first, "next MS". Needs a display without a window
// manager, so top-level windows are mapped as children of the root window.
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

double NowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The click goes through xdotool (XTEST), as a person's click would arrive.
void ClickMiddle(Display* display, Window window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return;
    const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " +
                                std::to_string(attributes.width / 2) + " " +
                                std::to_string(attributes.height / 2) + " click 1";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "mapwatch: the click failed\n");
}

// The next top-level window mapped that is not a menu or tooltip; None after the timeout.
Window NextMap(Display* display, Window skip, double deadline)
{
    while (NowMs() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                event.xmap.window != skip)
                return event.xmap.window;
        }
        usleep(200);
    }
    return None;
}

} // namespace

int main(int argc, char** argv)
{
    int first = 1;
    const bool bClick = argc > 1 && std::strcmp(argv[1], "--click-first") == 0;
    if (bClick)
        ++first;
    if (argc <= first) {
        std::fprintf(stderr, "usage: tavoro_mapwatch [--click-first] PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwatch: no display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }
    int status = 1;
    const Window window = NextMap(display, None, start + 30000);
    if (window != None) {
        std::printf("first %.1f\n", NowMs() - start);
        status = 0;
        if (bClick) {
            ClickMiddle(display, window);
            if (NextMap(display, window, start + 30000) != None)
                std::printf("next %.1f\n", NowMs() - start);
            else
                status = 1;
        }
    }
    std::fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return status;
}
