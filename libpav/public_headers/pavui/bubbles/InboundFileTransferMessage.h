// The bubble of a received file transfer: hosts the content for the transfer's content type (voice
// note, contact card, appointment or the generic file content) and passes on the typed contents'
// user actions.
#ifndef PAVUI_INBOUNDFILETRANSFERMESSAGE_H
#define PAVUI_INBOUNDFILETRANSFERMESSAGE_H

#include "pavui/MonitoredRowControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/BubbleListControl.h"
#include "pavui/bubbles/FileTransferContentHolder.h"

namespace pavui {

class InboundFileTransferMessage : public MonitoredRowControl<BubbleElement, BubbleListControl> {
    Q_OBJECT
public:
    explicit InboundFileTransferMessage(QSharedPointer<AllServices> services);

    QString currentContentType() const { return m_holder.currentContentType(); }
    wm::rillwork::Control* content() const { return m_holder.content(); }

private:
    void update() override;

    FileTransferContentHolder m_holder;
};

}  // namespace pavui

#endif
