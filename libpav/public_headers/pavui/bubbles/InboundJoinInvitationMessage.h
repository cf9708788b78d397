// The bubble of a received invitation to join the sender in another application: the sender, the
// application, the invitation's text and expiry, and accept, decline and ignore. Document
// "InboundTpaJoinInvitationMessage.qml"; redrawn when the invitation or the application changes.
#ifndef PAVUI_INBOUNDJOININVITATIONMESSAGE_H
#define PAVUI_INBOUNDJOININVITATIONMESSAGE_H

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

class InboundJoinInvitationMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit InboundJoinInvitationMessage(QSharedPointer<AllServices> services);

public slots:
    void onAcceptButtonClicked();
    void onDeclineButtonClicked();
    // Sends nothing: the invitation keeps its state.
    void onIgnoredButtonClicked();

private:
    void update() override;

    QPointer<wm::rillwork::Label> m_expiry;
    QPointer<wm::rillwork::Label> m_name;
    QPointer<wm::rillwork::TextArea> m_message;
    QPointer<wm::rillwork::TextArea> m_outsideText;
};

}  // namespace pavui

#endif
