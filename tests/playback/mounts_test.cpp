#include "playback/mounts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Three lines of a mountinfo list: the root, a network mount whose name holds a space (written
// \040) and a mount inside it.
const char kMountInfo[] =
    "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "40 22 0:40 / /mnt/music\\040share rw,relatime shared:20 - nfs4 server:/music rw\n"
    "41 40 0:41 / /mnt/music\\040share/live rw shared:21 - fuse.sshfs host: rw\n"
    "not a mount line\n";

TEST(MountsTest, TheMountOfAPathIsTheDeepestThatHoldsIt)
{
    const struct
    {
        const char* szPath;
        const char* szMount;
    } cases[] = {
        {"/home/user/song.mp3", "/"},
        {"/mnt/music share/album/song.mp3", "/mnt/music share"},
        {"/mnt/music share", "/mnt/music share"},
        {"/mnt/music share/live/set.mp3", "/mnt/music share/live"},
        // A folder whose name only begins like the mount's is not in it.
        {"/mnt/music shared/song.mp3", "/"},
        {"/mnt/music share/livewire.mp3", "/mnt/music share"},
        // Only absolute paths name a place.
        {"song.mp3", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szPath);
        EXPECT_EQ(MountPointOf(c.szPath, kMountInfo), c.szMount);
    }
    EXPECT_EQ(MountPointOf("/anything", ""), "");
    EXPECT_EQ(MountPointOf("/", ReadMountInfo()), "/") << "this process's own list";
}

} // namespace
