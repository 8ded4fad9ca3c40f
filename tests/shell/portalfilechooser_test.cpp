// The desktop's file chooser through the XDG desktop portal, on a private session bus of its own
// with the tests' stand-in for the portal (tavoro_portal_standin) answering as each test says.
#include "shell/portalfilechooser.h"
#include "tests/common/messageboxanswers.h"
#include "ui/editor/playlistfiledialogs.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <vector>

namespace {
using namespace std::chrono_literals;

// The jukebox's own dialog as the tests see it: what it was asked, and the answer they give.
class CRecordingChooser final : public IFileChooser
{
public:
    // Gives the same answer to every request and notes the title, so a test can tell how often and
    // for what it was used.
    QStringList ChooseFiles(QWidget*, const CFileRequest& request) override
    {
        m_asked.push_back(request.title);
        return m_answer;
    }

    std::vector<QString> m_asked;
    QStringList m_answer;
};

class CPortalTest : public ::testing::Test
{
protected:
    CPortalTest()
    {
        // No script chooses own.tvl, so this path in a result shows that the fallback answered.
        m_fallback.m_answer = {m_folder.filePath("own.tvl")};
        // An empty file that the test of the missing suffix needs as an existing play list.
        QFile(m_folder.filePath("x.tvl")).open(QIODevice::WriteOnly);
    }

    ~CPortalTest() override
    {
        m_portal.kill();
        m_portal.waitForFinished();
    }

