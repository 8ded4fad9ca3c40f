#pragma once

#include <QAbstractNativeEventFilter>

// Fixed-size windows ask the window manager for no resize steps. On a scaled screen Qt's X11
// platform asks for every window to be resized in steps of one of its pixels in device pixels
// (two at a scale of 1.75), counted from a base size it takes from the widget (0 x 0 for a
// message box). A window manager that keeps to the steps (openbox) then rounds the size of a
// fixed-size window whose size is not a whole number of steps down to one, and Qt paints one row
// or column less than the window has, which stays unpainted. While it lives, this rewrites the
// size hints of the program's windows whose smallest and largest sizes are one size (the
// dialogs, the message boxes, the jukebox window) without resize steps, each time Qt writes them
// (at a show, a move, a change of screen); the window manager then gives the window its size.
// Other windows, and other platforms than X11, keep what Qt asks for.
class CFixedSizeHints final : public QAbstractNativeEventFilter
{
public:
    // Installs itself on the application.
    CFixedSizeHints();
    ~CFixedSizeHints() override;
    CFixedSizeHints(const CFixedSizeHints&) = delete;
    CFixedSizeHints& operator=(const CFixedSizeHints&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
};
