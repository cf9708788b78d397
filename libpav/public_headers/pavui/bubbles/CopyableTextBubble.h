// Base of the text bubbles of one-to-one chats and conferences: their context menu offers
// "Copy Message", and "Resend" while the message has failed, titled with the sender's name and
// the message's text.
#ifndef PAVUI_COPYABLETEXTBUBBLE_H
#define PAVUI_COPYABLETEXTBUBBLE_H

#include "pavui/bubbles/MonitoredBubbleListControl.h"

namespace pavui {

class CopyableTextBubble : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    CopyableTextBubble(QSharedPointer<AllServices> services, const QString& documentName)
        : MonitoredBubbleListControl(std::move(services), documentName) {}

public slots:
    void onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent* event) override;
    // Copies the text ("PING!!!" for a ping) and shows the toast "Message Copied".
    void onCopyMessageClicked();
    // Asks the core to send the message again.
    void onResendMessageClicked();
};

}  // namespace pavui

#endif
