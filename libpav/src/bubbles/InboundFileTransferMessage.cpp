#include "pavui/bubbles/InboundFileTransferMessage.h"

#include "pavui/LocaleManager.h"

namespace pavui {

InboundFileTransferMessage::InboundFileTransferMessage(QSharedPointer<AllServices> services)
    : MonitoredRowControl(std::move(services)), m_holder(this, this, true) {}

void InboundFileTransferMessage::update() {
    m_holder.update(pro_row(), services());
    LocaleManager::trackLocale();
}

}  // namespace pavui
