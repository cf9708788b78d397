// Base of the bubbles drawn from a QML document that redraw themselves: keeps the last row, runs
// the derived update() under an observable monitor (at once in every setData, and again whenever
// an observable it read changes), and serves a context menu. The first update() runs in the
// first setData, never in the constructor.
#ifndef PAVUI_MONITOREDBUBBLELISTCONTROL_H
#define PAVUI_MONITOREDBUBBLELISTCONTROL_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"
#include "platform/rillwork/Events.h"

#include "platform/rillwork/Container.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class ContextMenuHandler;
}
namespace pavui {

class MonitoredBubbleListControl : public BubbleListControl {
    Q_OBJECT
public:
    // documentName: the bubble's document below "asset:///" ("Message.qml" …); a document with
    // errors leaves the bubble without root.
    MonitoredBubbleListControl(QSharedPointer<AllServices> services, const QString& documentName);

    // A new context menu handler on the bubble, its populating and visualStateChanged signals
    // connected to the bubble's slots onContextMenuShowing and onVisualStateChanged.
    static wm::rillwork::ContextMenuHandler* attachContextMenu(wm::rillwork::Control* bubble);

    BubbleElement row() const { return m_row; }
    // Stores the row, then runs update() before returning.
    void setData(const BubbleElement& row) override;

public slots:
    // Logs the user event "contextMenuShowing".
    virtual void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event);
    // Does nothing.
    virtual void onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type state);

protected:
    // Draws the stored row; reads through observables are tracked.
    virtual void update() = 0;
    // The document's root, null when it did not load.
    wm::rillwork::Container* pro_rootContainer() const { return m_rootContainer; }
    wm::rillwork::ContextMenuHandler* pro_contextMenuHandler() const { return m_contextMenuHandler; }

private:
    BubbleElement m_row;
    iface::ObservableMonitor* m_monitor;
    QPointer<wm::rillwork::Container> m_rootContainer;
    wm::rillwork::ContextMenuHandler* m_contextMenuHandler;
};

}  // namespace pavui

#endif
