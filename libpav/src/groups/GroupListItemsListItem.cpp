#include "pavui/groups/GroupListItemsListItem.h"

#include "iface/MapUtil.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupListItemHeader.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/GroupAddListItemSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/utility/i18n/CustomDateFormatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QRegularExpression>

namespace pavui {

namespace {

const QString st_headerType = QStringLiteral("pav::GroupListItemHeader");
const QString st_completed = QStringLiteral("Completed");
const QString st_pending = QStringLiteral("Pending");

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

template <class T>
T* childOf(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

void setWeight(wm::rillwork::Label* label, bool bold) {
    if (label)
        label->textStyle()->setFontWeight(bold ? wm::rillwork::FontWeight::Bold : wm::rillwork::FontWeight::Normal);
}

wm::rillwork::ActionItem* addAction(wm::rillwork::ActionSet* set, wm::rillwork::ActionItem* action,
                                    const QString& title, const char* image) {
    action->setTitle(title);
    if (image) action->setImageSource(QUrl(QLatin1String(image)));
    set->add(action);
    return action;
}

}  // namespace

GroupListItemsListItem::GroupListItemsListItem(QObject* parent) {
    setParent(parent);
    PAV_LOG(pav::LogFilter::Warning) << "This GroupListItemsListItem constructor should never be used";
}

GroupListItemsListItem::GroupListItemsListItem(const QString& type, const pav::GroupList& list, const QString& groupUri,
                                               boost::function<void()> changed)
    : m_list(list), m_groupUri(groupUri), m_listUri(list.uri()), m_changeCallback(std::move(changed)) {
    if (type == st_headerType) {
        setRoot(new wm::rillwork::Header);
        return;
    }
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///GroupListItemListItem.qml")));
    if (auto* check = childOf<wm::rillwork::CheckBox>(root(), "completedCheckBox"))
        connect(check, &wm::rillwork::CheckBox::checkedChanged, this, &GroupListItemsListItem::onCheckedChanged);
}

GroupListItemsListItem::~GroupListItemsListItem() { m_itemSheet.reset(); }

void GroupListItemsListItem::updateContent() {
    if (m_allservices) m_localPin = m_allservices->pavServices()->globalsManager()->localPin();
    if (m_type == st_headerType)
        prv_updateHeader();
    else
        prv_updateItem();
    LocaleManager::trackLocale();
}

// A header row's title: the fixed section's name, or the category or assignee of its item; any
// other header leaves the title as it was.
void GroupListItemsListItem::prv_updateHeader() {
    auto* header = qobject_cast<wm::rillwork::Header*>(root());
    if (!header) return;
    const auto value = iface::MapUtil::variantTo<pav::GroupListItemHeader>(m_data);
    if (value.data.userType() == QMetaType::QString) {
        for (const FixedTitle& row : st_fixedTitles)
            if (value.data.toString() == QLatin1String(row.value)) header->setTitle(tr(row.title));
        return;
    }
    const auto item = iface::MapUtil::variantTo<pav::GroupListItem>(value.data.toMap().value("item"));
    if (value.type == QLatin1String("HeaderType_Category"))
        header->setTitle(item.category().isEmpty() ? tr("No Category") : item.category());
    else if (value.type == QLatin1String("HeaderType_AssignTo"))
        header->setTitle(prv_assignee(item));
}

void GroupListItemsListItem::prv_updateItem() {
    QObject* row = root();
    if (!row) return;
    const pav::GroupListItem item = prv_item();
    const bool bold = item.isUpdated();
    if (auto* separator = childOf<wm::rillwork::ImageView>(row, "separator")) separator->setVisible(!m_isFirst);
    if (auto* high = childOf<wm::rillwork::Label>(row, "isHighPriority"))
        high->setVisible(item.priority() == QLatin1String("High"));
    if (auto* low = childOf<wm::rillwork::ImageView>(row, "isLowPriority"))
        low->setVisible(item.priority() == QLatin1String("Low"));
    if (auto* name = childOf<wm::rillwork::Label>(row, "itemName")) {
        static const QRegularExpression breaks(QStringLiteral("[\n\t\r]"));
        name->setTextFormat(wm::rillwork::TextFormat::Plain);
        name->setText(QString(item.itemName()).replace(breaks, QStringLiteral(" ")));
        setWeight(name, bold);
    }
    if (auto* assignee = childOf<wm::rillwork::Label>(row, "assignedTo")) {
        assignee->setTextFormat(wm::rillwork::TextFormat::Plain);
        assignee->setText(prv_assignee(item));
        setWeight(assignee, bold);
    }
    if (auto* due = childOf<wm::rillwork::Label>(row, "dueDate")) {
        due->setVisible(item.dueDate() != 0);
        if (item.dueDate() != 0) {
            const wm::utility::i18n::CustomDateFormatter formatter(QStringLiteral("MMMEd"));
            due->setText(tr("Due: %1").arg(formatter.format(QDateTime::fromSecsSinceEpoch(item.dueDate()))));
            setWeight(due, bold);
        }
    }
    const bool completed = item.status() == st_completed;
    if (auto* check = childOf<wm::rillwork::CheckBox>(row, "completedCheckBox")) {
        check->setChecked(completed);
        check->setEnabled(!item.isDeleted());
    }
    auto* dimmable = childOf<wm::rillwork::Container>(row, "dimmableContainer");
    auto* set = childOf<wm::rillwork::ActionSet>(row, "actionSet");
    if (dimmable) dimmable->setOpacity(item.isDeleted() ? 0.3f : 1.0f);
    if (!set) return;
    set->setTitle(item.itemName());
    set->removeAll();
    if (item.isDeleted()) {
        connect(addAction(set, new wm::rillwork::ActionItem, tr("Restore Deleted Item"),
                          "asset:///images/GroupsGeneral/ic_done.png"),
                &wm::rillwork::ActionItem::triggered, this, &GroupListItemsListItem::handleRestoreDeletedClicked);
        connect(addAction(set, new wm::rillwork::DeleteActionItem, tr("Remove Deleted Item"),
                          "asset:///images/GroupsGeneral/ic_remove.png"),
                &wm::rillwork::ActionItem::triggered, this, &GroupListItemsListItem::handleRemoveDeletedClicked);
        return;
    }
    if (completed)
        connect(addAction(set, new wm::rillwork::ActionItem, tr("Mark Incomplete"),
                          "asset:///images/GroupsGeneral/ic_mark_as_outstanding.png"),
                &wm::rillwork::ActionItem::triggered, this, &GroupListItemsListItem::handleMarkOutstandingClicked);
    else
        connect(addAction(set, new wm::rillwork::ActionItem, tr("Mark Complete"),
                          "asset:///images/GroupsGeneral/ic_done.png"),
                &wm::rillwork::ActionItem::triggered, this, &GroupListItemsListItem::handleMarkCompletedClicked);
    connect(addAction(set, new wm::rillwork::ActionItem, tr("Edit"), "file:///usr/share/icons/ic_edit.png"),
            &wm::rillwork::ActionItem::triggered, this, &GroupListItemsListItem::handleEditClicked);
    connect(addAction(set, new wm::rillwork::DeleteActionItem, tr("Delete Item"), nullptr),
            &wm::rillwork::ActionItem::triggered, this, &GroupListItemsListItem::handleDeleteClicked);
}

// The member's display name (the local user's own name), else the PIN; the free text; or
// "Not Assigned".
QString GroupListItemsListItem::prv_assignee(const pav::GroupListItem& item) const {
    const QString& uri = item.assignedToContactUri();
    if (!uri.isEmpty()) {
        const QString name =
            m_allservices ? m_allservices->groupManager()->groupContactManager()->displayName(uri) : QString();
        return name.isEmpty() ? pav::UserUri::pinFromGroupContactUri(uri) : name;
    }
    return item.assignedToString().isEmpty() ? tr("Not Assigned") : item.assignedToString();
}

pav::GroupListItem GroupListItemsListItem::prv_item() const {
    return iface::MapUtil::variantTo<pav::GroupListItem>(m_data);
}

void GroupListItemsListItem::prv_show(const pav::GroupListItem& item) {
    setData(pav::variantOf(item), m_type, m_childCount, m_isFirst);
}

void GroupListItemsListItem::onCheckedChanged(bool checked) {
    PAV_USER_EVENT("onCheckedChanged");
    if (m_changeCallback) m_changeCallback();
    if (m_type == st_headerType || !m_allservices) return;
    pav::GroupListItem item = prv_item();
    if ((item.status() == st_completed && checked) || (item.status() == st_pending && !checked)) return;
    item.setStatus(checked ? st_completed : st_pending);
    item.setCompletedByUri(pav::UserUri::groupContactUri(checked ? m_localPin : QString()));
    prv_show(item);
    m_allservices->groupManager()->groupListsManager()->editListItem(item, m_listUri);
}

void GroupListItemsListItem::handleMarkCompletedClicked() {
    PAV_USER_EVENT("handleMarkCompletedClicked");
    onCheckedChanged(true);
}

void GroupListItemsListItem::handleMarkOutstandingClicked() {
    PAV_USER_EVENT("handleMarkOutstandingClicked");
    onCheckedChanged(false);
}

void GroupListItemsListItem::handleEditClicked() {
    PAV_USER_EVENT("handleEditClicked");
    if (!m_allservices) return;
    auto* sheet = new GroupAddListItemSheet(m_allservices, m_activityContext, m_groupUri, m_list, true, prv_item());
    connect(sheet, &GroupAddListItemSheet::closed, this, &GroupListItemsListItem::handleAddListItemSheetClosed);
    m_itemSheet.reset(sheet, &QObject::deleteLater);
}

void GroupListItemsListItem::handleDeleteClicked() {
    PAV_USER_EVENT("handleDeleteClicked");
    if (!m_allservices) return;
    pav::GroupListItem item = prv_item();
    item.setIsDeleted(true);
    prv_show(item);
    m_allservices->groupManager()->groupListsManager()->deleteListItem(item.itemId(), false, m_listUri);
}

void GroupListItemsListItem::handleRestoreDeletedClicked() {
    PAV_USER_EVENT("handleRestoreDeletedClicked");
    if (!m_allservices) return;
    pav::GroupListItem item = prv_item();
    item.setIsDeleted(false);
    prv_show(item);
    m_allservices->groupManager()->groupListsManager()->restoreListItem(item.itemId(), m_listUri);
}

void GroupListItemsListItem::handleRemoveDeletedClicked() {
    PAV_USER_EVENT("handleRemoveDeletedClicked");
    if (!m_allservices) return;
    m_allservices->groupManager()->groupListsManager()->deleteListItem(prv_item().itemId(), true, m_listUri);
}

void GroupListItemsListItem::handleAddListItemSheetClosed() {
    PAV_USER_EVENT("handleAddListItemSheetClosed");
    m_itemSheet.reset();
}

GroupListItemsListItemManager::GroupListItemsListItemManager(QSharedPointer<AllServices> services,
                                                             QSharedPointer<NavigationContext> navigationContext,
                                                             QSharedPointer<ActivityContext> activityContext,
                                                             QSharedPointer<GroupListItemsListItemCallbacks> callbacks,
                                                             pav::GroupList list, QString groupUri)
    : ComputedListItemManager(std::move(services), std::move(navigationContext), std::move(activityContext),
                              std::move(callbacks)),
      m_list(std::move(list)),
      m_groupUri(std::move(groupUri)) {}

wm::rillwork::VisualNode* GroupListItemsListItemManager::createItem(wm::rillwork::ListView* list, const QString& type) {
    return pro_adopt(new GroupListItemsListItem(type, m_list, m_groupUri, {}), list);
}

}  // namespace pavui
