#include "pavui/RowRenderer.h"

#include "iface/ObservableMonitor.h"

namespace pavui {

iface::ObservableMonitor* RowRenderer::pro_monitor(std::function<void()> draw) {
    return iface::ObservableMonitor::create(std::move(draw), this, QString(), false);
}

}  // namespace pavui
