#include "pavui/groups/GroupPicker.h"

#include "iface/CachedObservableList.h"
#include "iface/ObservableMonitor.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/UserUri.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QUrl>

#include <utility>

namespace pavui {

namespace {
// Members and the limit of one group; a limit of 0 is not known yet and refuses nothing.
struct Room {
    int count;
    int limit;
    bool full() const { return limit > 0 && count >= limit; }
};

// A tracked count: the list is read as a whole, so the count follows its changes.
int memberCount(const pav::GroupContactManager::MemberList::Handle& members) {
    members->isLoading();
    return members->size();
}

Room roomOf(pav::GroupManager& groups, const QString& groupUri) {
    return {memberCount(groups.groupContactManager()->groupMembers(groupUri)),
            groups.groupGlobalsManager()->maxGroupMembersPerGroup()};
}
}  // namespace

// The content of one row: the group's icon and name, and its member count while the row shows it.
class GroupPickerListItemRenderer : public QObject {
public:
    GroupPickerListItemRenderer(QSharedPointer<pav::GroupManager> groups, HighlightingListItem* row)
        : QObject(row),
          m_groups(std::move(groups)),
          m_row(row),
          m_monitor(new iface::ObservableMonitor([this] { updateMemberCount(); }, this, QString(), false)) {}

    void update(const QVariant& data) {
        const pav::Group group = data.value<pav::Group>();
        const QString& custom = group.customIcon();
        m_row->setIconSource(custom.isEmpty() ? QUrl(pav::GroupManager::iconPath(group.icon()))
                                              : QUrl::fromLocalFile(custom));
        m_row->setTitle(group.name());
        m_groupUri = group.uri();
        m_members = m_groups->groupContactManager()->groupMembers(m_groupUri);
        m_monitor->handleObservableChanged();
    }

private:
    void updateMemberCount() {
        const Room room{memberCount(m_members), m_groups->groupGlobalsManager()->maxGroupMembersPerGroup()};
        m_row->setEnabled(!room.full());
        m_row->setDescription(
            room.full() ? QCoreApplication::translate("GroupPickerListItemRenderer", "%1 Members (This group is full)")
                              .arg(room.count)
                        : QCoreApplication::translate("GroupPickerListItemRenderer", "%n Member(s)", "", room.count),
            false);
    }

    QSharedPointer<pav::GroupManager> m_groups;
    HighlightingListItem* m_row;
    iface::ObservableMonitor* m_monitor;
    QString m_groupUri;
    pav::GroupContactManager::MemberList::Handle m_members;
};

GroupPicker::GroupPicker(QSharedPointer<AllServices> services, QString contactPin,
                         const ReceiverSlot<QStringList>& onSelected)
    : GroupPicker(services->groupManager(), services->uiServices()->uiLayoutManager(),
                  services->uiServices()->uiStyleManager(), std::move(contactPin), onSelected) {}

GroupPicker::GroupPicker(QSharedPointer<pav::GroupManager> groupManager, QSharedPointer<UILayoutManager> layout,
                         QSharedPointer<UIStyleManager> style, QString contactPin,
                         const ReceiverSlot<QStringList>& onSelected)
    : m_groupManager(std::move(groupManager)),
      m_layout(std::move(layout)),
      m_style(std::move(style)),
      m_contactPin(std::move(contactPin)),
      m_sheet(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
          QStringLiteral("asset:///GroupPicker.qml"))) {
    const iface::ObservableList<pav::Group, iface::ObservableListImpl<pav::Group>> all(m_groupManager->groups().data());
    m_groups = iface::cachedFilterSort<pav::Group>(
        all, [this](pav::Group group) { return canInviteInto(group); }, &GroupPicker::groupNameLess);
    if (!m_sheet) return;
    if (auto* list = m_sheet->findChild<wm::rillwork::ListView*>(QStringLiteral("all"))) {
        connect(list, &wm::rillwork::ListView::selectionChanged, this, &GroupPicker::handleSelectionChanged);
        list->setListItemProvider(this);
        list->setDataModel(new pav::DataModelAdapter<pav::Group>(m_groups, list));
    }
    if (auto* invite = m_sheet->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("inviteAction")))
        connect(invite, &wm::rillwork::AbstractActionItem::triggered, this, &GroupPicker::onInviteClicked);
    onSelected.connect(this, &GroupPicker::groupsSelected);
    new iface::ObservableMonitor([this] { prv_showNoGroup(); }, this);
    m_sheet->open();
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, m_sheet.data(), &QObject::deleteLater);
}

