#pragma once

#include "app/startupidentity.h"

class QWidget;

// Ends the launcher's start-up notice of the identity without a window: on X11 the "remove"
// message for its start-up id goes to the root window, so the launcher's busy cursor stops. On
// Wayland a token can only be spent on a window (ActivateForLaunch); without one nothing is sent.
void EndStartupNotice(const CStartupIdentity& launch);

// Brings the window back (from the task bar too) and to the front for the launch that asked for
// it. On X11 the activation carries the time of the user's action from the start-up id, so a
// window manager that keeps programs from stealing the focus lets the window take it as it
// would for a program the user just started; on Wayland the activation token is handed to the
// compositor with the activation (Qt's Wayland platform takes it from XDG_ACTIVATION_TOKEN when
// the window asks to be activated). An empty identity raises the window as the program's own
// request. The launch's notice is ended apart (EndStartupNotice).
void ActivateForLaunch(QWidget& window, const CStartupIdentity& launch);
