// What screen readers are told as it happens. Qt hands every accessibility
// event to the bridges it has loaded, AT-SPI's on a Linux desktop; the test
// programs carry a bridge of their own, and an AccessibilityEvents keeps
// what each event sent while it lives was about, read as the event was sent.
#pragma once

#include <vector>

#include <QAccessible>
#include <QString>

class QObject;

namespace test_support {

struct AccessibilityEvent {
    QAccessible::Event type;
    QObject* object;  // nullptr when Qt had no interface for it
    QAccessible::Role role;
    QString name;
    QObject* parent;  // its parent's object, nullptr when it has none
    int index_in_parent;
};

class AccessibilityEvents {
public:
    AccessibilityEvents();
    ~AccessibilityEvents();
    AccessibilityEvents(const AccessibilityEvents&) = delete;
    AccessibilityEvents& operator=(const AccessibilityEvents&) = delete;

    // The events sent so far, oldest first.
    const std::vector<AccessibilityEvent>& sent() const { return sent_; }

    // The last event of `type` sent so far, nullptr when there is none.
    const AccessibilityEvent* last(QAccessible::Event type) const;

private:
    std::vector<AccessibilityEvent> sent_;
};

}  // namespace test_support