GroupPicker::~GroupPicker() = default;

bool GroupPicker::canInviteInto(const pav::Group& group) {
    if (!group.isAdmin() && !group.allowNonAdminToInvite()) return false;
    const QSharedPointer<pav::GroupContactManager> contacts = m_groupManager->groupContactManager();
    auto held = m_memberLists.find(group.uri());
    if (held == m_memberLists.end()) held = m_memberLists.insert(group.uri(), contacts->groupMembers(group.uri()));
    // Read, so that the choice follows the list's arrival and changes.
    (*held)->isLoading();
    return !contacts->isMember(pav::UserUri::groupContactUri(m_contactPin), group.uri());
}

void GroupPicker::prv_showNoGroup() {
    // Once the groups are known: a list left empty says why.
    const bool none = !m_groupManager->groups()->isLoading() && m_groups.size() == 0;
    if (auto* label = m_sheet ? m_sheet->findChild<wm::rillwork::Label*>(QStringLiteral("noGroupLabel")) : nullptr)
        label->setVisible(none);
}

bool GroupPicker::groupNameLess(const pav::Group& a, const pav::Group& b) {
    return LocaleManager::compareStrings(a.name(), b.name()) < 0;
}

wm::rillwork::VisualNode* GroupPicker::createItem(wm::rillwork::ListView*, const QString&) {
    auto* row = new HighlightingListItem(m_layout, m_style, true);
    auto* renderer = new GroupPickerListItemRenderer(m_groupManager, row);
    row->setAvatar([renderer](const QVariant& data) { renderer->update(data); });
    return row;
}

void GroupPicker::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString&,
                             const QVariantList&, const QVariant& data) {
    if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
}

pav::Group GroupPicker::prv_groupAt(const QVariantList& indexPath) const {
    const int row = indexPath.isEmpty() ? -1 : indexPath.first().toInt();
    return row >= 0 && row < m_groups->size() ? m_groups->at(row) : pav::Group();
}

bool GroupPicker::prv_isFull(const QString& groupUri) const { return roomOf(*m_groupManager, groupUri).full(); }

void GroupPicker::handleSelectionChanged(QVariantList indexPath, bool selected) {
    PAV_USER_EVENT("handleSelectionChanged");
    const pav::Group group = prv_groupAt(indexPath);
    if (group.uri().isEmpty() || prv_isFull(group.uri())) return;
    m_selectedCount = qMax(0, m_selectedCount + (selected ? 1 : -1));
    prv_showCount();
}

void GroupPicker::prv_showCount() {
    auto* titleBar = m_sheet ? m_sheet->findChild<wm::rillwork::TitleBar*>(QStringLiteral("titleBar")) : nullptr;
    if (!titleBar) return;
    titleBar->setTitle(m_selectedCount == 0 ? tr("Select Groups") : tr("+%1 Groups").arg(m_selectedCount));
    if (titleBar->acceptAction()) titleBar->acceptAction()->setEnabled(m_selectedCount > 0);
}

void GroupPicker::onInviteClicked() {
    PAV_USER_EVENT("onInviteClicked");
    QStringList uris;
    if (auto* list = m_sheet ? m_sheet->findChild<wm::rillwork::ListView*>(QStringLiteral("all")) : nullptr) {
        for (const QVariant& path : list->selectionList()) {
            const pav::Group group = prv_groupAt(path.toList());
            if (!group.uri().isEmpty() && !prv_isFull(group.uri())) uris << group.uri();
        }
    }
    emit groupsSelected(uris);
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

}  // namespace pavui
