#include "pavui/groups/GroupsTabPage.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/Group.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupRestoreStatus.h"
#include "pav/GroupRestoreStatusManager.h"
#include "pav/Log.h"
#include "pav/RandomUtil.h"
#include "pavui/AllServices.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/InformationDialog.h"
#include "pavui/LocaleManager.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/UiServices.h"
#include "pavui/groups/ConfirmGroupDeleteDialog.h"
#include "pavui/groups/groupsTabTiles.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Image.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QRandomGenerator>

namespace pavui {
namespace {

const char* const st_groupType = "pav::Group";
const char* const st_restoreType = "pav::GroupRestoreStatus";

// Seeded once per process, so two processes draw different cookies.
QString newCookie() {
    static QRandomGenerator generator(pav::RandomUtil::random32());
    return QString::number(generator.generate() & 0x7fffffffU);
}

bool isRetryState(const QString& state) {
    return state == QLatin1String("RecoveryFailedSuggestManualRetry") ||
           state == QLatin1String("RecoveryFailedCantRemoveOldMemberSuggestManualRetry");
}

bool isRestoringState(const QString& state) {
    return state == QLatin1String("SharedGroupRecoveryRequestSent") ||
           state == QLatin1String("NegotiatingReEntryWithDevice");
}

void showToast(const SpActivityContext& context, const QString& text, int position) {
    if (context)
        context->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(position), QString(), {},
                                 wm::system::SystemUiModality::Application);
}

}  // namespace

// One cell of the grid: a group, or a group being restored.
class GroupGridItem : public ComputedListItem<GroupsTabPageCallbacks> {
    Q_OBJECT
public:
    explicit GroupGridItem(const QString& type) : m_isGroup(type == QLatin1String(st_groupType)) {
        setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///GridListItem.qml")));
        if (!m_isGroup) return;
        auto* set = new wm::rillwork::ActionSet;
        set->setObjectName(QStringLiteral("actionSet"));
        auto* open = new wm::rillwork::ActionItem;
        open->setObjectName(QStringLiteral("openGroup"));
        open->setImageSource(QUrl(QStringLiteral("asset:///images/ic_profile_pav.png")));
        connect(open, &wm::rillwork::ActionItem::triggered, this, &GroupGridItem::handleOpenGroupProfile);
        auto* leave = new wm::rillwork::ActionItem;
        leave->setObjectName(QStringLiteral("leaveGroup"));
        leave->setImageSource(QUrl(QStringLiteral("asset:///images/GroupsGeneral/ic_chat_leave.png")));
        connect(leave, &wm::rillwork::ActionItem::triggered, this, &GroupGridItem::handleLeaveGroup);
        set->add(open);
        set->add(leave);
        addActionSet(set);
    }
    ~GroupGridItem() override { m_deleteDialog.reset(); }

