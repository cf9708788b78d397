#include "pavui/InboundFileTransferMessage.h"

#include "iface/ObservableMonitor.h"
#include "pavui/LocaleManager.h"

namespace pavui {

InboundFileTransferMessage::InboundFileTransferMessage(QSharedPointer<AllServices> services)
    : BubbleListControl(std::move(services)),
      m_holder(this, this, true),
      m_monitor(iface::ObservableMonitor::create([this] { update(); }, this, QString(), false)) {}

void InboundFileTransferMessage::setData(const BubbleElement& row) {
    m_row = row;
    m_monitor->evaluate();
}

void InboundFileTransferMessage::update() {
    m_holder.update(m_row, services());
    LocaleManager::trackLocale();
}

}  // namespace pavui
