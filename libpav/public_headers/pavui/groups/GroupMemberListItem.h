// The row of a group profile's members in "GroupMemberListItem.qml": the member's name and picture,
// the administrator and out-of-coverage marks, and, on other members' rows, the action that fits the
// user's relation to the member (open the chat, invite, look at the sent invitation) and, for an
// administrator of the group, "Remove from group". GroupProfileMemberListItemManager makes them.
#ifndef PAVUI_GROUPMEMBERLISTITEM_H
#define PAVUI_GROUPMEMBERLISTITEM_H

#include "pav/Group.h"
#include "pav/GroupMemberContact.h"
#include "pav/PendingContact.h"
#include "pav/RequestManager.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/GroupAvatarLoader.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/ViewProfileParams.h"
#include "platform/rillwork/Dialogs.h"

#include <QtCore/QPointer>
#include <QtCore/QString>

namespace pavui {

// The rows hand viewProfile on to the chats they open and open the invitation pages through the
// openers.
using GroupMemberListItemCallbacks = NavigationCallbacks;

// The user's relation to a member.
enum class GroupMemberRelation {
    // The user, or one of the user's contacts.
    Known = 0,
    NotAContact = 1,
    // The core has not said yet whose the member's PIN is, or the contact list has not come yet.
    Undecided = 2,
};

GroupMemberRelation groupMemberRelation(const QSharedPointer<AllServices>& services, const QString& memberUri,
                                        const QString& pin);
// The first invitation in the list whose contact has the PIN (case ignored); a default one (empty
// userUri) when none does.
pav::PendingContact pendingInvitationForPin(const QSharedPointer<AllServices>& services,
                                            const pav::RequestManager::PendingContacts& invitations,
                                            const QString& pin);

class GroupMemberListItem : public ComputedListItem<GroupMemberListItemCallbacks> {
    Q_OBJECT
public:
    GroupMemberListItem(const QString& type, const pav::Group& group);
    // A row of a default group, for the provider's generic factory; it logs that it was used.
    GroupMemberListItem();
    ~GroupMemberListItem() override;

    wm::rillwork::Sheet* inviteSheet() const { return m_inviteSheet; }

private slots:
    void handleInviteClosed();
    void handleStartChatOrInviteToPav();
    void handleRemoveFromGroup();

protected:
    void updateContent() override;

private:
    void prv_build(const QString& type);
    pav::GroupMemberContact prv_record() const;
    static QString prv_pin(const pav::GroupMemberContact& record);

    pav::Group m_group;
    QPointer<wm::rillwork::Sheet> m_inviteSheet;
    GroupAvatarLoader m_avatarLoader;
};

// Makes the member rows; each gets the group as it was when the list was set up.
class GroupProfileMemberListItemManager
    : public ComputedListItemManager<GroupMemberListItem, GroupMemberListItemCallbacks> {
public:
    GroupProfileMemberListItemManager(QSharedPointer<AllServices> allservices,
                                      QSharedPointer<NavigationContext> navigationContext,
                                      QSharedPointer<ActivityContext> activityContext,
                                      QSharedPointer<GroupMemberListItemCallbacks> callbacks, pav::Group group)
        : ComputedListItemManager(std::move(allservices), std::move(navigationContext), std::move(activityContext),
                                  std::move(callbacks)),
          m_group(std::move(group)) {}

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override {
        return pro_adopt(new GroupMemberListItem(type, m_group), list);
    }

private:
    pav::Group m_group;
};

}  // namespace pavui

#endif