    // The stand-in takes the portal's name; each call it gets takes the next step.
    void StartPortal(const QStringList& steps)
    {
        QFile script(m_folder.filePath("script"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(steps.join('\n').toUtf8() + '\n');
        script.close();
        m_portal.start(TAVORO_PORTAL_STANDIN, {script.fileName(), m_folder.filePath("log")});
        ASSERT_TRUE(m_portal.waitForReadyRead(20000));
        ASSERT_EQ(m_portal.readAllStandardOutput().trimmed(), "ready");
    }

    QStringList Log() const
    {
        QFile log(m_folder.filePath("log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The calls the portal got, each as its method and its "key=value" fields.
    std::vector<std::map<QString, QString>> Calls() const
    {
        std::vector<std::map<QString, QString>> calls;
        for (const QString& line : Log()) {
            if (line.startsWith("closed "))
                continue;
            const QStringList fields = line.split('|');
            std::map<QString, QString> call{{"method", fields.value(0)}};
            // Splits at the first "=" only, so a value may hold more of them. The line
            // "OpenFile|parent=|title=Load Songs" gives method OpenFile, an empty parent and the
            // title Load Songs.
            for (const QString& field : fields.mid(1))
                call[field.section('=', 0, 0)] = field.section('=', 1);
            calls.push_back(call);
        }
        return calls;
    }

    // The path of the request that the portal makes for the jukebox's nth call.
    static QString RequestPath(int nCall)
    {
        return "/org/freedesktop/portal/desktop/request/" +
               QDBusConnection::sessionBus().baseService().mid(1).replace('.', '_') + "/tavoro" +
               QString::number(nCall);
    }

    QTemporaryDir m_folder;
    QProcess m_portal;
    CRecordingChooser m_fallback;
};
} // namespace

TEST_F(CPortalTest, ThePortalIsAskedAsTheDialogWouldAskAndItsChoiceIsTaken)
{
    const QString folder = m_folder.path();
    struct Case
    {
        CFileRequest request;
        QStringList chosen;
        // The fields that must be in the call with these values; others in the log are not
        // compared.
        std::map<QString, QString> asked;
    };
    const Case cases[] = {
        {LoadPlayListRequest(folder),
         {folder + "/evening.tvl"},
         {{"method", "OpenFile"},
          {"title", "Load Play List"},
          {"filters", "Play List Files (*.tvl): *.tvl *.TVL"},
          {"current_folder", folder},
          {"modal", "true"}}},
        // The remembered play list is proposed in its own folder.
        {SavePlayListRequest("/lists/rock.tvl", folder),
         {"/lists/new rock.tvl"},
         {{"method", "SaveFile"},
          {"title", "Save Play List"},
          {"filters", "Play List Files (*.tvl): *.tvl *.TVL"},
          {"current_folder", "/lists"},
          {"current_name", "rock.tvl"},
          {"modal", "true"}}},
        // Several songs, in the portal's order.
        {AddSongsRequest(folder),
         {folder + "/b ü.mp3", folder + "/a.mp3"},
         {{"method", "OpenFile"},
          {"title", "Load Songs"},
          {"filters", "Song Files (*.mp3): *.mp3 *.MP3"},
          {"current_folder", folder},
          {"multiple", "true"},
          {"modal", "true"}}},
    };
    QStringList steps;
    for (const Case& c : cases)
        steps << "choose\t" + c.chosen.join('\t');
    StartPortal(steps);
    CPortalFileChooser chooser(QDBusConnection::sessionBus(), m_fallback);

    for (const Case& c : cases)
        EXPECT_EQ(chooser.ChooseFiles(nullptr, c.request), c.chosen)
            << c.request.title.toStdString();
    EXPECT_TRUE(m_fallback.m_asked.empty()) << "the jukebox's own dialog was not needed";
    const auto calls = Calls();
    // Ends the test on a different count, because the loop uses k for both lists.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (std::size_t k = 0; k < calls.size(); ++k) {
        for (const auto& [key, value] : cases[k].asked)
            EXPECT_EQ(calls[k].count(key) ? calls[k].at(key) : "(none)", value)
                << cases[k].request.title.toStdString() << ": " << key.toStdString();
        // The token decides the path on which the Response arrives, so each call needs a new one.
        EXPECT_EQ(calls[k].at("handle_token"), "tavoro" + QString::number(k + 1));
        // Off X11 (here: offscreen) the window has no name the portal could use.
        EXPECT_EQ(calls[k].at("parent"), "");
    }
    // The loop above looks only for fields that must be there; these two must be absent.
    EXPECT_EQ(calls[0].count("current_name"), 0u) << "opening a file proposes no name";
    EXPECT_EQ(calls[0].count("multiple"), 0u);
}

TEST_F(CPortalTest, ACancelChoosesNothingAndThePortalIsAskedAgainNextTime)
{
    StartPortal({"cancel", "choose\t/lists/rock.tvl"});
    CPortalFileChooser chooser(QDBusConnection::sessionBus(), m_fallback);
    EXPECT_EQ(chooser.ChooseFiles(nullptr, LoadPlayListRequest(m_folder.path())), QStringList());
    EXPECT_EQ(chooser.ChooseFiles(nullptr, LoadPlayListRequest(m_folder.path())),
              QStringList{"/lists/rock.tvl"});
    // A cancel is the person's answer and not a failure, so it must not open a second dialog.
    EXPECT_TRUE(m_fallback.m_asked.empty());
    EXPECT_EQ(Calls().size(), 2u);
}

TEST_F(CPortalTest, WhereThePortalOffersNoChooserTheOwnDialogIsUsedFromThenOn)
{
    struct Case
    {
        const char* step;
        const char* why;
    };
    const Case cases[] = {
        {"error", "the call fails: no back end offers a file chooser"},
        {"silent", "the call is not answered within its bound"},
        {"vanish", "the portal leaves the bus before the person has chosen"},
    };
    for (const Case& c : cases) {
        m_fallback.m_asked.clear();
        QFile::remove(m_folder.filePath("log"));
        // The second step is there to be left unused: a chooser that asked the portal again would
        // return rock.tvl instead of the fallback's answer.
        StartPortal({c.step, "choose\t/lists/rock.tvl"});
        // The short bound lets the silent case give up after half a second.
        CPortalFileChooser chooser(QDBusConnection::sessionBus(), m_fallback, 500ms);
        // The first round meets the failure, the second shows that it is remembered.
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(chooser.ChooseFiles(nullptr, SavePlayListRequest("a.tvl", m_folder.path())),
                      m_fallback.m_answer)
                << c.why;
        EXPECT_EQ(m_fallback.m_asked, (std::vector<QString>{"Save Play List", "Save Play List"}))
            << c.why;
        EXPECT_FALSE(chooser.PortalOffered()) << c.why;
        EXPECT_EQ(Calls().size(), 1u) << c.why << ": the portal is not asked again";
        if (std::string(c.step) == "silent") {
            // A portal that answers late must not show its dialog after the jukebox's own.
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return Log().contains("closed " + RequestPath(1)); }, 20000));
        }
        // The next case starts the same QProcess again and needs the bus name free.
        m_portal.kill();
        m_portal.waitForFinished();
    }
}

TEST_F(CPortalTest, APortalThatCannotAskOpensTheOwnDialogThisTimeOnly)
{
    StartPortal({"fail", "choose\t/lists/rock.tvl"});
    CPortalFileChooser chooser(QDBusConnection::sessionBus(), m_fallback);
    EXPECT_EQ(chooser.ChooseFiles(nullptr, LoadPlayListRequest(m_folder.path())),
              m_fallback.m_answer);
    EXPECT_EQ(m_fallback.m_asked, std::vector<QString>{"Load Play List"});
    // Here the portal works but could not ask, so it stays in use, and the next call takes the
    // second step.
    EXPECT_TRUE(chooser.PortalOffered());
    EXPECT_EQ(chooser.ChooseFiles(nullptr, LoadPlayListRequest(m_folder.path())),
              QStringList{"/lists/rock.tvl"});
}

TEST_F(CPortalTest, ClosedFromUnderItNothingIsChosenAndThePortalsDialogCloses)
{
    StartPortal({"hold"});
    CPortalFileChooser chooser(QDBusConnection::sessionBus(), m_fallback);
    bool bWaitingSeen = false;
    // What Quit does to whatever is open over the jukebox, once the portal shows its dialog.
    QTimer quit;
    // ChooseFiles does not return while the portal's dialog is open, so the check and the closing
    // have to come from a timer that fires inside its event loop.
    QObject::connect(&quit, &QTimer::timeout, [&] {
        auto* waiting = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Rejecting before the call is logged would test a request that the portal has not yet
        // received; the timer simply tries again.
        if (!waiting || Calls().empty())
            return;
        bWaitingSeen = waiting->isModal() && waiting->testAttribute(Qt::WA_DontShowOnScreen) &&
                       waiting->windowTitle() == "Load Songs";
        waiting->reject();
    });
    quit.start(20);
    EXPECT_EQ(chooser.ChooseFiles(nullptr, AddSongsRequest(m_folder.path())), QStringList());
    EXPECT_TRUE(bWaitingSeen) << "a modal dialog that is never shown stands for the portal's";
    EXPECT_TRUE(m_fallback.m_asked.empty());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return Log().contains("closed " + RequestPath(1)); }, 20000));
    // Closing the dialog from this side says nothing against the portal.
    EXPECT_TRUE(chooser.PortalOffered());
}