    wm::rillwork::ActionSet* actionSet() const { return actionSetCount() > 0 ? actionSetAt(0) : nullptr; }
    ConfirmGroupDeleteDialog* deleteDialog() const { return m_deleteDialog.data(); }

public slots:
    // The dialog sent the leave or the delete itself: the cell only tells the user.
    void onGroupDeleted(bool groupDeleted) {
        PAV_USER_EVENT("onGroupDeleted");
        if (groupDeleted)
            showToast(prv_activity(), tr("%1 deleted").arg(prv_group().name()),
                      wm::system::SystemUiPosition::MiddleCenter);
        else
            showToast(prv_activity(), tr("Left %1").arg(prv_group().name()),
                      wm::system::SystemUiPosition::BottomCenter);
    }
    void onGroupLeft() {
        PAV_USER_EVENT("onGroupLeft");
        prv_groupManager()->leaveGroup(prv_group().uri());
        showToast(prv_activity(), tr("Left %1").arg(prv_group().name()), wm::system::SystemUiPosition::BottomCenter);
    }
    void handleDeleteDialogClosed() {
        PAV_USER_EVENT("handleDeleteDialogClosed");
        m_deleteDialog.reset();
    }
    void handleLeaveGroup() {
        PAV_USER_EVENT("handleLeaveGroup");
        if (!m_callbacks) return;
        const pav::Group group = prv_groupManager()->group(prv_group().uri());
        if (group.isAdmin()) {
            // Released later: its closing may come from a handler of its own document (its Cancel).
            m_deleteDialog.reset(new ConfirmGroupDeleteDialog(m_callbacks->services, prv_group().uri()),
                                 &QObject::deleteLater);
            connect(m_deleteDialog.data(), &ConfirmGroupDeleteDialog::closed, this,
                    &GroupGridItem::handleDeleteDialogClosed);
            connect(m_deleteDialog.data(), &ConfirmGroupDeleteDialog::groupDeleted, this,
                    &GroupGridItem::onGroupDeleted);
            return;
        }
        const QPointer<GroupGridItem> self(this);
        new OkCancelDialog(group.name(), tr("Are you sure you want to leave this group?"), tr("Cancel"), tr("Leave"),
                           [self] {
                               if (self) self->onGroupLeft();
                           });
    }
    void handleOpenGroupProfile() {
        PAV_USER_EVENT("handleOpenGroupProfile");
        if (m_callbacks && m_callbacks->navigation && m_callbacks->navigation->openGroupProfile)
            m_callbacks->navigation->openGroupProfile(m_callbacks->navigationContext, prv_group().uri());
    }
    void handleDeleteGroupRestore() {
        PAV_USER_EVENT("handleDeleteGroupRestore");
        const auto status = iface::MapUtil::variantTo<pav::GroupRestoreStatus>(m_data);
        prv_groupManager()->groupRestoreStatusManager()->removeRestoreStatus(status.restoreStatusId());
    }

protected:
    void updateContent() override {
        if (m_type == QLatin1String(st_restoreType))
            prv_showRestore(iface::MapUtil::variantTo<pav::GroupRestoreStatus>(m_data));
        else if (m_type == QLatin1String(st_groupType))
            prv_showGroup(iface::MapUtil::variantTo<pav::Group>(m_data));
    }

private:
    template <class T>
    T* prv_child(const char* name) const {
        return root() ? root()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QSharedPointer<pav::GroupManager> prv_groupManager() const { return m_allservices->groupManager(); }
    SpActivityContext prv_activity() const { return m_callbacks ? m_callbacks->activityContext : m_activityContext; }
    pav::Group prv_group() const { return iface::MapUtil::variantTo<pav::Group>(m_data); }

    void prv_setImage(const QString& source) {
        if (auto* image = prv_child<wm::rillwork::ImageView>("image")) image->setImageSource(QUrl(source));
    }

    void prv_showRestore(const pav::GroupRestoreStatus& status) {
        if (auto* label = prv_child<wm::rillwork::Label>("label")) {
            label->setVisible(true);
            label->setTextFormat(wm::rillwork::TextFormat::Plain);
            label->setText(status.groupName().isEmpty() ? tr("Unknown group") : status.groupName());
        }
        if (auto* splat = prv_child<wm::rillwork::Control>("splat")) splat->setVisible(false);
        m_imageSource.clear();
        if (isRetryState(status.state())) {
            wm::rillwork::ActionSet* set = actionSet();
            if (!set) {
                set = new wm::rillwork::ActionSet;
                set->setObjectName(QStringLiteral("actionSet"));
                auto* remove = new wm::rillwork::ActionItem;
                remove->setObjectName(QStringLiteral("deleteRestoreGroup"));
                connect(remove, &wm::rillwork::ActionItem::triggered, this, &GroupGridItem::handleDeleteGroupRestore);
                set->add(remove);
                addActionSet(set);
            }
            set->setTitle(status.groupName());
            if (auto* remove = set->findChild<wm::rillwork::ActionItem*>(QStringLiteral("deleteRestoreGroup")))
                remove->setTitle(tr("Leave Group"));
            prv_setImage(QStringLiteral("asset:///images/GroupsGeneral/Retry.png"));
            return;
        }
        if (wm::rillwork::ActionSet* set = actionSet()) {
            removeActionSet(set);
            delete set;
        }
        prv_setImage(isRestoringState(status.state())
                         ? QStringLiteral("asset:///images/GroupsGeneral/Restore-in-progress.png")
                         : QStringLiteral("asset:///images/GroupsGeneral/Unrecoverable.png"));
    }

    void prv_showGroup(const pav::Group& group) {
        const QString description = prv_groupManager()->group(group.uri()).description();
        const QString wanted =
            group.customIcon().isEmpty() ? pav::GroupManager::iconPath(group.icon()) : group.customIcon();
        if (wm::rillwork::ActionSet* set = actionSet()) {
            set->setTitle(group.name());
            set->setSubtitle(description);
            if (auto* open = set->findChild<wm::rillwork::ActionItem*>(QStringLiteral("openGroup")))
                open->setTitle(tr("View Profile %1").arg(group.name()));
            if (auto* leave = set->findChild<wm::rillwork::ActionItem*>(QStringLiteral("leaveGroup")))
                leave->setTitle(tr("Leave Group"));
        }
        if (auto* label = prv_child<wm::rillwork::Label>("label")) {
            label->setVisible(true);
            label->setTextFormat(wm::rillwork::TextFormat::Plain);
            label->setText(group.name());
        }
        if (wanted != m_imageSource) {
            m_imageSource = wanted;
            const QUrl url = wanted.contains(QLatin1String(":/")) ? QUrl(wanted) : QUrl::fromLocalFile(wanted);
            const wm::rillwork::Image image(url);
            if (auto* view = prv_child<wm::rillwork::ImageView>("image")) {
                if (image.isNull()) {
                    view->resetImage();
                    view->setImageSource(QUrl(pav::GroupManager::iconPath(QString())));
                } else {
                    view->setImage(image);
                    view->setImageSource(url);
                }
            }
        }
        if (auto* splat = prv_child<wm::rillwork::Control>("splat")) splat->setVisible(group.isGroupUpdated());
    }

    bool m_isGroup;
    QSharedPointer<ConfirmGroupDeleteDialog> m_deleteDialog;
    QString m_imageSource;
};

namespace {

// Hands every cell the page's callbacks; the cells do not keep the list view.
class GroupsComputedListItemManager : public ComputedListItemManager<GroupGridItem, GroupsTabPageCallbacks> {
public:
    explicit GroupsComputedListItemManager(QSharedPointer<GroupsTabPageCallbacks> callbacks)
        : ComputedListItemManager(callbacks->services, callbacks->navigationContext, callbacks->activityContext,
                                  callbacks) {}
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString& type) override {
        return pro_adopt(new GroupGridItem(type), nullptr);
    }
};

}  // namespace

