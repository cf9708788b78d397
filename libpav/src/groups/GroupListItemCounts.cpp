#include "pavui/groups/GroupListItemCounts.h"

#include "iface/FilteredList.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

struct OptionRow {
    const char* option;
    int mode;
    const char* text;
};
const OptionRow st_options[] = {
    {"OUTSTANDING", OutstandingItems, QT_TRANSLATE_NOOP("GroupListItemsPage", "Incomplete (%1)")},
    {"COMPLETED", CompletedItems, QT_TRANSLATE_NOOP("GroupListItemsPage", "Complete (%1)")},
    {"DELETED", DeletedItems, QT_TRANSLATE_NOOP("GroupListItemsPage", "Deleted (%1)")},
    {"ALL", AllItems, QT_TRANSLATE_NOOP("GroupListItemsPage", "All (%1)")},
    {"ASSIGNEDTOME", ItemsAssignedToMe, QT_TRANSLATE_NOOP("GroupListItemsPage", "Assigned to Me (%1)")},
};

GroupListItemCounts::Items prv_filtered(const GroupListItemCounts::Items& items, int mode,
                                        const GroupListItemFacts& facts) {
    return iface::filter<pav::GroupListItem>(
        items, [mode, facts](const pav::GroupListItem& item) { return passesGroupListItemFilter(item, mode, facts); });
}

}  // namespace

GroupListItemCounts::GroupListItemCounts(const Items& items, const GroupListItemFacts& facts)
    : m_all(items),
      m_outstanding(prv_filtered(items, OutstandingItems, facts)),
      m_completed(prv_filtered(items, CompletedItems, facts)),
      m_deleted(prv_filtered(items, DeletedItems, facts)),
      m_assignedToMe(prv_filtered(items, ItemsAssignedToMe, facts)) {}

QString GroupListItemCounts::optionText(const QString& option) const {
    for (const OptionRow& row : st_options)
        if (option == QLatin1String(row.option))
            return QCoreApplication::translate("GroupListItemsPage", row.text).arg(items(row.mode).size());
    return QString();
}

bool GroupListItemCounts::offersDeleteCompleted(int mode) const {
    return mode == CompletedItems && m_completed.size() > 0;
}

const GroupListItemCounts::Items& GroupListItemCounts::items(int mode) const {
    switch (mode) {
    case OutstandingItems: return m_outstanding;
    case CompletedItems: return m_completed;
    case DeletedItems: return m_deleted;
    case ItemsAssignedToMe: return m_assignedToMe;
    default: return m_all;
    }
}

}  // namespace pavui
