#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class CJukeboxRemote;
struct CStartupIdentity;

// The desktop's interface of a program that runs once (org.freedesktop.Application), beside the
// jukebox's own commands: a second start of the program hands its song (Open) or itself
// (Activate) to the jukebox that runs, with the launcher's start-up identity in the platform
// data ("desktop-startup-id" on X11, "activation-token" on Wayland), so that the jukebox brings
// its window to the front and ends the launcher's start-up notice.
class CApplicationAdaptor final : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CApplicationAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    CApplicationAdaptor(QObject* object, CJukeboxRemote& jukebox, const QDBusConnection& bus);

    // The launcher's identity in platform data; what is missing or unusable stays empty.
    static CStartupIdentity StartupIdentityOf(const QVariantMap& platformData);
    // The platform data that carries the identity.
    static QVariantMap PlatformDataOf(const CStartupIdentity& launch);

public slots:
    // Brings the window to the front.
    void Activate(const QVariantMap& platformData);
    // Plays the first of the URIs as a drop of that file does, and brings the window to the
    // front. A URI that is not a local file's is refused with InvalidArgs and nothing happens.
    void Open(const QStringList& uris, const QVariantMap& platformData,
              const QDBusMessage& message);
    // The jukebox has no actions: refused with NotSupported.
    void ActivateAction(const QString& action, const QVariantList& parameter,
                        const QVariantMap& platformData, const QDBusMessage& message);

private:
    void Refuse(const QDBusMessage& message, const QString& errorName, const QString& text);

    CJukeboxRemote& m_jukebox;
    QDBusConnection m_bus;
};
