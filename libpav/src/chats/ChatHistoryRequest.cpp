#include "pavui/chats/ChatHistoryRequest.h"

#include "iface/RunUntilTrue.h"
#include "pav/ConversationManager.h"
#include "pav/PAVServices.h"

namespace pavui {

ChatHistoryRequest::ChatHistoryRequest(QSharedPointer<pav::PAVServices> services, const QString& conversationUri,
                                       Done done, QObject* parent)
    : QObject(parent), m_services(services), m_history(services, conversationUri), m_done(std::move(done)) {
    m_services->conversationManager()->beginBulkMessageLoad();
    m_observer = new iface::RunUntilTrue([this] { return prv_step(); }, this);
}

ChatHistoryRequest::~ChatHistoryRequest() {
    delete m_observer.data();
    prv_release();
}

bool ChatHistoryRequest::prv_step() {
    QString text;
    if (m_history.build(text)) return false;
    prv_release();
    if (m_done) m_done(text);
    deleteLater();
    return true;
}

void ChatHistoryRequest::prv_release() {
    if (m_released) return;
    m_released = true;
    m_services->conversationManager()->endBulkMessageLoad();
}

}  // namespace pavui
