#include "app/windowsystem.h"

#include <QGuiApplication>

bool WindowSystemReportsPosition()
{
    // Qt's Wayland platforms are all named "wayland" or "wayland-" something.
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
