// Base of the bubbles drawn from a QML document that redraw themselves (MonitoredRowControl) and
// serve a context menu.
#ifndef PAVUI_MONITOREDBUBBLELISTCONTROL_H
#define PAVUI_MONITOREDBUBBLELISTCONTROL_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"

#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace pavui {

class MonitoredBubbleListControl : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    // documentName: the bubble's document below "asset:///" ("Message.qml" …); a document with
    // errors leaves the bubble without root.
    MonitoredBubbleListControl(QSharedPointer<AllServices> services, const QString& documentName);

    // A new context menu handler on the bubble, its populating and visualStateChanged signals
    // connected to the bubble's slots onContextMenuShowing and onVisualStateChanged.
    template <class Bubble>
    static wm::rillwork::ContextMenuHandler* attachContextMenu(Bubble* bubble) {
        auto* handler = new wm::rillwork::ContextMenuHandler(bubble);
        connect(handler, &wm::rillwork::ContextMenuHandler::populating, bubble, &Bubble::onContextMenuShowing);
        connect(handler, &wm::rillwork::ContextMenuHandler::visualStateChanged, bubble, &Bubble::onVisualStateChanged);
        bubble->setContextMenuHandler(handler);
        return handler;
    }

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
