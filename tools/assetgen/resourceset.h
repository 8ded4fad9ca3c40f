#pragma once

#include <QString>

// Writes the jukebox's whole resource set under a folder: bitmaps/NAME.bmp with the same drawing
// at twice the scale as bitmaps/NAME@2x.png, sounds/NAME.wav, icons/128.ico with its images at
// twice the scale as icons/128-64.png and icons/128-96.png, the message boxes' icons as
// icons/message-NAME.png with icons/message-NAME@2x.png, and the desktop icons under
// desktop/hicolor (see WriteDesktopIcons). Returns
// false, after saying why on standard error, when a file cannot be written.
bool WriteResourceSet(const QString& szFolder);

// The sizes of the desktop icon, in pixels: the usual sizes of the hicolor icon theme.
inline constexpr int kDesktopIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes the program's icon art as the PNG files of a hicolor icon theme folder:
// NxN/apps/com.quorvel.TavoroJukebox.png for every size of kDesktopIconSizes, and the same at
// twice the scale in NxN@2/apps (2N pixels), with the same drawing as the window icon in
// icons/128.ico. The install puts them under
// share/icons/hicolor, where menus and docks find the icon named in the desktop entry.
bool WriteDesktopIcons(const QString& szThemeFolder);

// Writes the four localized splash pictures (SPLASH-FRENCH, SPLASH-GERMAN, SPLASH-SPANISH,
// SPLASH-JAPAN) as bitmaps into a folder. They are not part of the resource set, whose
// localized splashes are left empty on purpose; this is for trying them out.
bool WriteLocalizedSplashes(const QString& szFolder);
