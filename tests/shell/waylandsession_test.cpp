// The choice of the window system before the application is made: on a Wayland session with
// an X server and no platform chosen by the user, X11 through Xwayland; otherwise Qt's own
// choice stands.
#include "shell/waylandsession.h"
#include "support/debugstream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CCase
{
    const char* szWhat;
    CDisplayEnvironment environment;
    bool bThroughXwayland;
};

TEST(WaylandSession, RunsThroughXwaylandOnlyOnAWaylandSessionWithAnXServerAndNoChoice)
{
    const CCase cases[] = {
        {"Wayland session with Xwayland", {"wayland-0", "wayland", ":0", ""}, true},
        {"Wayland display alone tells the session", {"wayland-0", "", ":1", ""}, true},
        {"session type alone tells it", {"", "wayland", ":0", ""}, true},
        {"no X server: Wayland itself", {"wayland-0", "wayland", "", ""}, false},
        {"the user chose Wayland", {"wayland-0", "wayland", ":0", "wayland"}, false},
        {"the user chose X11", {"wayland-0", "wayland", ":0", "xcb"}, false},
        {"the user chose offscreen", {"wayland-0", "wayland", ":0", "offscreen"}, false},
        {"an X11 session", {"", "x11", ":0", ""}, false},
        {"a console or tty session", {"", "tty", "", ""}, false},
        {"nothing known", {"", "", "", ""}, false},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(ShouldRunThroughXwayland(c.environment), c.bThroughXwayland) << c.szWhat;
}

// Qt's window platform aborts the program when its display is not named: the program then does
// only what needs no window.
TEST(WaylandSession, AWindowSystemIsThereOnlyWhenThePlatformsDisplayIsNamed)
{
    const struct
    {
        const char* szWhat;
        CDisplayEnvironment environment;
        QByteArray chosen;
        bool bThere;
    } cases[] = {
        {"an X server", {"", "", ":0", ""}, {}, true},
        {"a Wayland compositor", {"wayland-0", "wayland", "", ""}, {}, true},
        {"neither: a console or ssh", {"", "tty", "", ""}, {}, false},
        {"a Wayland session type alone names no display", {"", "wayland", "", ""}, {}, false},
        {"X11 chosen without an X server", {"wayland-0", "", "", "xcb"}, {}, false},
        {"X11 chosen with its options", {"", "", ":1", "xcb:nograb"}, {}, true},
        {"Wayland chosen without a compositor", {"", "", ":0", "wayland"}, {}, false},
        {"Wayland with EGL chosen", {"wayland-1", "", "", "wayland-egl"}, {}, true},
        {"a list: any one will do", {"", "", ":0", "wayland;xcb"}, {}, true},
        {"offscreen needs no display", {"", "", "", "offscreen"}, {}, true},
        {"-platform before the environment", {"", "", "", "xcb"}, "offscreen", true},
        {"-platform X11 without an X server", {"", "", "", "offscreen"}, "xcb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasWindowSystem(c.environment, c.chosen), c.bThere) << c.szWhat;
}

// The environment of this process, put back when the test ends.
class CSavedEnvironment final
{
public:
    CSavedEnvironment() : m_saved(CDisplayEnvironment::FromProcess()) {}
    ~CSavedEnvironment()
    {
        Put("WAYLAND_DISPLAY", m_saved.waylandDisplay);
        Put("XDG_SESSION_TYPE", m_saved.sessionType);
        Put("DISPLAY", m_saved.display);
        Put("QT_QPA_PLATFORM", m_saved.platform);
    }
    static void Put(const char* szName, const QByteArray& value)
    {
        if (value.isEmpty())
            qunsetenv(szName);
        else
            qputenv(szName, value);
    }

private:
    CDisplayEnvironment m_saved;
};

TEST(WaylandSession, TheChoiceSetsQtsPlatformAndSaysItOnce)
{
    const CSavedEnvironment saved;
    g_debugStream.str(std::string());
    CSavedEnvironment::Put("WAYLAND_DISPLAY", "wayland-1");
    CSavedEnvironment::Put("XDG_SESSION_TYPE", "wayland");
    CSavedEnvironment::Put("DISPLAY", ":7");
    CSavedEnvironment::Put("QT_QPA_PLATFORM", QByteArray());
    ChooseXwaylandOnWaylandSession();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "xcb");
    const std::string said = g_debugStream.str();
    EXPECT_NE(said.find("through Xwayland (DISPLAY :7)"), std::string::npos) << said;
    // Once chosen, the platform is set: a second call says nothing more.
    ChooseXwaylandOnWaylandSession();
    EXPECT_EQ(g_debugStream.str(), said);

    // Forced onto Wayland: left as the user chose, nothing said.
    g_debugStream.str(std::string());
    CSavedEnvironment::Put("QT_QPA_PLATFORM", "wayland");
    ChooseXwaylandOnWaylandSession();
    EXPECT_EQ(qgetenv("QT_QPA_PLATFORM"), "wayland");
    EXPECT_TRUE(g_debugStream.str().empty());
}

} // namespace
