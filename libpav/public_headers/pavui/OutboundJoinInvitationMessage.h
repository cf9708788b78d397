// The bubble of a sent invitation to join the user in another application: its text and expiry.
// Document "OutboundTpaJoinInvitationMessage.qml"; redrawn when the invitation changes.
#ifndef PAVUI_OUTBOUNDJOININVITATIONMESSAGE_H
#define PAVUI_OUTBOUNDJOININVITATIONMESSAGE_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"

#include <QtCore/QPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class Label;
class TextArea;
}  // namespace wm::rillwork

namespace pavui {

class OutboundJoinInvitationMessage : public BubbleListControl {
    Q_OBJECT
public:
    explicit OutboundJoinInvitationMessage(QSharedPointer<AllServices> services);

    BubbleElement row() const { return m_row; }
    // Stores the row, then draws it before returning.
    void setData(const BubbleElement& row) override;

private:
    void update();

    iface::ObservableMonitor* m_monitor;
    BubbleElement m_row;
    QPointer<wm::rillwork::Label> m_expiry;
    QPointer<wm::rillwork::TextArea> m_message;
};

}  // namespace pavui

#endif
