#pragma once

class QWidget;

// Asks the window manager to draw a frame-only border around a top-level window that has no
// caption bar: a dialog with a modal frame but no title, system menu or buttons. Qt's window
// flags cannot ask for that (without a title hint they ask for no decorations at all), so on X11
// the window's Motif hints are written directly; elsewhere the window keeps what its flags give.
// Creates the native window if it does not exist yet; call it after the window flags are final,
// since changing them later makes Qt write its own hints again.
void AskForFrameWithoutCaption(QWidget& window);
