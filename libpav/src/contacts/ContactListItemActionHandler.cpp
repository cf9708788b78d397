#include "pavui/contacts/ContactListItemActionHandler.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/InvitationProperties.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/UiServices.h"
#include "pavui/ViewProfileParams.h"
#include "pavui/contacts/ContactListPage.h"
#include "pavui/contacts/DeleteContactDialog.h"
#include "pavui/contacts/MoveContactToCategoryLayer.h"
#include "pavui/deviceContacts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rtcservice/QAvailability.h"

namespace pavui {
namespace {

const char* const st_videoChatAction = "startVideoChatAction";

wm::rtcservice::AvailabilityIconData prv_iconData(const QVariant& state) {
    return wm::rtcservice::AvailabilityIconData::fromContact(
        state.value<wm::rtcservice::QAvailability::ContactState>());
}

}  // namespace

ContactListItemActionHandler::ContactListItemActionHandler(wm::rillwork::Control* item, ContactListPage* page)
    : RowActionHandler(item), m_item(item), m_page(page) {}

ContactListItemActionHandler::~ContactListItemActionHandler() = default;

void ContactListItemActionHandler::setData(const QVariant& contact) {
    const pav::Contact next = iface::MapUtil::variantTo<pav::Contact>(contact);
    if (next != m_contact) m_contact = next;
    m_videoChatMonitor.reset();
    m_availability = VideoChatManager::Availability::Handle();
    updateTitles();
}

void ContactListItemActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("onContextMenuShowing");
    pro_buildMenu({
        {"viewProfileAction", "asset:///images/ic_profile_pav.png",
         &ContactListItemActionHandler::handleViewProfileClicked},
        {"inviteToGroupAction", "asset:///images/MainScreen/NavigationBar/groups.png",
         &ContactListItemActionHandler::handleInviteToGroup},
        {"changeCategoryAction", "asset:///images/MainScreen/overflow/overflow_change_category.png",
         &ContactListItemActionHandler::handleChangeCategory},
        {"openContactCardAction", "file:///usr/share/icons/ic_open_contacts.png",
         &ContactListItemActionHandler::handleOpenContactCard},
        {"deleteContactAction", nullptr, &ContactListItemActionHandler::handleDeleteContact, Action::Delete},
        {"selectMoreAction", nullptr, &ContactListItemActionHandler::handleEnableMultiSelectMode, Action::MultiSelect},
    });
    updateTitles();
    if (!m_page->services()->uiServices()->videoChatManager()->videoChatEnabled().get()) return;
    if (m_videoChatMonitor) {
        m_videoChatMonitor->evaluate();
        return;
    }
    m_videoChatMonitor = iface::ObservableMonitor::createShared([this] { updateVideoChatAction(); }, QString(), false);
    m_videoChatMonitor->evaluate();
}

void ContactListItemActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type type) {
    if (type != wm::rillwork::ContextMenuVisualState::Hidden) return;
    PAV_LOG(pav::LogFilter::Info) << "AnimatingToHidden";
    m_videoChatMonitor.reset();
    m_availability = VideoChatManager::Availability::Handle();
}

void ContactListItemActionHandler::writeTitles() {
    if (m_item->actionSetCount() == 0) return;
    const auto title = [this](const char* objectName, const QString& text) {
        if (auto* action = m_item->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(objectName)))
            action->setTitle(text);
    };
    title("viewProfileAction", tr("View PAV Profile"));
    title("openContactCardAction", tr("Open in Contacts"));
    title("changeCategoryAction", tr("Move Contact"));
    title("deleteContactAction", tr("Delete %1").arg(m_contact.name()));
    title("inviteToGroupAction", tr("Invite to Group"));
    // The stand-in framework gives its multi-select action no title of its own.
    title("selectMoreAction", tr("Select More"));
    wm::rillwork::ActionSet* set = m_item->actionSetAt(0);
    set->setTitle(m_contact.name());
    set->setSubtitle(m_contact.personalMessage());
    LocaleManager::trackLocale();
}

void ContactListItemActionHandler::prv_removeVideoChatAction() {
    auto* action = m_item->findChild<wm::rillwork::ActionItem*>(QLatin1String(st_videoChatAction));
    if (!action) return;
    disconnect(action, &wm::rillwork::ActionItem::triggered, this, &ContactListItemActionHandler::handleStartVideoChat);
    if (m_item->actionSetCount() > 0) m_item->actionSetAt(0)->remove(action);
    action->setParent(nullptr);
    delete action;
}

