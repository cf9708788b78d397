// The bubble of a received file transfer: hosts the content for the transfer's content type (voice
// note, contact card, appointment or the generic file content) and passes on the typed contents'
// user actions.
#ifndef PAVUI_INBOUNDFILETRANSFERMESSAGE_H
#define PAVUI_INBOUNDFILETRANSFERMESSAGE_H

#include "pavui/BubbleElement.h"
#include "pavui/BubbleListControl.h"
#include "pavui/FileTransferContentHolder.h"

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class InboundFileTransferMessage : public BubbleListControl {
    Q_OBJECT
public:
    explicit InboundFileTransferMessage(QSharedPointer<AllServices> services);

    // Stores the row, even an equal one, and updates at once.
    void setData(const BubbleElement& row) override;

    BubbleElement row() const { return m_row; }
    QString currentContentType() const { return m_holder.currentContentType(); }
    wm::rillwork::Control* content() const { return m_holder.content(); }

private:
    void update();

    BubbleElement m_row;
    FileTransferContentHolder m_holder;
    iface::ObservableMonitor* m_monitor;
};

}  // namespace pavui

#endif
