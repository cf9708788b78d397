// The entries of the updates feed's filter drop-down: the four fixed filters, translated again
// after a locale change, followed by the contact categories.
#ifndef PAVUI_UPDATESFILTERLIST_H
#define PAVUI_UPDATESFILTERLIST_H

#include "iface/ObservableListImpl.h"
#include "iface/WritableList.h"
#include "pav/Category.h"
#include "pavui/DataModelAdapter.h"

#include <QtCore/QSharedPointer>

namespace iface {
class ObservableMonitor;
}

namespace pavui {

class UpdatesFilterList {
public:
    using Entries = iface::ObservableList<pav::Category, iface::ObservableListImpl<pav::Category>>;

    explicit UpdatesFilterList(const Entries& categories);
    ~UpdatesFilterList();
    UpdatesFilterList(const UpdatesFilterList&) = delete;
    UpdatesFilterList& operator=(const UpdatesFilterList&) = delete;

    const Entries& entries() const { return m_entries; }
    // A new model of the entries, without parent.
    pav::DataModelAdapter<pav::Category>* createModel() const;

private:
    iface::WritableList<pav::Category>::Handle m_fixed;
    Entries m_entries;
    QSharedPointer<iface::ObservableMonitor> m_localeMonitor;
};

}  // namespace pavui

#endif
