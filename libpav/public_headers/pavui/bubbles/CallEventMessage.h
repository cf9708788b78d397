// The bubble of a call event: an icon for the call's kind and outcome, the core's title, the time
// and an empty description. Document "CallEventMessage.qml". Also the one-line summary of a call
// event shown as a conversation's last message.
#ifndef PAVUI_CALLEVENTMESSAGE_H
#define PAVUI_CALLEVENTMESSAGE_H

#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QPointer>

namespace iface {
class ObservableMonitor;
}
namespace wm::rillwork {
class ImageView;
class Label;
}  // namespace wm::rillwork
namespace pav {
class CallEvent;
class ContactManager;
class ConversationManager;
}  // namespace pav

namespace pavui {

class TimestampManager;

class CallEventMessage : public BubbleListControl {
    Q_OBJECT
public:
    explicit CallEventMessage(QSharedPointer<AllServices> services);
    ~CallEventMessage() override;

    // Draws the row at once under a new monitor; the previous row's monitor is dropped.
    void setData(const BubbleElement& row) override;

    // The summary of the call event; an unexpected event type gives "" and a log line.
    static QString callEventText(const pav::CallEvent& callEvent, pav::ContactManager& contacts);

private:
    void prv_refresh(const BubbleElement& row);

    QPointer<wm::rillwork::ImageView> m_icon;
    QPointer<wm::rillwork::Label> m_titleLabel;
    QPointer<wm::rillwork::Label> m_timestampLabel;
    QPointer<wm::rillwork::Label> m_descriptionLabel;
    QSharedPointer<pav::ConversationManager> m_conversationManager;
    QSharedPointer<TimestampManager> m_timestampManager;
    QSharedPointer<iface::ObservableMonitor> m_monitor;
};

}  // namespace pavui

#endif
