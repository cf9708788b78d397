#include "pavui/LeadingVisualListItem.h"

#include "iface/ObservableMonitor.h"

namespace pavui {

LeadingVisualListItem::LeadingVisualListItem(wm::rillwork::Control* leadingVisual)
    : m_monitor(iface::ObservableMonitor::create([this] { prv_update(); }, this, QString(), false)),
      m_leadingVisual(leadingVisual) {
    if (!leadingVisual) return;
    // A row that took the visual from an earlier row sends it home, not to that row.
    const auto* holder = dynamic_cast<LeadingVisualListItem*>(leadingVisual->parent());
    m_home = holder ? holder->m_home : QPointer<QObject>(leadingVisual->parent());
    setRoot(leadingVisual);
}

// Without a home any more (it is being deleted) the visual goes with the row.
LeadingVisualListItem::~LeadingVisualListItem() {
    if (m_leadingVisual && m_home && m_leadingVisual->parent() == this) m_leadingVisual->setParent(m_home);
}

void LeadingVisualListItem::prv_update() {
    if (m_updater) m_updater();
}

}  // namespace pavui
