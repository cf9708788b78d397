// The leading row of a list: the leading visual as its root, kept current by the updater that its
// monitor runs from the loop. When the row goes, the leading visual goes back where it came from.
#ifndef PAVUI_LEADINGVISUALLISTITEM_H
#define PAVUI_LEADINGVISUALLISTITEM_H

#include "platform/rillwork/Control.h"
#include "platform/rillwork/ListItems.h"

#include <QtCore/QPointer>

#include <boost/function.hpp>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class LeadingVisualListItem : public wm::rillwork::CustomControl, public wm::rillwork::ListItemListener {
public:
    explicit LeadingVisualListItem(wm::rillwork::Control* leadingVisual);
    ~LeadingVisualListItem() override;

    void setUpdater(boost::function<void()> updater) { m_updater = std::move(updater); }
    // Not started: its first run is asked for by the row's first update.
    iface::ObservableMonitor* monitor() const { return m_monitor; }

    // The leading row shows no selection or activation.
    void select(bool) override {}
    void activate(bool) override {}
    void reset(bool, bool) override {}

private:
    void prv_update();

    boost::function<void()> m_updater;
    iface::ObservableMonitor* m_monitor;
    QPointer<wm::rillwork::Control> m_leadingVisual;
    QPointer<QObject> m_home;
};

}  // namespace pavui

#endif
