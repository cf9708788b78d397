#include "pavui/contacts/UpdatesFilterList.h"

#include "iface/ConcatenatedList.h"
#include "iface/ObservableMonitor.h"
#include "pavui/LocaleManager.h"
#include "pavui/contacts/updatesFeed.h"

namespace pavui {

UpdatesFilterList::UpdatesFilterList(const Entries& categories)
    : m_fixed(iface::WritableList<pav::Category>::create(updatesFilterEntries())) {
    auto lists = iface::WritableList<Entries>::create();
    lists->append(m_fixed);
    lists->append(categories);
    m_entries = iface::ConcatenatedList<pav::Category>::create(lists);
    // Replaced only when a translation differs.
    const iface::WritableList<pav::Category>::Handle fixed = m_fixed;
    m_localeMonitor = iface::ObservableMonitor::createShared(
        [fixed] {
            LocaleManager::trackLocale();
            fixed->replaceAll(updatesFilterEntries());
        },
        QString(), false);
    m_localeMonitor->evaluate();
}

UpdatesFilterList::~UpdatesFilterList() = default;

pav::DataModelAdapter<pav::Category>* UpdatesFilterList::createModel() const {
    return new pav::DataModelAdapter<pav::Category>(m_entries);
}

}  // namespace pavui
