// Runs the playback runtime gate in a process of its own, so that a test can hand its player a
// GStreamer with some plug-ins taken away. Exit code 1: runtime missing, 0: present.
#include "playback/playersupervisor.h"
#include "playback/runtimegate.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    CPlayerSupervisor player;
    return IsPlaybackRuntimeMissing(player) ? 1 : 0;
}
