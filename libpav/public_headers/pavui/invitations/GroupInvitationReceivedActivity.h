// One group invitation the user received: who invites (name, PIN, picture), into which group, when,
// and how far an answer got (joining, verifying the answer, denied). Accept answers the group's
// security question first when it has one; Ignore declines through the ignore dialog; a denied
// invitation offers Delete instead. The page follows the live list of received invitations;
// built by id, it shows the invitation once the list holds it. Leaving marks it seen.
#ifndef PAVUI_GROUPINVITATIONRECEIVEDACTIVITY_H
#define PAVUI_GROUPINVITATIONRECEIVEDACTIVITY_H

#include "iface/ObservableValue.h"
#include "pav/GroupInvitationManager.h"
#include "pav/PendingGroupInvitation.h"
#include "pav/PinToUser.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class GroupInvitationReceivedActivity : public Activity {
    Q_OBJECT
public:
    GroupInvitationReceivedActivity(const PageContext& context, const QString& invitationId);
    GroupInvitationReceivedActivity(const PageContext& context, const pav::PendingGroupInvitation& invitation);
    ~GroupInvitationReceivedActivity() override;

    wm::rillwork::Page* page() override { return m_page; }
    const pav::PendingGroupInvitation& invitation() const { return m_invitation; }

private slots:
    void acceptInvitation();
    void ignoreInvitation();
    void onDialogClosed();

private:
    void prv_init();
    void refresh();
    QSharedPointer<pav::GroupInvitationManager> prv_invitations() const;
    void prv_pop();

    QPointer<wm::rillwork::Page> m_page;
    pav::PendingGroupInvitation m_invitation;
    QSharedPointer<AllServices> m_services;
    int m_maxGroups = 0;
    pav::GroupInvitationManager::ReceivedList::Handle m_received;
    bool m_denied = false;
    QString m_invitationId;
    // The lookup of the inviter's PIN lives while the page shows it.
    QString m_ownerPin;
    iface::ObservableValue<pav::PinToUser> m_owner;
};

}  // namespace pavui

#endif