TEST_F(CPortalTest, ANameSavedWithoutTheSuffixGetsItAndIsAskedAboutWhenItExists)
{
    const QString folder = m_folder.path();
    // Each ChooseFiles below takes exactly one step. After a No the chooser returns without asking
    // the portal again, or the third step would be used up too early.
    StartPortal({"choose\t" + folder + "/new", "choose\t" + folder + "/x",
                 "choose\t" + folder + "/x", "choose\t" + folder + "/my.list"});
    CPortalFileChooser chooser(QDBusConnection::sessionBus(), m_fallback);
    const CFileRequest save = SavePlayListRequest("Play List.tvl", folder);
    // x.tvl exists, and the portal asked about "x" only: No saves nothing, Yes saves x.tvl.
    const CMessageBoxAnswers boxes({QMessageBox::No, QMessageBox::Yes});
    EXPECT_EQ(chooser.ChooseFiles(nullptr, save), QStringList{folder + "/new.tvl"});
    // new.tvl does not exist, so adding the suffix raises no question.
    EXPECT_TRUE(boxes.m_asked.empty());
    EXPECT_EQ(chooser.ChooseFiles(nullptr, save), QStringList());
    EXPECT_EQ(chooser.ChooseFiles(nullptr, save), QStringList{folder + "/x.tvl"});
    // Two entries, one for the No and one for the Yes; neither new.tvl nor my.list adds another.
    EXPECT_EQ(boxes.m_asked,
              (std::vector<QString>(
                  2, "Save Play List: x.tvl already exists.\nDo you want to replace it?")));
    // A name with a suffix of its own keeps it.
    EXPECT_EQ(chooser.ChooseFiles(nullptr, save), QStringList{folder + "/my.list"});
}

TEST(PortalFileChooser, WithoutASessionBusTheOwnDialogIsUsed)
{
    CRecordingChooser fallback;
    fallback.m_answer = {"/lists/rock.tvl"};
    CPortalFileChooser chooser(std::nullopt, fallback);
    EXPECT_FALSE(chooser.PortalOffered());
    EXPECT_EQ(chooser.ChooseFiles(nullptr, LoadPlayListRequest("/music")), fallback.m_answer);
    EXPECT_EQ(fallback.m_asked, std::vector<QString>{"Load Play List"});
}
