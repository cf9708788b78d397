// The bubble of the user's joining a conference: who was already in it (the conversation's initial
// participants, sorted). Document "ConfEventMessage.qml"; redrawn when names or participants change.
#ifndef PAVUI_CONFWEJOINEDMESSAGE_H
#define PAVUI_CONFWEJOINEDMESSAGE_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"

#include <QtCore/QPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Container;
}

namespace pavui {

class ConfWeJoinedMessage : public BubbleListControl {
    Q_OBJECT
public:
    explicit ConfWeJoinedMessage(QSharedPointer<AllServices> services);

    BubbleElement row() const { return m_row; }
    // Stores the row, then draws it before returning.
    void setData(const BubbleElement& row) override;

private:
    void update();

    iface::ObservableMonitor* m_monitor;
    BubbleElement m_row;
    QPointer<wm::rillwork::Container> m_root;
};

}  // namespace pavui

#endif
