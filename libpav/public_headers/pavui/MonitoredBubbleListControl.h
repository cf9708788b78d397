// Base of the bubbles drawn from a QML document that redraw themselves (MonitoredRowControl) and
// serve a context menu.
#ifndef PAVUI_MONITOREDBUBBLELISTCONTROL_H
#define PAVUI_MONITOREDBUBBLELISTCONTROL_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"
#include "pavui/MonitoredRowControl.h"
#include "platform/rillwork/Events.h"

#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class ContextMenuHandler;
}
namespace pavui {

class MonitoredBubbleListControl : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    // documentName: the bubble's document below "asset:///" ("Message.qml" …); a document with
    // errors leaves the bubble without root.
    MonitoredBubbleListControl(QSharedPointer<AllServices> services, const QString& documentName);

    // A new context menu handler on the bubble, its populating and visualStateChanged signals
    // connected to the bubble's slots onContextMenuShowing and onVisualStateChanged.
    static wm::rillwork::ContextMenuHandler* attachContextMenu(wm::rillwork::Control* bubble);

public slots:
    // Logs the user event "contextMenuShowing".
    virtual void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event);
    // Does nothing.
    virtual void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state);

protected:
    // The document's root, null when it did not load.
    wm::rillwork::Container* pro_rootContainer() const { return m_rootContainer; }
    wm::rillwork::ContextMenuHandler* pro_contextMenuHandler() const { return m_contextMenuHandler; }

private:
    QPointer<wm::rillwork::Container> m_rootContainer;
    wm::rillwork::ContextMenuHandler* m_contextMenuHandler;
};

}  // namespace pavui

#endif
