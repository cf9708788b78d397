// The bubble of a sent file transfer: hosts the content for the transfer's content type (voice
// note, contact card, appointment or the generic file content). No bubble list control: it relays
// no user action.
#ifndef PAVUI_OUTBOUNDFILETRANSFERMESSAGE_H
#define PAVUI_OUTBOUNDFILETRANSFERMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/FileTransferContentHolder.h"
#include "platform/rillwork/Control.h"

namespace pavui {

class OutboundFileTransferMessage : public MonitoredRowControl<BubbleElement, wm::rillwork::CustomControl> {
    Q_OBJECT
public:
    explicit OutboundFileTransferMessage(QSharedPointer<AllServices> services);

    QString currentContentType() const { return m_holder.currentContentType(); }
    wm::rillwork::Control* content() const { return m_holder.content(); }

private:
    void update() override;

    QSharedPointer<AllServices> m_services;
    FileTransferContentHolder m_holder;
};

}  // namespace pavui

#endif
