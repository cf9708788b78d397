// The bubble of a sent file transfer: hosts the content for the transfer's content type (voice
// note, contact card, appointment or the generic file content). No bubble list control: it relays
// no user action.
#ifndef PAVUI_OUTBOUNDFILETRANSFERMESSAGE_H
#define PAVUI_OUTBOUNDFILETRANSFERMESSAGE_H

#include "pavui/BubbleElement.h"
#include "pavui/FileTransferContentHolder.h"
#include "platform/rillwork/Control.h"

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class OutboundFileTransferMessage : public wm::rillwork::CustomControl {
    Q_OBJECT
public:
    explicit OutboundFileTransferMessage(QSharedPointer<AllServices> services);

    // Stores the row, even an equal one, and updates at once.
    virtual void setData(const BubbleElement& row);

    BubbleElement row() const { return m_row; }
    QString currentContentType() const { return m_holder.currentContentType(); }
    wm::rillwork::Control* content() const { return m_holder.content(); }

private:
    void update();

    BubbleElement m_row;
    QSharedPointer<AllServices> m_services;
    FileTransferContentHolder m_holder;
    iface::ObservableMonitor* m_monitor;
};

}  // namespace pavui

#endif
