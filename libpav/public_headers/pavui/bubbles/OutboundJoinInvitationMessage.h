// The bubble of a sent invitation to join the user in another application: its text and expiry.
// Document "OutboundTpaJoinInvitationMessage.qml"; redrawn when the invitation changes.
#ifndef PAVUI_OUTBOUNDJOININVITATIONMESSAGE_H
#define PAVUI_OUTBOUNDJOININVITATIONMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QPointer>

namespace wm::rillwork {
class Label;
class TextArea;
}  // namespace wm::rillwork

namespace pavui {

class OutboundJoinInvitationMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit OutboundJoinInvitationMessage(QSharedPointer<AllServices> services);

private:
    void update() override;

    QPointer<wm::rillwork::Label> m_expiry;
    QPointer<wm::rillwork::TextArea> m_message;
};

}  // namespace pavui

#endif
