// A control that shows one row at a time and redraws itself: keeps the last row and runs the
// derived update() under an observable monitor (at once in every setData, and again whenever an
// observable it read changes). The first update() runs in the first setData, never in the
// constructor. Base is the control class it extends (a bubble, a plain custom control).
#ifndef PAVUI_MONITOREDROWCONTROL_H
#define PAVUI_MONITOREDROWCONTROL_H

#include "iface/ObservableMonitor.h"

#include <QtCore/QString>

#include <utility>

namespace pavui {

template <class Row, class Base>
class MonitoredRowControl : public Base {
public:
    // The arguments go to Base.
    template <class... Args>
    explicit MonitoredRowControl(Args&&... args)
        : Base(std::forward<Args>(args)...),
          m_monitor(iface::ObservableMonitor::create([this] { update(); }, this, QString(), false)) {}

    Row row() const { return m_row; }
    // Stores the row, then runs update() before returning.
    virtual void setData(const Row& row) {
        m_row = row;
        m_monitor->evaluate();
    }

protected:
    // Draws the stored row; reads through observables are tracked.
    virtual void update() = 0;
    const Row& pro_row() const { return m_row; }

private:
    Row m_row;
    iface::ObservableMonitor* m_monitor;
};

}  // namespace pavui

#endif
