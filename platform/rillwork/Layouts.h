// Container layouts and per-child layout properties; stored only.
#ifndef WM_RILLWORK_LAYOUTS_H
#define WM_RILLWORK_LAYOUTS_H

#include "platform/rillwork/detail/props.h"

#include <QObject>

namespace wm::rillwork {

struct LayoutOrientation {
    enum Type { TopToBottom = 0, BottomToTop = 1, LeftToRight = 2, RightToLeft = 3 };
};

class Layout : public QObject {
    Q_OBJECT
public:
    explicit Layout(QObject* parent = nullptr) : QObject(parent) {}
};

class StackLayout : public Layout {
    Q_OBJECT
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation)
public:
    explicit StackLayout(QObject* parent = nullptr) : Layout(parent) {}
    RW_STORED(int, orientation, setOrientation, LayoutOrientation::TopToBottom)
};

class DockLayout : public Layout {
    Q_OBJECT
public:
    explicit DockLayout(QObject* parent = nullptr) : Layout(parent) {}
};

class LayoutProperties : public QObject {
    Q_OBJECT
public:
    explicit LayoutProperties(QObject* parent = nullptr) : QObject(parent) {}
};

class StackLayoutProperties : public LayoutProperties {
    Q_OBJECT
    Q_PROPERTY(float spaceQuota READ spaceQuota WRITE setSpaceQuota)
public:
    explicit StackLayoutProperties(QObject* parent = nullptr) : LayoutProperties(parent) {}
    // -1: no quota.
    RW_STORED(float, spaceQuota, setSpaceQuota, -1.0f)
};

}  // namespace wm::rillwork

#endif
