/*
 * Sends addresses to the desktop through an opener callers can replace.
 */
#include "ui/dialogs/weblink.h"

#include <QDesktopServices>

UrlOpener DesktopUrlOpener()
{
    return [](const QUrl& url) { QDesktopServices::openUrl(url); };
}

QUrl TavoroWebSiteUrl()
{
    return QUrl(QStringLiteral("https://www.quorvel.com/tavoro/"));
}

void OpenTavoroWebSite(const UrlOpener& opener)
{
    // An empty std::function would throw when called.
    if (opener)
        opener(TavoroWebSiteUrl());
}
