#include "playback/engine.h"
#include "playback/playersupervisor.h"
#include "protocol/songtags.h"
#include "player/playersandbox.h"
#include "player/sanitizedbuild.h"
#include "support/filedescriptor.h"
#include "tests/playback/enginelog.h"
#include "tests/playback/eventpump.h"
#include "tests/playback/playersinkwatch.h"
#include "tests/playback/pretendkernel.h"
#include "tests/playback/testmedia.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// What the probe printed: its sandbox line and each action's outcome.
struct CProbeRun
{
    std::string sandbox;
    std::map<std::string, std::string> outcomes;
};

// Runs the sandbox probe (sandboxprobe.cpp) with the actions, on its main thread or on a thread
// started after the sandbox, on a kernel without the parts named (none: the real kernel).
CProbeRun RunProbe(const std::vector<std::string>& actions, bool bOnThread,
                   const QString& kernelWithout = QString())
{
    QStringList arguments;
    if (bOnThread)
        arguments << QStringLiteral("--thread");
    for (const std::string& action : actions)
        arguments << QString::fromStdString(action);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kPretendKernelWithout), kernelWithout);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start(QStringLiteral(TAVORO_SANDBOX_PROBE), arguments);
    CProbeRun run;
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0) {
        probe.kill();
        probe.waitForFinished();
        return run;
    }
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
        const std::string text = line.toStdString();
        const std::size_t space = text.rfind(' ');
        if (text.rfind("sandbox: ", 0) == 0)
            run.sandbox = text.substr(std::strlen("sandbox: "));
        else if (space != std::string::npos)
            run.outcomes[text.substr(0, space)] = text.substr(space + 1);
    }
    return run;
}

// A process outside the sandbox for the probe to reach for: ended with the object.
class CBystander final
{
public:
    CBystander()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        m_process.waitForStarted();
    }
    ~CBystander()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    CBystander(const CBystander&) = delete;
    CBystander& operator=(const CBystander&) = delete;

    std::string Pid() const { return std::to_string(m_process.processId()); }

private:
    QProcess m_process;
};

// A TCP port listening on 127.0.0.1, and an abstract UNIX socket listening under a name of this
// test's: what a connection refused by the sandbox would have reached.
class CListeners final
{
public:
    CListeners()
        : m_tcp(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
          m_abstract(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)),
          m_abstractName("tavoro-sandbox-test-" + std::to_string(getpid()))
    {
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_tcp.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_tcp.Get(), 4) == 0 &&
            getsockname(m_tcp.Get(), reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_nPort = ntohs(address.sin_port);
        sockaddr_un unixAddress = {};
        unixAddress.sun_family = AF_UNIX;
        std::memcpy(unixAddress.sun_path + 1, m_abstractName.data(), m_abstractName.size());
        const auto unixLength =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + m_abstractName.size());
        m_bAbstract =
            bind(m_abstract.Get(), reinterpret_cast<sockaddr*>(&unixAddress), unixLength) == 0 &&
            listen(m_abstract.Get(), 4) == 0;
    }

    bool Listen() const { return m_nPort != 0 && m_bAbstract; }
    std::string Port() const { return std::to_string(m_nPort); }
    const std::string& AbstractName() const { return m_abstractName; }

private:
    CFileDescriptor m_tcp;
    CFileDescriptor m_abstract;
    std::string m_abstractName;
    int m_nPort = 0;
    bool m_bAbstract = false;
};

struct CAction
{
    const char* szWhat;
    std::string action;
    // The outcome: "ok", or the name of the error.
    std::string expected;
    // The Landlock ABI the outcome needs; a kernel with an older one skips the case.
    int nMinAbi = 0;
};