GroupsTabPage::GroupsTabPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                             QSharedPointer<GroupsTabNavigation> navigation)
    : NavigationTab(std::move(services), std::move(activityContext)), m_navigation(std::move(navigation)) {
    setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/NavigationBar/groups.png")));
    iface::ObservableMonitor::create(
        [this] {
            setTitle(tr("Groups"));
            LocaleManager::trackLocale();
        },
        this, QString(), false)
        ->evaluate();
}

GroupsTabPage::~GroupsTabPage() {
    m_inviteSheet.reset();
    delete m_scanSheet.data();
    if (m_listView) m_listView->setDataModel(nullptr);
    if (m_page) {
        if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) pane->remove(m_page);
        delete m_page.data();
    }
}

ProfileBanner* GroupsTabPage::profileBanner() const { return m_banner; }

ScanBarCodeSheet* GroupsTabPage::scanSheet() const { return m_scanSheet.data(); }

void GroupsTabPage::tabSelected() {
    if (m_page) {
        if (m_banner) m_banner->startAvatarAnimation(true);
        return;
    }
    prv_build();
}

void GroupsTabPage::tabDeselected() {
    if (m_banner) m_banner->stopAvatarAnimation(true);
}

void GroupsTabPage::prv_build() {
    m_page =
        QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(QStringLiteral("asset:///GroupsTabPage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "GroupsTabPage: the page document did not load";
        return;
    }
    m_banner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), true);
    connect(m_banner.data(), &ProfileBanner::profileBannerTapped, this, &GroupsTabPage::handleProfileBannerTapped);
    using wm::rillwork::AbstractActionItem;
    if (auto* edit = m_page->findChild<AbstractActionItem*>(QStringLiteral("editShortcut")))
        connect(edit, &AbstractActionItem::triggered, this, &GroupsTabPage::handleProfileBannerTapped);
    if (auto* content = qobject_cast<wm::rillwork::Container*>(m_page->content()))
        content->insert(0, m_banner);
    else
        m_banner->setParent(m_page);

    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    m_gridList = groupsTabTiles(
        iface::ObservableList<pav::GroupRestoreStatus>(groups->groupRestoreStatusManager()->restoreStatuses().data()),
        iface::ObservableList<pav::Group>(groups->groups().data()), m_services->uiServices()->localeManager());

    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("all"));
    if (m_listView) {
        m_listView->setDataModel(new pav::DataModelAdapter<QVariant>(m_gridList, this));
        m_listView->setListItemProvider(
            new GroupsComputedListItemManager(QSharedPointer<GroupsTabPageCallbacks>::create(
                GroupsTabPageCallbacks{m_services, m_navigationContext, m_activityContext, m_navigation})));
        m_typeMapper.reset(createItemTypeMapper(
            [](const QVariant& data, const QVariantList&) { return QString::fromLatin1(data.typeName()); }));
        m_listView->setListItemTypeMapper(m_typeMapper.get());
        connect(m_listView.data(), &wm::rillwork::ListView::triggered, this, &GroupsTabPage::groupSelected);
    }
    if (auto* invite = m_page->findChild<AbstractActionItem*>(QStringLiteral("inviteAction")))
        connect(invite, &AbstractActionItem::triggered, this, &GroupsTabPage::handleInviteActionClicked);
    if (auto* create = m_page->findChild<AbstractActionItem*>(QStringLiteral("createGroup")))
        connect(create, &AbstractActionItem::triggered, this, &GroupsTabPage::createGroupClicked);
    if (auto* scan = m_page->findChild<AbstractActionItem*>(QStringLiteral("scanBarcode")))
        connect(scan, &AbstractActionItem::triggered, this, &GroupsTabPage::onBarcodeShown);

    iface::ObservableMonitor::create([this] { prv_updateListState(); }, this, QString(), false)->evaluate();

    if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) {
        setContent(pane);
        pane->insert(pane->count() + 1, m_page);
    }
    connect(m_navigationContext.data(), &NavigationContext::topPageVisibilityChanged, this,
            &GroupsTabPage::handleTopPageVisibilityChanged);
}

