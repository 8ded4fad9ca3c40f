#pragma once

#include <optional>

// What the player program does before it plays (tavoro-player, and the tests' player):
// - "--version" prints "tavoro-player" and the GStreamer version and ends with status 0: the
//   runtime gate's proof that the program is there and runs;
// - without its socket at kPlayerSocketFd it refuses to run (status 2): it is started by the
//   jukebox only;
// - otherwise it confines itself and returns nothing: it dies with the jukebox, closes every
//   descriptor it inherited but 0, 1, 2 and its socket, writes no core file, and takes its
//   address-space limit (kPlayerAddressSpaceBytes) and a first CPU-time allowance, all before
//   GStreamer loads a plug-in.
// Returns the exit status when the program is to end at once.
std::optional<int> PreparePlayerProgram(int argc, char** argv);

// A fresh CPU-time allowance (kPlayerCpuSecondsPerRenewal beyond what the player has used),
// given when a song starts and whenever the song has moved on since the last one. A player
// whose decoder spins without the song moving runs out of it and is ended by the system
// (SIGXCPU); the engine then ends its song as an abort.
void RenewPlayerCpuAllowance();

// The player's address-space limit, a backstop only: the jukebox's supervisor ends a player
// whose resident memory passes CPlayerSupervisor::kMaxResidentBytes, which a normal song never
// comes near. The address space a player maps is mostly reserved, not used: GStreamer, its
// plug-ins (a desktop with many installed maps more), a thread stack and a malloc arena for each
// of its threads, the sound server's client; measured at 0.7 to 1 GB while playing. 4 GiB is far
// beyond that on any desktop, and still ends a decoder that reserves without end before it
// costs the machine its memory between two of the supervisor's looks.
inline constexpr unsigned long long kPlayerAddressSpaceBytes = 4ull << 30;
// Decoding an MP3 takes about a hundredth of a core; a song's start (type finding, a damaged
// file's resynchronisation) a fraction of a second. No song that moves needs 30 s of CPU between
// two renewals, which come at its start and then every second it plays.
inline constexpr unsigned long kPlayerCpuSecondsPerRenewal = 30;
