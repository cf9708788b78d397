#include "pavui/OutboundFileTransferMessage.h"

#include "iface/ObservableMonitor.h"

namespace pavui {

OutboundFileTransferMessage::OutboundFileTransferMessage(QSharedPointer<AllServices> services)
    : m_services(std::move(services)),
      m_holder(this, nullptr, false),
      m_monitor(iface::ObservableMonitor::create([this] { update(); }, this, QString(), false)) {}

void OutboundFileTransferMessage::setData(const BubbleElement& row) {
    m_row = row;
    m_monitor->evaluate();
}

void OutboundFileTransferMessage::update() { m_holder.update(m_row, m_services); }

}  // namespace pavui
