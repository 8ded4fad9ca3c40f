// Runs the playback runtime gate in a process of its own, so that a test can hand it a
// GStreamer with some plug-ins taken away. Exit code 1: runtime missing, 0: present.
#include "playback/runtimegate.h"

int main()
{
    return IsPlaybackRuntimeMissing() ? 1 : 0;
}
