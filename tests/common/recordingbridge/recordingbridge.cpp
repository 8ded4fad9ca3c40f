// An accessibility bridge of the tests' own, compiled into every Qt suite as a static plugin.
// Qt hands a bridge every event a program sends assistive technology, as it hands them to a
// desktop's bridge (AT-SPI on Linux), while no screen reader has switched Qt's own events on:
// the events the jukebox sends itself. The offscreen platform the suites run on has no bridge of
// its own; this one passes each event to the recorder of tests/common/accessibleevents.h.
#include "tests/common/accessibleevents.h"

#include <QAccessibleBridge>

namespace {

class CRecordingBridge final : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface*) override {}
    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        CAccessibleEventRecorder::Record(event);
    }
};

} // namespace

class CRecordingBridgePlugin final : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "recordingbridge.json")

public:
    // Qt keeps the bridges it asks for to the end of the process and deletes them only in a
    // platform's cleanup, which the offscreen platform never runs: the plugin keeps the bridge
    // within reach without owning it, so it is not taken for a leak.
    QAccessibleBridge* create(const QString&) override
    {
        m_bridge = new CRecordingBridge;
        return m_bridge;
    }

private:
    QAccessibleBridge* m_bridge = nullptr;
};

#include "recordingbridge.moc"
