#pragma once

#include <string>

// Where the system's mounts are, read from the kernel's own list (/proc/self/mountinfo), which
// never touches a file system: the jukebox asks it about files on mounts that may not answer.

// The mount point of the mount that holds path (an absolute path, taken as written: links are
// not followed), given the text of a mountinfo list; empty when path is not absolute or the
// list names no mount.
std::string MountPointOf(const std::string& path, const std::string& mountInfo);

// The text of this process's mount list; empty where the system has none.
std::string ReadMountInfo();
