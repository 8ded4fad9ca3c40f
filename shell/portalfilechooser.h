#pragma once

#include "ui/editor/filechooser.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

#include <chrono>
#include <optional>

class QDBusPendingCallWatcher;
class QDialog;

// Where the desktop offers its own file chooser, the person chooses there: the XDG desktop
// portal's org.freedesktop.portal.FileChooser on the session bus (GNOME and KDE offer it), with
// the dialog's title, its filter, the folder and the name proposed, and the portal's own
// question before a file is replaced. Everywhere else, the chooser it is given (the jukebox's
// own dialog) is used.
//
// Nothing is asked of the bus before the first dialog: the call that opens the portal's dialog
// is the test of whether it is offered. It is sent without waiting, and the window's thread runs
// its event loop (behind a modal dialog that is never shown, as Qt does for a desktop's own
// dialogs) until the portal answers. The portal answers the call at once with a request, and the
// person's choice comes later as that request's Response. An error for the call (no portal on the
// bus, or none of its back ends offers a file chooser), or no answer within kCallBound, means
// none is offered: the jukebox's own dialog opens at once, and the portal is not asked again while
// the jukebox runs. A Response that is neither a choice nor a cancel, or a portal that leaves
// the bus while its dialog is open, opens the jukebox's own dialog for this choice. A cancel
// changes nothing.
class CPortalFileChooser final : public QObject, public IFileChooser
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CPortalFileChooser)

public:
    // How long the portal has to answer the call that opens its dialog (it answers before the
    // dialog shows; starting the portal on a desktop where it is not running yet takes well
    // under a second). The person's choice itself takes as long as the person does.
    static constexpr std::chrono::milliseconds kCallBound{3000};
    // How long a look at whether a name given the default suffix names a file may hold the
    // window; a look not done by then asks nothing.
    static constexpr std::chrono::milliseconds kLookBound{250};

    // bus: the session bus, if there is one.
    CPortalFileChooser(std::optional<QDBusConnection> bus, IFileChooser& fallback,
                       std::chrono::milliseconds callBound = kCallBound);
    ~CPortalFileChooser() override;

    QStringList ChooseFiles(QWidget* parent, const CFileRequest& request) override;

    // False once the portal was found to offer no file chooser.
    bool PortalOffered() const { return m_bus.has_value() && m_bOffered; }

private slots:
    // org.freedesktop.portal.Request.Response of the request under way (Qt D-Bus connects
    // signals of the bus by their signature only).
    void OnResponse(uint nResponse, const QVariantMap& results);
    // org.freedesktop.DBus.NameOwnerChanged of the portal's name.
    void OnNameOwnerChanged(const QString& name, const QString& oldOwner, const QString& newOwner);

private:
    enum EOutcome
    {
        // No answer yet, or the wait was ended from outside (the person quits the jukebox).
        kWaiting,
        kChosen,
        kCancelled,
        kFallBack,
    };

    void OnCallAnswered(QDBusPendingCallWatcher* call);
    void End(EOutcome eOutcome);
    void Follow(const QString& handle);
    void Unfollow();
    QStringList WithDefaultSuffixAsked(QWidget* parent, const CFileRequest& request,
                                       const QStringList& chosen) const;

    std::optional<QDBusConnection> m_bus;
    IFileChooser& m_fallback;
    const std::chrono::milliseconds m_callBound;
    bool m_bOffered = true;
    unsigned m_nRequests = 0;
    // The request under way: the path of its Response, the hidden modal dialog the window's
    // thread runs its event loop in, and how it ended.
    QString m_handle;
    QDialog* m_pWaiting = nullptr;
    EOutcome m_eOutcome = kWaiting;
    QStringList m_chosen;
};
