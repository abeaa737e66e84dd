#include "tests/support/accessibility_events.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtPlugin>

#include "toolkit/handler_guard.h"

namespace test_support {
namespace {

// The events of the AccessibilityEvents that lives now, if one does.
std::vector<AccessibilityEvent>*& recording()
{
    static std::vector<AccessibilityEvent>* events = nullptr;
    return events;
}

AccessibilityEvent as_told(QAccessibleEvent& event)
{
    AccessibilityEvent told{event.type(), nullptr, QAccessible::NoRole, {}, nullptr, -1};
    QAccessibleInterface* about = event.accessibleInterface();
    if (!about || !about->isValid())
        return told;
    told.object = about->object();
    told.role = about->role();
    told.name = about->text(QAccessible::Name);
    if (QAccessibleInterface* parent = about->parent()) {
        told.parent = parent->object();
        told.index_in_parent = parent->indexOfChild(about);
    }
    return told;
}

class RecordingBridge : public QAccessibleBridge {
public:
    void setRootObject(QAccessibleInterface*) override {}

    void notifyAccessibilityUpdate(QAccessibleEvent* event) override
    {
        platform::run_guarded([&] {
            if (std::vector<AccessibilityEvent>* events = recording())
                events->push_back(as_told(*event));
        });
    }
};

}  // namespace

AccessibilityEvents::AccessibilityEvents()
{
    recording() = &sent_;
}

AccessibilityEvents::~AccessibilityEvents()
{
    recording() = nullptr;
}

const AccessibilityEvent* AccessibilityEvents::last(QAccessible::Event type) const
{
    for (auto event = sent_.rbegin(); event != sent_.rend(); ++event)
        if (event->type == type)
            return &*event;
    return nullptr;
}

}  // namespace test_support

// Qt loads its bridges as plugins, and finds one built into the program
// when moc's output registers it as a static plugin: this file compiles
// with QT_STATICPLUGIN (tests/CMakeLists.txt). Q_IMPORT_PLUGIN names the
// class without a namespace.
class RecordingBridgePlugin : public QAccessibleBridgePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "accessibility_events.json")

public:
    QAccessibleBridge* create(const QString&) override
    {
        made_ = new test_support::RecordingBridge;
        return made_;
    }

private:
    // Qt holds the bridges it loads to the end and never deletes them: held
    // by the plugin, which Qt keeps too, the bridge is not taken for a leak.
    QAccessibleBridge* made_ = nullptr;
};

Q_IMPORT_PLUGIN(RecordingBridgePlugin)

#include "accessibility_events.moc"