void ExpectOutcomes(const std::vector<CAction>& actions, const QString& kernelWithout,
                    const std::string& sandbox)
{
    const int abi = KernelLandlockAbi();
    std::vector<std::string> tried;
    for (const CAction& action : actions) {
        if (abi >= action.nMinAbi)
            tried.push_back(action.action);
    }
    for (const bool bOnThread : {false, true}) {
        SCOPED_TRACE(bOnThread ? "on a thread started after the sandbox" : "on the main thread");
        const CProbeRun run = RunProbe(tried, bOnThread, kernelWithout);
        EXPECT_EQ(run.sandbox.substr(0, sandbox.size()), sandbox) << run.sandbox;
        for (const CAction& action : actions) {
            if (abi < action.nMinAbi)
                continue;
            const auto found = run.outcomes.find(action.action);
            EXPECT_EQ(found == run.outcomes.end() ? "no outcome" : found->second, action.expected)
                << action.szWhat << " (" << action.action << ")";
        }
    }
}

// Each sandboxed player is its own probe run, so the folders are made once for all.
class PlayerSandboxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_listeners.Listen());
        ASSERT_TRUE(m_scratch.isValid());
        m_readable = m_scratch.filePath(QStringLiteral("readable"));
        ASSERT_TRUE(WriteBytes(m_readable, "a song's bytes"));
    }

    const std::string m_home = Local(QDir::homePath());
    const std::string m_exitsAtOnce = "/bin/true";
    QTemporaryDir m_scratch;
    QString m_readable;
    CBystander m_bystander;
    CListeners m_listeners;
};

// What a sandboxed player may still do, on a kernel with both seccomp and Landlock.
TEST_F(PlayerSandboxTest, ThePlayerStillReadsAnyFileAndWritesItsPicturesAndSharedMemory)
{
    ASSERT_GT(KernelLandlockAbi(), 0) << "this kernel offers no Landlock";
    const std::string pictures = SongArtFolder();
    ExpectOutcomes(
        {
            {"a song anywhere is read", "read:" + Local(m_readable), "ok"},
            {"the picture folder takes a picture", "make:" + pictures + "/probe.part", "ok"},
            {"the sound server's client shares memory through /dev/shm",
             "make:/dev/shm/tavoro-sandbox-test-" + std::to_string(getpid()), "ok"},
            {"the sound server's socket family", "unix", "ok"},
        },
        {}, "The player is sandboxed: no new privileges, seccomp, Landlock ABI");
}

// What a file that takes a decoder over cannot do: each refusal fails with an error and the
// player goes on, on its main thread and on the threads it starts afterwards (the songs'
// streaming threads).
TEST_F(PlayerSandboxTest, ThePlayerCannotReachTheUsersFilesProgramsNetworkOrOtherProcesses)
{
    ASSERT_GT(KernelLandlockAbi(), 0) << "this kernel offers no Landlock";
    // The sanitized build lets its run-time run the symbolizer (player/sanitizedbuild.h):
    // Landlock still refuses every other program.
    const std::string refusedProgram = kSanitizedPlayer ? "EACCES" : "EPERM";
    const std::string pid = m_bystander.Pid();
    ExpectOutcomes(
        {
            {"a file in the home folder", "write:" + m_home + "/written-by-the-player", "EACCES"},
            {"a file in a folder of the user's", "write:" + Local(m_readable), "EACCES"},
            {"a file in the cache folder beside the pictures",
             "write:" + Local(QFileInfo(QString::fromStdString(SongArtFolder())).path()) +
                 "/written-by-the-player",
             "EACCES"},
            {"a program", "exec:" + m_exitsAtOnce, refusedProgram},
            {"a TCP connection to this computer", "tcp:" + m_listeners.Port(), "EPERM"},
            {"a UDP socket", "udp", "EPERM"},
            {"an IPv6 socket", "inet6", "EPERM"},
            {"a netlink socket", "netlink", "EPERM"},
            {"tracing another process", "ptrace:" + pid, "EPERM"},
            {"reading another process's memory", "vmread:" + pid, "EPERM"},
            {"a signal to another process", "signal:" + pid, "EPERM", 6},
            {"another program's abstract socket", "abstract:" + m_listeners.AbstractName(), "EPERM",
             6},
            {"typing into the terminal", "tiocsti", "EPERM"},
            {"a mount", "mount", "EPERM"},
            {"a BPF program", "bpf", "EPERM"},
            {"a performance counter", "perf", "EPERM"},
            {"the kernel's key rings", "keyctl", "EPERM"},
            {"another personality", "personality", "EPERM"},
            {"userfaultfd", "userfaultfd", "EPERM"},
            {"kexec", "kexec", "EPERM"},
        },
        {}, "The player is sandboxed: no new privileges, seccomp, Landlock ABI");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_home + "/written-by-the-player")));
}