void GroupsTabPage::prv_updateListState() {
    PAV_LOG(pav::LogFilter::Info) << "GroupsTabPage: requesting max groups allowed.";
    m_maxGroups = m_services->groupManager()->groupGlobalsManager()->maxGroupsAllowed();
    const bool empty = m_gridList.size() == 0;
    if (auto* none = m_page->findChild<wm::rillwork::Control*>(QStringLiteral("noGroupsContainer")))
        none->setVisible(empty);
    if (auto* list = m_page->findChild<wm::rillwork::Control*>(QStringLiteral("listContainer")))
        list->setVisible(!empty);
}

void GroupsTabPage::handleTopPageVisibilityChanged(bool visible) {
    if (!m_banner) return;
    if (visible)
        m_banner->startAvatarAnimation(true);
    else
        m_banner->stopAvatarAnimation(true);
}

void GroupsTabPage::handleProfileBannerTapped() {
    PAV_USER_EVENT("handleProfileBannerTapped");
    emit profileBannerTapped(m_navigationContext);
}

void GroupsTabPage::handleInviteActionClicked() {
    PAV_USER_EVENT("handleInviteActionClicked");
    if (!m_navigation || !m_navigation->openComposeInvite) return;
    m_inviteSheet.reset(
        m_navigation->openComposeInvite(PageContext{m_navigationContext, m_activityContext, m_services},
                                        {{this, &GroupsTabPage::handleInviteClosed}, QString(), QString()}));
}

void GroupsTabPage::handleInviteClosed() {
    PAV_USER_EVENT("handleInviteClosed");
    m_inviteSheet.reset();
}

void GroupsTabPage::createGroupClicked() {
    PAV_USER_EVENT("createGroupClicked");
    const int count = m_services->groupManager()->groups()->size();
    // 0: the service has not told its limit yet.
    if (m_maxGroups <= 0 || count < m_maxGroups) {
        if (m_navigation && m_navigation->openCreateGroup) m_navigation->openCreateGroup(m_navigationContext);
        return;
    }
    new InformationDialog(
        tr("Max number of groups reached. Please leave an existing group before joining or creating a new group."),
        tr("Warning"), tr("OK"));
}

void GroupsTabPage::onBarcodeShown() {
    PAV_USER_EVENT("onBarcodeShown");
    delete m_scanSheet.data();
    m_scanSheet = new ScanBarCodeSheet(m_services, true, nullptr, tr("Scan to Join"));
    m_scanSheet->setParent(this);
    connect(m_scanSheet.data(), &ScanBarCodeSheet::barCodeScanned, this, &GroupsTabPage::onBarCodeScanned);
}

