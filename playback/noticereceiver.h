#pragma once

#include <QEvent>
#include <QObject>

#include <cstdint>
#include <functional>
#include <utility>

// The notice of a song that the engine posts to its own receiver on the user-interface thread,
// one per notice the player sent: the WM_GRAPHNOTIFY of the engine.
constexpr QEvent::Type kGraphNotifyEventType = static_cast<QEvent::Type>(QEvent::User + 13);

// Carries a song's notice. The serial names the song that posted it (never 0), so that a notice
// of a song that has since been stopped or replaced can be recognised and dropped.
class CGraphNotifyEvent final : public QEvent
{
public:
    explicit CGraphNotifyEvent(std::uint64_t serial)
        : QEvent(kGraphNotifyEventType), m_nSerial(serial)
    {
    }
    std::uint64_t Serial() const { return m_nSerial; }

private:
    std::uint64_t m_nSerial;
};

// Receives the notices of one owner's songs on the user-interface thread and hands each serial
// to the owner. Every other event goes to QObject as usual.
class CNoticeReceiver final : public QObject
{
public:
    explicit CNoticeReceiver(std::function<void(std::uint64_t serial)> onNotice)
        : m_fnOnNotice(std::move(onNotice))
    {
    }
    Q_DISABLE_COPY_MOVE(CNoticeReceiver)

    bool event(QEvent* event) override
    {
        if (event->type() != kGraphNotifyEventType)
            return QObject::event(event);
        m_fnOnNotice(static_cast<const CGraphNotifyEvent*>(event)->Serial());
        return true;
    }

private:
    std::function<void(std::uint64_t serial)> m_fnOnNotice;
};
