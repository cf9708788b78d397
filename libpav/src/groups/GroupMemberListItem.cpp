#include "pavui/groups/GroupMemberListItem.h"

#include "iface/MapUtil.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/UserUri.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/NavigationContext.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

namespace pavui {

namespace {

const QString st_self = QStringLiteral("Self");
const QString st_addFriendImage = QStringLiteral("asset:///images/GroupsGeneral/ic_add_friend.png");
const QString st_chatImage = QStringLiteral("file:///usr/share/icons/ic_start_pav_chat.png");

template <class T>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

void showChild(QObject* root, const char* name, bool visible) {
    if (auto* control = child<wm::rillwork::Control>(root, name)) control->setVisible(visible);
}

}  // namespace

GroupMemberRelation groupMemberRelation(const QSharedPointer<AllServices>& services, const QString& memberUri,
                                        const QString& pin) {
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    if (memberUri == services->groupManager()->groupGlobalsManager()->selfUri()) return GroupMemberRelation::Known;
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    // Computed again when the contact list changes.
    contacts->contacts().size();
    const QString lower = pin.toLower();
    if (lower.isEmpty()) return GroupMemberRelation::Undecided;
    const QString userUri = contacts->userForPin(lower).get().userUri();
    if (contacts->pinLookupState(lower) == 2) return GroupMemberRelation::Undecided;
    const QString contactUri = contacts->contact(userUri).uri();
    // While the contact list loads, no member is known to be a stranger.
    switch (contacts->contactPresence(contactUri)) {
    case 0: return GroupMemberRelation::Known;
    case 2: return GroupMemberRelation::Undecided;
    default: return GroupMemberRelation::NotAContact;
    }
}

pav::PendingContact pendingInvitationForPin(const QSharedPointer<AllServices>& services,
                                            const pav::RequestManager::PendingContacts& invitations,
                                            const QString& pin) {
    const QSharedPointer<pav::ContactManager> contacts = services->pavServices()->contactManager();
    const QString lower = pin.toLower();
    for (int i = 0, n = invitations.size(); i < n; ++i) {
        const pav::PendingContact invitation = invitations.at(i);
        if (contacts->contact(invitation.userUri()).pin().toLower() == lower) return invitation;
    }
    return pav::PendingContact();
}

GroupMemberListItem::GroupMemberListItem(const QString& type, const pav::Group& group) : m_group(group) {
    prv_build(type);
}

GroupMemberListItem::GroupMemberListItem() {
    PAV_LOG(pav::LogFilter::Warning) << "This GroupMemberListItem constructor should never be used";
    prv_build(QString());
}

GroupMemberListItem::~GroupMemberListItem() {
    if (!m_inviteSheet) return;
    // An open sheet goes when the user closes it.
    if (m_inviteSheet->isOpened())
        connect(m_inviteSheet.data(), &wm::rillwork::AbstractDialog::closed, m_inviteSheet.data(),
                &QObject::deleteLater);
    else
        delete m_inviteSheet.data();
}

void GroupMemberListItem::prv_build(const QString& type) {
    setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///GroupMemberListItem.qml")));
    if (type == st_self) return;
    auto* actions = new wm::rillwork::ActionSet;
    auto* chatOrInvite = new wm::rillwork::ActionItem;
    chatOrInvite->setObjectName(QStringLiteral("startChartOrInviteAction"));
    chatOrInvite->setImageSource(QUrl(st_addFriendImage));
    connect(chatOrInvite, &wm::rillwork::AbstractActionItem::triggered, this,
            &GroupMemberListItem::handleStartChatOrInviteToPav);
    actions->add(chatOrInvite);
    auto* remove = new wm::rillwork::DeleteActionItem;
    remove->setObjectName(QStringLiteral("removeFromGroupAction"));
    connect(remove, &wm::rillwork::AbstractActionItem::triggered, this, &GroupMemberListItem::handleRemoveFromGroup);
    actions->add(remove);
    addActionSet(actions);
}

pav::GroupMemberContact GroupMemberListItem::prv_record() const {
    return iface::MapUtil::variantTo<pav::GroupMemberContact>(m_data);
}

QString GroupMemberListItem::prv_pin(const pav::GroupMemberContact& record) {
    // A member listed before her record came is known by the PIN her URI carries.
    const QString pin = record.contact().pin();
    return (pin.isEmpty() ? pav::UserUri::pinFromGroupContactUri(record.member().uri()) : pin).toLower();
}

void GroupMemberListItem::updateContent() {
    if (!root()) return;
    const pav::GroupMemberContact record = prv_record();
    const QString memberUri = record.member().uri();
    const QSharedPointer<pav::PAVServices> pav = m_allservices->pavServices();
    const auto members = m_allservices->groupManager()->groupContactManager();
    const QString pin = prv_pin(record);
    const GroupMemberRelation relation = groupMemberRelation(m_allservices, memberUri, pin);

    showChild(root(), "addContactContainer", false);
    showChild(root(), "outOfCoverageIconContainer", record.contact().outOfCoverage());
    showChild(root(), "description", false);
    wm::rillwork::ActionSet* actions = actionSetCount() > 0 ? actionSetAt(0) : nullptr;
    if (m_type != st_self && actions) {
        actions->setTitle(record.contact().name());
        auto* chatOrInvite = child<wm::rillwork::AbstractActionItem>(actions, "startChartOrInviteAction");
        if (chatOrInvite && relation == GroupMemberRelation::Known) {
            chatOrInvite->setImageSource(QUrl(st_chatImage));
            chatOrInvite->setTitle(tr("Open PAV Chat"));
        } else if (chatOrInvite && relation == GroupMemberRelation::NotAContact) {
            chatOrInvite->setImageSource(QUrl(st_addFriendImage));
            const auto invitations = pav->requestManager()->pendingContacts(2);
            if (!pendingInvitationForPin(m_allservices, invitations, pin).userUri().isEmpty()) {
                chatOrInvite->setTitle(QStringLiteral("View Pending Invitation"));
                showChild(root(), "description", true);
            } else {
                showChild(root(), "addContactContainer", true);
                chatOrInvite->setTitle(tr("Invite to PAV"));
            }
        }
        auto* remove = child<wm::rillwork::AbstractActionItem>(actions, "removeFromGroupAction");
        if (remove && m_group.isAdmin())
            remove->setTitle(tr("Remove from group"));
        else if (remove) {
            actions->remove(remove);
            remove->deleteLater();
        }
    }
    // Plain text: the name is the member's own.
    if (auto* name = child<wm::rillwork::Label>(root(), "name")) {
        name->setTextFormat(wm::rillwork::TextFormat::Plain);
        name->setText(members->displayName(memberUri));
    }
    if (auto* avatar = child<wm::rillwork::ImageView>(root(), "avatar")) {
        const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
        const QString pin = members->groupContact(memberUri).pin();
        const QString userUri = pin.isEmpty() ? QString() : contacts->userForPin(pin.toLower()).get().userUri();
        wm::rillwork::Image image;
        if (!userUri.isEmpty() && !contacts->contact(userUri).uri().isEmpty()) {
            if (const auto picture = pav->avatarManager()->getAvatar(userUri)) image = *picture;
        }
        if (image.isNull()) image = m_avatarLoader.load(members, memberUri);
        if (!image.isNull()) avatar->setImage(image);
    }
    showChild(root(), "adminContainer", record.member().isAdmin());
}

void GroupMemberListItem::handleStartChatOrInviteToPav() {
    PAV_USER_EVENT("handleStartChatOrInviteToPav");
    if (!m_allservices || !m_activityContext) return;
    const pav::GroupMemberContact record = prv_record();
    const QString pin = prv_pin(record);
    const QSharedPointer<pav::PAVServices> pav = m_allservices->pavServices();
    switch (groupMemberRelation(m_allservices, record.member().uri(), pin)) {
    case GroupMemberRelation::Undecided: return;
    case GroupMemberRelation::Known: {
        if (!m_navigationContext || !m_callbacks || !m_callbacks->conversationPage) return;
        const QString userUri = pav->contactManager()->userForPin(pin).get().userUri();
        const QString chatUri = pav->conversationManager()->conversationWithContact(userUri).conversationUri();
        m_navigationContext->push(m_callbacks->conversationPage(
                                      PageContext{m_navigationContext, m_activityContext, m_allservices}, {chatUri}),
                                  true);
        return;
    }
    case GroupMemberRelation::NotAContact: {
        const pav::PendingContact invitation =
            pendingInvitationForPin(m_allservices, pav->requestManager()->pendingContacts(2), pin);
        if (!invitation.userUri().isEmpty()) {
            if (!m_navigationContext || !m_callbacks || !m_callbacks->sentRequestPage) return;
            m_navigationContext->push(
                m_callbacks->sentRequestPage(PageContext{m_navigationContext, m_activityContext, m_allservices},
                                             {pav->contactManager(), pav->requestManager(),
                                              m_allservices->uiServices()->timestampManager(), invitation}),
                true);
            return;
        }
        handleInviteClosed();
        if (!m_callbacks || !m_callbacks->openComposeInvite) return;
        m_inviteSheet = m_callbacks->openComposeInvite(
            PageContext{m_navigationContext, m_activityContext, m_allservices},
            {{this, &GroupMemberListItem::handleInviteClosed}, record.contact().pin(), record.contact().name()});
        return;
    }
    }
}

void GroupMemberListItem::handleRemoveFromGroup() {
    PAV_USER_EVENT("handleRemoveFromGroup");
    if (!m_group.isAdmin()) {
        PAV_LOG(pav::LogFilter::Warning) << "We are not an admin, cannot remove member";
        return;
    }
    if (!m_allservices) return;
    const pav::GroupMemberContact record = prv_record();
    m_allservices->groupManager()->removeMember(m_group.uri(), record.member().uri());
    if (m_activityContext)
        m_activityContext->showSystemToast(tr("%1 is removed from the group").arg(record.contact().name()), QUrl(),
                                           wm::system::SystemUiPosition::Type(0), QString(), {},
                                           wm::system::SystemUiModality::Type(1));
}

void GroupMemberListItem::handleInviteClosed() {
    if (m_inviteSheet) m_inviteSheet->deleteLater();
    m_inviteSheet.clear();
}

}  // namespace pavui
