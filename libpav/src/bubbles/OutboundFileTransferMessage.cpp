#include "pavui/bubbles/OutboundFileTransferMessage.h"

namespace pavui {

OutboundFileTransferMessage::OutboundFileTransferMessage(QSharedPointer<AllServices> services)
    : m_services(std::move(services)), m_holder(this, nullptr, false) {}

void OutboundFileTransferMessage::update() { m_holder.update(pro_row(), m_services); }

}  // namespace pavui