void ContactListItemActionHandler::updateVideoChatAction() {
    const QSharedPointer<VideoChatManager> videoChat = m_page->services()->uiServices()->videoChatManager();
    if (!videoChat->videoChatEnabled().get()) {
        prv_removeVideoChatAction();
        return;
    }
    const QString pin = m_contact.pin();
    if (pin.isEmpty()) return;
    m_availability = videoChat->availability(pin);
    m_contactState = m_availability.get();
    const wm::rtcservice::AvailabilityIconData icon = prv_iconData(m_contactState);
    if (!icon.visible()) {
        prv_removeVideoChatAction();
        return;
    }
    auto* action = m_item->findChild<wm::rillwork::ActionItem*>(QLatin1String(st_videoChatAction));
    if (!action && m_item->actionSetCount() > 0) {
        action = new wm::rillwork::ActionItem;
        action->setObjectName(QLatin1String(st_videoChatAction));
        m_item->actionSetAt(0)->insert(1, action);
        connect(action, &wm::rillwork::ActionItem::triggered, this,
                &ContactListItemActionHandler::handleStartVideoChat);
    }
    if (!action) return;
    switch (icon.type()) {
    case wm::rtcservice::AvailabilityIconType::VideoOnline:
        action->setImageSource(QUrl(QStringLiteral("file:///usr/share/icons/ic_chat_video.png")));
        action->setTitle(tr("Start Video Chat"));
        break;
    case wm::rtcservice::AvailabilityIconType::VoiceOnline:
        action->setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/overflow/voiceChat.png")));
        action->setTitle(tr("Start Voice Chat"));
        break;
    case wm::rtcservice::AvailabilityIconType::VideoOffline:
        action->setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/overflow/videoChat_disabled.png")));
        action->setTitle(tr("Start Video Chat"));
        break;
    case wm::rtcservice::AvailabilityIconType::VoiceOffline:
        action->setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/overflow/voiceChat_disabled.png")));
        action->setTitle(tr("Start Voice Chat"));
        break;
    default: break;
    }
}

void ContactListItemActionHandler::handleViewProfileClicked() {
    PAV_USER_EVENT("handleViewProfileClicked");
    m_page->openProfile(m_page->navigationContext(), ViewProfileParams(m_contact.uri(), true));
}

void ContactListItemActionHandler::handleInviteToGroup() {
    PAV_USER_EVENT("inviteToGroup");
    m_page->openGroupPicker(m_contact.pin(), {this, &ContactListItemActionHandler::onGroupsSelected});
}

void ContactListItemActionHandler::onGroupsSelected(QStringList selectedGroups) {
    PAV_USER_EVENT("groupsSelected");
    const pav::InvitationProperties properties(0, m_contact.pin(), QString(), -1);
    const QSharedPointer<pav::GroupInvitationManager> invitations =
        m_page->services()->groupManager()->groupInvitationManager();
    for (const QString& group : selectedGroups)
        invitations->inviteMember(properties, group, QString(), QString(), QString());
}

void ContactListItemActionHandler::handleChangeCategory() {
    PAV_USER_EVENT("changeCategory");
    new MoveContactToCategoryLayer(m_page->services(), {m_contact.uri()});
}

void ContactListItemActionHandler::handleOpenContactCard() {
    PAV_USER_EVENT("openContactCard");
    openContactCard(m_contact.pin());
}

void ContactListItemActionHandler::handleDeleteContact() {
    PAV_USER_EVENT("deleteContact");
    new DeleteContactDialog(m_page->activityContext(), m_page->services(), {m_contact.uri()});
}

void ContactListItemActionHandler::handleEnableMultiSelectMode() {
    if (wm::rillwork::ListView* list = m_page->contactListView()) list->multiSelectHandler()->setActive(true);
}

void ContactListItemActionHandler::handleStartVideoChat() {
    PAV_USER_EVENT("handleStartVideoChat");
    const wm::rtcservice::AvailabilityIconData icon = prv_iconData(m_contactState);
    m_page->services()->uiServices()->videoChatManager()->startCall(m_page->activityContext(), m_contact,
                                                                    icon.startCall(), icon.type(), icon.errorMessage());
}

}  // namespace pavui
