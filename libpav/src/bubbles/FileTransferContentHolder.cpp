#include "pavui/bubbles/FileTransferContentHolder.h"

#include "pav/FileTransferManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/AppointmentControl.h"
#include "pavui/bubbles/BubbleElement.h"
#include "pavui/bubbles/ContactCardControl.h"
#include "pavui/bubbles/InboundFileTransferContent.h"
#include "pavui/bubbles/OutboundFileTransferContent.h"
#include "pavui/bubbles/VoiceNoteContent.h"
#include "platform/rillwork/Container.h"

namespace pavui {

const char* const FileTransferContentHolder::st_missingId = "MISSING FILE TRANSFER ID";

FileTransferContentHolder::FileTransferContentHolder(wm::rillwork::CustomControl* bubble, BubbleListControl* relay,
                                                     bool incoming)
    : m_relay(relay), m_incoming(incoming), m_root(new wm::rillwork::Container) {
    bubble->setRoot(m_root);
}

FileTransferContentHolder::~FileTransferContentHolder() { prv_drop(); }

void FileTransferContentHolder::prv_drop() {
    if (!m_content) return;
    if (m_root) m_root->remove(m_content);
    m_content->setParent(nullptr);
    delete m_content.data();
}

void FileTransferContentHolder::update(const BubbleElement& row, const QSharedPointer<AllServices>& services) {
    const QString id = row.message.fileTransferId();
    const pav::FileTransfer record =
        id.isEmpty() ? pav::FileTransfer() : services->pavServices()->transferManager()->fileTransfer(id);
    const QString contentType = id.isEmpty() ? QString::fromLatin1(st_missingId) : record.contentType();
    if (contentType != m_currentContentType) {
        prv_drop();
        m_currentContentType = contentType;
    }
    if (contentType == QLatin1String(st_missingId)) return;
    BubbleListControl* typed = nullptr;
    if (!m_content) {
        if (contentType == QLatin1String("audio/amr"))
            m_content = typed = new VoiceNoteContent(services);
        else if (contentType == QLatin1String("text/x-vcard"))
            m_content = typed = new ContactCardControl(services);
        else if (contentType == QLatin1String("text/x-vcalendar"))
            m_content = typed = new AppointmentControl(services);
        else if (m_incoming)
            m_content = new InboundFileTransferContent(services);
        else
            m_content = new OutboundFileTransferContent(services);
        if (m_root) m_root->add(m_content);
        if (typed && m_relay)
            QObject::connect(typed, &BubbleListControl::bubbleListControlUserAction, m_relay,
                             &BubbleListControl::bubbleListControlUserAction);
    }
    if (auto* inbound = qobject_cast<InboundFileTransferContent*>(m_content.data()))
        inbound->update(row, record);
    else if (auto* outbound = qobject_cast<OutboundFileTransferContent*>(m_content.data()))
        outbound->update(row, record);
    else if (auto* content = qobject_cast<BubbleListControl*>(m_content.data()))
        content->setData(row);
}

}  // namespace pavui
