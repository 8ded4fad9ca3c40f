#pragma once

// Whether the window system tells a program where its windows are. Wayland does not: there a
// window's position reads as some made-up value (such as -3, -30), which must never replace a
// remembered place.
bool WindowSystemReportsPosition();
