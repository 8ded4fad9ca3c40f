#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>
#include <vector>

// What the program tells assistive technology while a recorder lives: every accessibility event
// it sends, with what a screen reader would read of the event's object at that moment. The
// events reach it through the tests' own accessibility bridge (tests/common/recordingbridge/),
// as they reach a desktop's bridge; Qt's widgets keep their own events to themselves until a
// screen reader switches them on, which the offscreen platform never does.
class CAccessibleEventRecorder final
{
public:
    struct CEvent
    {
        QAccessible::Event type;
        QPointer<QObject> object;
        int nChild;
        // What the object (or its child) is called and described as when the event came.
        QString name;
        QString description;
    };

    CAccessibleEventRecorder() { Current() = this; }
    ~CAccessibleEventRecorder() { Current() = nullptr; }
    CAccessibleEventRecorder(const CAccessibleEventRecorder&) = delete;
    CAccessibleEventRecorder& operator=(const CAccessibleEventRecorder&) = delete;

    // The names read at the events of that type about that object (or a child of it), in order.
    std::vector<std::string> Names(QAccessible::Event type, const QObject* object) const
    {
        std::vector<std::string> names;
        for (const CEvent& event : m_events) {
            if (event.type == type && event.object == object)
                names.push_back(event.name.toStdString());
        }
        return names;
    }
    const std::vector<CEvent>& Events() const { return m_events; }
    void Clear() { m_events.clear(); }

    // Called by the bridge for every event.
    static void Record(QAccessibleEvent* event)
    {
        CAccessibleEventRecorder* recorder = Current();
        if (!recorder)
            return;
        QAccessibleInterface* accessible = event->accessibleInterface();
        recorder->m_events.push_back(
            {event->type(), event->object(), event->child(),
             accessible ? accessible->text(QAccessible::Name) : QString(),
             accessible ? accessible->text(QAccessible::Description) : QString()});
    }

private:
    static CAccessibleEventRecorder*& Current()
    {
        static CAccessibleEventRecorder* current = nullptr;
        return current;
    }

    std::vector<CEvent> m_events;
};
