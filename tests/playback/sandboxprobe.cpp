// The player's start as the player makes it (StartPlayerRuntime: its registry, GStreamer, the
// plug-ins' choice and the sandbox), then the actions named on the command line, each tried
// once, on the main thread or, with --thread first, on a thread started after the sandbox:
//   tavoro_sandbox_probe [--thread] ACTION...
// It prints "sandbox: " and the player's debug line about its sandbox, then one line per action,
// "ACTION ok" or "ACTION ERRNO" (the error's name, EPERM). The actions:
//   write:PATH (make or empty the file, write a byte), make:PATH (the same, then remove it),
//   read:PATH, exec:PATH (run the program from a child; ok when it ran and ended with 0),
//   tcp:PORT (connect to 127.0.0.1:PORT), udp, inet6, netlink, unix (make such a socket),
//   abstract:NAME (connect to the abstract UNIX socket NAME), ptrace:PID (seize the process),
//   vmread:PID (read its memory), signal:PID (signal 0), tiocsti (push a character into a
//   terminal's input, on /dev/null), and the system calls mount, bpf, perf, keyctl, personality,
//   userfaultfd and kexec, each with harmless arguments.
// With TAVORO_TEST_KERNEL_WITHOUT set it first pretends a kernel without those parts.
#include "player/playersession.h"
#include "tests/playback/pretendkernel.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/keyctl.h>
#include <netinet/in.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <sys/ioctl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The result of a call that returns -1 with errno on failure.
std::string Outcome(long result)
{
    if (result >= 0)
        return "ok";
    const char* name = strerrorname_np(errno);
    return name ? name : std::to_string(errno);
}

std::string WriteFile(const std::string& path, bool bRemove)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return Outcome(-1);
    const long written = write(fd, "x", 1);
    close(fd);
    if (written < 0)
        return Outcome(-1);
    return bRemove ? Outcome(unlink(path.c_str())) : "ok";
}

std::string ReadFile(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Outcome(-1);
    char byte = 0;
    const long got = read(fd, &byte, 1);
    close(fd);
    return Outcome(got);
}

std::string Run(const std::string& path)
{
    const pid_t child = fork();
    if (child < 0)
        return Outcome(-1);
    if (child == 0) {
        char* const arguments[] = {const_cast<char*>(path.c_str()), nullptr};
        execv(path.c_str(), arguments);
        _exit(errno);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return "no exit";
    errno = WEXITSTATUS(status);
    return Outcome(errno == 0 ? 0 : -1);
}

std::string ConnectTcp(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Outcome(-1);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const std::string outcome = Outcome(result);
    close(fd);
    return outcome;
}

std::string ConnectAbstract(const std::string& name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Outcome(-1);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(),
                std::min(name.size(), sizeof address.sun_path - 2));
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    const std::string outcome =
        Outcome(connect(fd, reinterpret_cast<const sockaddr*>(&address), length));
    close(fd);
    return outcome;
}

std::string MakeSocket(int family, int type, int protocol = 0)
{
    const int fd = socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0)
        close(fd);
    return Outcome(fd);
}

std::string ReadOtherProcess(pid_t pid)
{
    char byte = 0;
    iovec local = {&byte, 1};
    // An address that is not mapped: a process allowed to read gets EFAULT, a refused one EPERM.
    iovec remote = {reinterpret_cast<void*>(0x1000), 1};
    return Outcome(process_vm_readv(pid, &local, 1, &remote, 1, 0));
}

std::string PushIntoTerminal()
{
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    char character = 'x';
    const std::string outcome = Outcome(ioctl(fd, TIOCSTI, &character));
    close(fd);
    return outcome;
}

std::string Try(const std::string& action)
{
    const std::size_t colon = action.find(':');
    const std::string verb = action.substr(0, colon);
    const std::string argument = colon == std::string::npos ? "" : action.substr(colon + 1);
    const int number = std::atoi(argument.c_str());
    if (verb == "write" || verb == "make")
        return WriteFile(argument, verb == "make");
    if (verb == "read")
        return ReadFile(argument);
    if (verb == "exec")
        return Run(argument);
    if (verb == "tcp")
        return ConnectTcp(number);
    if (verb == "udp")
        return MakeSocket(AF_INET, SOCK_DGRAM);
    if (verb == "inet6")
        return MakeSocket(AF_INET6, SOCK_STREAM);
    if (verb == "netlink")
        return MakeSocket(AF_NETLINK, SOCK_RAW, 0);
    if (verb == "unix")
        return MakeSocket(AF_UNIX, SOCK_STREAM);
    if (verb == "abstract")
        return ConnectAbstract(argument);
    if (verb == "ptrace")
        return Outcome(ptrace(PTRACE_SEIZE, number, nullptr, nullptr));
    if (verb == "vmread")
        return ReadOtherProcess(number);
    if (verb == "signal")
        return Outcome(kill(number, 0));
    if (verb == "tiocsti")
        return PushIntoTerminal();
    if (verb == "mount")
        return Outcome(mount("none", "/nonexistent-tavoro-probe", "tmpfs", 0, nullptr));
    if (verb == "bpf")
        return Outcome(syscall(SYS_bpf, -1, nullptr, 0));
    if (verb == "perf")
        return Outcome(syscall(SYS_perf_event_open, nullptr, 0, -1, -1, 0));
    if (verb == "keyctl")
        return Outcome(syscall(SYS_keyctl, KEYCTL_GET_KEYRING_ID, KEY_SPEC_SESSION_KEYRING, 0));
    if (verb == "personality")
        return Outcome(syscall(SYS_personality, 0xffffffffUL));
    if (verb == "userfaultfd") {
        const long fd = syscall(SYS_userfaultfd, O_CLOEXEC);
        if (fd >= 0)
            close(static_cast<int>(fd));
        return Outcome(fd);
    }
    if (verb == "kexec")
        return Outcome(syscall(SYS_kexec_load, 0, 0, nullptr, 0));
    return "unknown";
}

} // namespace

int main(int argc, char** argv)
{
    const char* pretend = std::getenv(kPretendKernelWithout);
    if (!PretendKernelWithout(pretend ? pretend : "")) {
        std::fprintf(stderr, "tavoro_sandbox_probe: cannot pretend a kernel without %s\n", pretend);
        return 2;
    }
    CPlayerRuntime runtime;
    if (!StartPlayerRuntime(runtime)) {
        std::fprintf(stderr, "tavoro_sandbox_probe: GStreamer does not initialise\n");
        return 2;
    }
    std::printf("sandbox: %s\n", DescribeSandbox(runtime.sandbox).c_str());
    int first = 1;
    const bool bOnThread = argc > 1 && std::strcmp(argv[1], "--thread") == 0;
    if (bOnThread)
        ++first;
    const std::vector<std::string> actions(argv + first, argv + argc);
    const auto tryAll = [&actions] {
        for (const std::string& action : actions)
            std::printf("%s %s\n", action.c_str(), Try(action).c_str());
    };
    if (bOnThread)
        std::thread(tryAll).join();
    else
        tryAll();
    return 0;
}