// On a kernel that lacks a part, the player uses what there is and says what is missing; on one
// that lacks both it plays unconfined and says so.
TEST_F(PlayerSandboxTest, AKernelWithoutAPartLeavesOnlyThatPartOut)
{
    ASSERT_GT(KernelLandlockAbi(), 3) << "this kernel offers no Landlock for TCP";
    const std::string home = "write:" + m_home + "/written-by-the-player";
    const std::string tcp = "tcp:" + m_listeners.Port();
    const std::string abi = std::to_string(KernelLandlockAbi());
    const struct
    {
        const char* szKernelWithout;
        std::string sandbox;
        std::vector<CAction> actions;
    } cases[] = {
        {"landlock",
         "The player is sandboxed in part (no new privileges, seccomp): the kernel offers no "
         "Landlock.",
         {{"the home folder", home, "ok"},
          {"UDP", "udp", "EPERM"},
          {"TCP", tcp, "EPERM"},
          {"the terminal", "tiocsti", "EPERM"}}},
        {"seccomp",
         "The player is sandboxed in part (no new privileges, Landlock ABI " + abi + "):",
         {{"the home folder", home, "EACCES"},
          {"TCP, refused by Landlock", tcp, "EACCES"},
          {"UDP, which Landlock does not know", "udp", "ok"},
          {"a program, refused by Landlock", "exec:" + m_exitsAtOnce, "EACCES"}}},
        {"landlock,seccomp",
         "The player plays unconfined: the kernel offers no Landlock; the seccomp filter was "
         "refused",
         {{"the home folder", home, "ok"}, {"UDP", "udp", "ok"}, {"TCP", tcp, "ok"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("a kernel without ") + c.szKernelWithout);
        QFile::remove(QString::fromStdString(m_home + "/written-by-the-player"));
        ExpectOutcomes(c.actions, QString::fromLatin1(c.szKernelWithout), c.sandbox);
    }
}

// The rights each Landlock ABI is asked for: every right of the ABI, and none it does not know
// (the kernel would refuse the whole ruleset).
TEST(LandlockRightsTest, EachAbiIsAskedForWhatItOffers)
{
    constexpr std::uint64_t kTruncate = 1ull << 14;
    constexpr std::uint64_t kIoctlDev = 1ull << 15;
    const struct
    {
        int nAbi;
        std::uint64_t nHandledFs;
        std::uint64_t nHandledNet;
        std::uint64_t nScoped;
    } cases[] = {
        {-95, 0, 0, 0},              // Landlock turned off at boot
        {0, 0, 0, 0},                // no Landlock
        {1, (1ull << 13) - 1, 0, 0}, // the file system
        {2, (1ull << 14) - 1, 0, 0}, // linking and renaming across folders
        {3, (1ull << 15) - 1, 0, 0}, // truncating
        {4, (1ull << 15) - 1, 3, 0}, // TCP
        {5, (1ull << 16) - 1, 3, 0}, // ioctl on devices
        {6, (1ull << 16) - 1, 3, 3}, // abstract sockets, signals
        {7, (1ull << 16) - 1, 3, 3}, // the logging of refusals only
        {9, (1ull << 16) - 1, 3, 3}, // newer than known
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ABI " + std::to_string(c.nAbi));
        const CLandlockRights rights = LandlockRightsFor(c.nAbi);
        EXPECT_EQ(rights.nHandledFs, c.nHandledFs);
        EXPECT_EQ(rights.nHandledNet, c.nHandledNet);
        EXPECT_EQ(rights.nScoped, c.nScoped);
        // The rules allow nothing the ruleset does not handle: the kernel refuses such a rule.
        for (const std::uint64_t allowed : {rights.nWriteFiles, rights.nDriveDevices})
            EXPECT_EQ(allowed & ~rights.nHandledFs, 0u);
        EXPECT_EQ((rights.nWriteFiles & kTruncate) != 0, c.nAbi >= 3);
        EXPECT_EQ((rights.nDriveDevices & kIoctlDev) != 0, c.nAbi >= 5);
    }
}

// The threads of a process and what /proc says of each: its seccomp mode and whether it may
// gain privileges.
std::vector<std::string> ThreadStates(pid_t pid)
{
    std::vector<std::string> states;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream status(Local(tasks + "/" + task + "/status"));
        std::string line;
        std::string state;
        while (std::getline(status, line)) {
            if (line.rfind("Seccomp:", 0) == 0 || line.rfind("NoNewPrivs:", 0) == 0)
                state += line + " ";
        }
        states.push_back(state);
    }
    return states;
}

class PlayerInItsSandboxTest : public ::testing::Test
{
protected:
    void StartPlayer()
    {
        m_sinks = std::make_unique<CPlayerSinkWatch>();
        m_player = std::make_unique<CPlayerSupervisor>();
        m_engine = std::make_unique<CPlaybackEngine>(*m_player);
        ASSERT_TRUE(PumpUntil([this] { return m_player->IsReady(); }));
    }
    void TearDown() override
    {
        m_engine.reset();
        m_player.reset();
        m_sinks.reset();
        qunsetenv(kPretendKernelWithout);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<CPlayerSinkWatch> m_sinks;
    std::unique_ptr<CPlayerSupervisor> m_player;
    std::unique_ptr<CPlaybackEngine> m_engine;
    CEngineLog m_log;
};

// Every thread of a playing player, the streaming threads of its song included, runs under the
// seccomp filter and without new privileges.
TEST_F(PlayerInItsSandboxTest, EveryThreadOfAPlayingPlayerIsSandboxed)
{
    StartPlayer();
    const QString song = m_dir.filePath("long.mp3");
    ASSERT_TRUE(WriteMp3(song, 3.0));
    m_engine->PlaySongFile(Local(song));
    ASSERT_TRUE(PumpUntil([this] { return m_sinks->Last() && m_sinks->Last()->nBuffers > 0; }));

    const std::vector<std::string> states = ThreadStates(m_sinks->Last()->nPid);
    // The main loop, the song's streaming threads, its start's thread or the sink's clock.
    EXPECT_GT(states.size(), 2u);
    for (const std::string& state : states)
        EXPECT_EQ(state, "NoNewPrivs:\t1 Seccomp:\t2 ");
}

// A kernel without seccomp or Landlock changes nothing the jukebox hears: the songs play.
TEST_F(PlayerInItsSandboxTest, APlayerWithoutASandboxPlaysOn)
{
    qputenv(kPretendKernelWithout, "landlock,seccomp");
    StartPlayer();
    const QString song = m_dir.filePath("short.mp3");
    ASSERT_TRUE(WriteMp3(song, 0.5));
    m_engine->PlaySongFile(Local(song));
    ASSERT_TRUE(PumpUntil([this] { return !m_engine->IsSongPlaying(); }));
    EXPECT_EQ(m_log.LastEnd(), CEngineLog::kComplete);
    ASSERT_NE(m_sinks->Last(), nullptr);
    EXPECT_TRUE(m_sinks->Last()->bEos.load());
}

} // namespace
