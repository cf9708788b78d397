// Base of the handlers of a list row's context menu. A child of the row, it serves the row's menu
// (populating goes to onContextMenuShowing, visualStateChanged to onVisualStateChanged), builds the
// menu's action set once from the handler's table (pro_buildMenu) and keeps the menu's titles up
// to date: updateTitles() runs writeTitles() at once and again whenever an observable it read
// changes. UI thread only.
#ifndef PAVUI_ROWACTIONHANDLER_H
#define PAVUI_ROWACTIONHANDLER_H

#include "platform/rillwork/Events.h"

#include <QtCore/QObject>
#include <QtCore/QVector>

#include <type_traits>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Control;
}

namespace pavui {

class RowActionHandler : public QObject {
    Q_OBJECT
public:
    // One entry of a menu table: the action's object name, its image (null: none), the handler's
    // slot its triggered() goes to and its kind. The slot is a member of the handler that builds
    // the menu.
    struct Action {
        enum Kind { Plain, Delete, MultiSelect };
        using Slot = void (RowActionHandler::*)();

        template <class Handler>
        Action(const char* objectName, const char* image, void (Handler::*slot)(), Kind kind = Plain)
            : objectName(objectName), image(image), slot(static_cast<Slot>(slot)), kind(kind) {
            static_assert(std::is_base_of<RowActionHandler, Handler>::value, "a slot of a row action handler");
        }

        const char* objectName;
        const char* image;
        Slot slot;
        Kind kind;
    };

    void updateTitles();

public slots:
    virtual void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) = 0;
    // Does nothing.
    virtual void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state);

protected:
    // A null row gets no menu.
    explicit RowActionHandler(wm::rillwork::Control* row);

    // The row (the parent), null when there is none.
    wm::rillwork::Control* pro_row() const;
    // Gives the row an action set of the table's actions, in its order, unless it has one; true
    // when it did.
    bool pro_buildMenu(const QVector<Action>& actions);
    // Titles the menu's actions and set from the data; reads through observables are tracked.
    virtual void writeTitles() = 0;

private:
    iface::ObservableMonitor* m_titleMonitor;
};

}  // namespace pavui

#endif