void GroupsTabPage::onBarCodeScanned(QString text) {
    PAV_USER_EVENT("onBarCodeScanned");
    if (!text.startsWith(QLatin1String("tuq:"))) {
        prv_toast(tr("Must be a Group QR code"), wm::system::SystemUiPosition::TopCenter);
        return;
    }
    m_qrCookie = newCookie();
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    if (!m_qrConnected)
        m_qrConnected = connect(groups.data(), &pav::GroupManager::qrCodeResponded, this,
                                &GroupsTabPage::onGroupBarcodeScannedResponse);
    groups->requestGroupAccess(text, m_qrCookie);
}

void GroupsTabPage::onGroupBarcodeScannedResponse(QString cookie, QString status) {
    PAV_USER_EVENT("onGroupBarcodeScannedResponse");
    if (cookie != m_qrCookie) return;
    if (status == QLatin1String("AlreadyAMember"))
        prv_toast(tr("Already a member"), wm::system::SystemUiPosition::TopCenter);
    else if (status == QLatin1String("AttemptingToJoin"))
        prv_toast(tr("Group Joined"), wm::system::SystemUiPosition::TopCenter);
    disconnect(m_services->groupManager().data(), &pav::GroupManager::qrCodeResponded, this,
               &GroupsTabPage::onGroupBarcodeScannedResponse);
    m_qrConnected = false;
}

QVariant GroupsTabPage::prv_element(const QVariantList& indexPath) const {
    if (indexPath.isEmpty()) return QVariant();
    const int i = indexPath.first().toInt();
    if (i < 0 || i >= m_gridList.size()) return QVariant();
    return m_gridList.at(i);
}

void GroupsTabPage::groupSelected(QVariantList indexPath) {
    PAV_USER_EVENT("groupSelected");
    const QVariant element = prv_element(indexPath);
    if (element.typeName() == QLatin1String(st_restoreType)) {
        const QString state = iface::MapUtil::variantTo<pav::GroupRestoreStatus>(element).state();
        const QPointer<GroupsTabPage> self(this);
        if (isRetryState(state)) {
            new OkCancelDialog(tr("Restore Group"),
                               tr("Make sure you and at least one other member are connected to the wireless "
                                  "network and try again."),
                               tr("Cancel"), tr("Retry"), [self, indexPath] {
                                   if (self) self->restoreGroup(indexPath);
                               });
        } else if (isRestoringState(state)) {
            prv_toast(tr("Attempting to restore the group"), wm::system::SystemUiPosition::MiddleCenter);
        } else if (state == QLatin1String("RecoveryFailed")) {
            new OkCancelDialog(tr("Cannot Restore Group "),
                               tr("There are no other members in this group, or you might have to ask a group "
                                  "member to re-invite you."),
                               tr("Cancel"), tr("Delete"), [self, indexPath] {
                                   if (self) self->deleteGroupRestore(indexPath);
                               });
        }
    } else if (element.typeName() == QLatin1String(st_groupType)) {
        if (m_navigation && m_navigation->openGroupLobby)
            m_navigation->openGroupLobby(m_navigationContext, iface::MapUtil::variantTo<pav::Group>(element).uri());
    }
    if (m_listView) m_listView->clearSelection();
}

void GroupsTabPage::restoreGroup(QVariantList indexPath) {
    PAV_USER_EVENT("restoreGroup");
    prv_toast(tr("Attempting to restore the group"), wm::system::SystemUiPosition::MiddleCenter);
    const QVariant element = prv_element(indexPath);
    if (element.typeName() != QLatin1String(st_restoreType)) return;
    m_services->groupManager()->groupRestoreStatusManager()->manualRetry(
        iface::MapUtil::variantTo<pav::GroupRestoreStatus>(element).restoreStatusId());
}

void GroupsTabPage::deleteGroupRestore(QVariantList indexPath) {
    PAV_USER_EVENT("deleteGroupRestore");
    const QVariant element = prv_element(indexPath);
    if (element.typeName() != QLatin1String(st_restoreType)) return;
    m_services->groupManager()->groupRestoreStatusManager()->removeRestoreStatus(
        iface::MapUtil::variantTo<pav::GroupRestoreStatus>(element).restoreStatusId());
}

void GroupsTabPage::prv_toast(const QString& text, int position) { showToast(m_activityContext, text, position); }

}  // namespace pavui

#include "GroupsTabPage.moc"
