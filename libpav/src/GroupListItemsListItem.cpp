#include "pavui/GroupListItemsListItem.h"

#include "iface/MapUtil.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupListItem.h"
#include "pav/GroupListItemHeader.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListItems.h"

namespace pavui {

namespace {

const QString st_headerType = QStringLiteral("pav::GroupListItemHeader");

struct FixedTitle {
    const char* value;
    const char* title;
};
const FixedTitle st_fixedTitles[] = {
    {"HeaderPastDue", QT_TRANSLATE_NOOP("pavui::GroupListItemsListItem", "Past Due")},
    {"HeaderDue", QT_TRANSLATE_NOOP("pavui::GroupListItemsListItem", "Due")},
    {"HeaderNoDueDate", QT_TRANSLATE_NOOP("pavui::GroupListItemsListItem", "No Due Date")},
    {"HeaderPriorityHigh", QT_TRANSLATE_NOOP("pavui::GroupListItemsListItem", "High Priority")},
    {"HeaderPriorityNormal", QT_TRANSLATE_NOOP("pavui::GroupListItemsListItem", "Normal Priority")},
    {"HeaderPriorityLow", QT_TRANSLATE_NOOP("pavui::GroupListItemsListItem", "Low Priority")},
};

}  // namespace

GroupListItemsListItem::GroupListItemsListItem(QObject* parent) {
    setParent(parent);
    PAV_LOG(pav::LogFilter::Warning) << "This GroupListItemsListItem constructor should never be used";
}

GroupListItemsListItem::GroupListItemsListItem(const QString& type, const pav::GroupList& list, const QString& groupUri,
                                               boost::function<void()> changed)
    : m_list(list), m_groupUri(groupUri), m_listUri(list.uri()), m_changeCallback(std::move(changed)) {
    if (type == st_headerType)
        setRoot(new wm::rillwork::Header);
    else
        setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///GroupListItemListItem.qml")));
}

// A header row's title: the fixed section's name, or the category or assignee of its item; any
// other header leaves the title as it was.
void GroupListItemsListItem::updateContent() {
    auto* header = qobject_cast<wm::rillwork::Header*>(root());
    if (m_type != st_headerType || !header) return;
    const auto value = iface::MapUtil::variantTo<pav::GroupListItemHeader>(m_data);
    if (value.data.userType() == QMetaType::QString) {
        for (const FixedTitle& row : st_fixedTitles)
            if (value.data.toString() == QLatin1String(row.value)) header->setTitle(tr(row.title));
    } else {
        const auto item = iface::MapUtil::variantTo<pav::GroupListItem>(value.data.toMap().value("item"));
        if (value.type == QLatin1String("HeaderType_Category")) {
            header->setTitle(item.category().isEmpty() ? tr("No Category") : item.category());
        } else if (value.type == QLatin1String("HeaderType_AssignTo")) {
            QString name = item.assignedToString().isEmpty() ? tr("Not Assigned") : item.assignedToString();
            if (!item.assignedToContactUri().isEmpty()) {
                name = m_allservices->groupManager()->groupContactManager()->displayName(item.assignedToContactUri());
                if (name.isEmpty()) name = item.assignedToContactUri();
            }
            header->setTitle(name);
        }
    }
    LocaleManager::trackLocale();
}

}  // namespace pavui
