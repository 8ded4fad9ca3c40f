#pragma once

#include <QUrl>

#include <functional>

// Opens an address with the desktop's program for it (a web page in the browser, a local file
// in its associated program). Windows take one in their constructor so tests can watch it.
using UrlOpener = std::function<void(const QUrl&)>;

// QDesktopServices::openUrl, which starts the program directly, without a shell; its result
// is ignored because nothing is reported when the page or file cannot be opened.
UrlOpener DesktopUrlOpener();

// The product's web site, opened by the jukebox window's WebLink button.
QUrl TavoroWebSiteUrl();

// The WebLink button's action: opens the web site, plays no sound, reports nothing.
void OpenTavoroWebSite(const UrlOpener& opener = DesktopUrlOpener());
