#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The player's sandbox. A song file is input from anywhere, and GStreamer's demuxers, parsers
// and decoders have had their share of memory-safety faults; the player therefore shuts itself
// off from what a decoder never needs, so that a file that takes a decoder over reaches no
// file, program or network of the user's. It enters the sandbox once GStreamer is initialised
// (its registry checked and written, which may run the plug-in scanner, a program of its own)
// and before it opens a song or plays a sound, while its main thread is its only thread: a
// Landlock ruleset binds the thread that enforces it and the threads it starts afterwards only.
//
// - No new privileges (PR_SET_NO_NEW_PRIVS): nothing the player could run would gain rights.
// - A seccomp filter (libseccomp) on every thread refuses, with EPERM, what no decoder does:
//   running programs (execve, execveat), reading or writing other processes (ptrace,
//   process_vm_readv/writev), the mount family, new namespaces, kexec, bpf, perf_event_open,
//   the kernel's key rings, personality, userfaultfd, typing into a terminal (the TIOCSTI
//   ioctl), and sockets of any family but AF_UNIX (the sound server's and the jukebox's). A
//   refused call fails; it does not end the player, so a plug-in that tries something harmless
//   goes on. A system call of another architecture (32-bit calls) is refused the same way.
// - A Landlock ruleset: the whole file system may be read, and nothing written, made, removed
//   or run, except in these folders (CSandboxPlan): the picture folder (only while it is the
//   user's own, as the picture cache requires), /dev/shm (the shared memory of the PulseAudio
//   client where it does not use memfd), and the sound devices (/dev/snd: opened for writing
//   and driven with their ioctls, for a desktop without a sound server). The sound server's
//   runtime folder stays read-only: its client only connects to the socket there. No TCP connection or listening port (ABI 4 and later), no abstract UNIX socket of
//   another program and no signal to a process outside the sandbox (ABI 6 and later).
//
// On a kernel without either the player plays on without it and says so in the debug text.

// The parts of Landlock one kernel offers, by the ABI version it reports: what the ruleset
// handles (refuses unless a rule allows it) and what each of the sandbox's rules allows. An
// ABI of 0 or less (no Landlock) handles nothing. An ABI newer than the player knows is asked
// for what the newest known one offers.
struct CLandlockRights
{
    std::uint64_t nHandledFs = 0;
    std::uint64_t nHandledNet = 0;
    std::uint64_t nScoped = 0;
    // Allowed beneath "/": reading files and listing folders.
    std::uint64_t nRead = 0;
    // Allowed in the writable folders: making, writing, truncating and removing files (no
    // folders, links, sockets, pipes or devices).
    std::uint64_t nWriteFiles = 0;
    // Allowed on the sound devices: opening them for writing and driving them.
    std::uint64_t nDriveDevices = 0;
    // Allowed on the programs the sanitized build's run-time starts (its symbolizer).
    std::uint64_t nRun = 0;
};
CLandlockRights LandlockRightsFor(int abi);

// The newest Landlock ABI the kernel offers; 0 when it offers none (or forbids it).
int KernelLandlockAbi();

// What the sandbox leaves open, beside reading.
struct CSandboxPlan
{
    // Descriptor of the picture folder (OpenPictureFolder), or -1 when it may not be used: then
    // no picture is written.
    int nPictureFolderFd = -1;
    // Folders whose files may be made, written and removed: /dev/shm (and in the sanitized
    // build the folder of the sanitizers' reports).
    std::vector<std::string> fileFolders;
    // Folders of devices that may be opened for writing and driven: /dev/snd.
    std::vector<std::string> deviceFolders;
    // Programs that may still be run (the sanitized build's symbolizer and its loader).
    std::vector<std::string> programs;
};

// The plan of the player program: its picture folder (pictureFolderFd, opened as
// OpenPictureFolder does and kept open until the sandbox is entered; -1 when it may not be
// used), and the folders of the sound server's shared memory and of the sound devices that
// exist.
CSandboxPlan PlayerSandboxPlan(int pictureFolderFd);

// What entering the sandbox achieved.
struct CSandboxOutcome
{
    bool bNoNewPrivileges = false;
    bool bSeccomp = false;
    // The Landlock ABI enforced; 0 when no ruleset is.
    int nLandlockAbi = 0;
    // Why a part is missing, for the debug text; empty when nothing is.
    std::string why;

    bool IsWhole() const { return bNoNewPrivileges && bSeccomp && nLandlockAbi > 0; }
};

// Enters the sandbox for this process, for good. Call while the calling thread is the process's
// only thread (a Landlock ruleset would miss the others: then none is enforced and the outcome
// says why). Whatever the kernel does not offer is left out; nothing here ends the program.
CSandboxOutcome EnterSandbox(const CSandboxPlan& plan);

// One line for the debug text: what confines the player, or that it plays unconfined and why.
std::string DescribeSandbox(const CSandboxOutcome& outcome);
