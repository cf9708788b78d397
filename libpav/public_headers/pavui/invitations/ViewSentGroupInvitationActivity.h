// One group invitation the user sent: the group, the invitee (a contact reached by PIN, or an e-mail
// address), when it was sent and whether the invitee declined, with one action to delete it. The
// group name and the declined flag are read once; the invitee and the time follow their sources.
#ifndef PAVUI_VIEWSENTGROUPINVITATIONACTIVITY_H
#define PAVUI_VIEWSENTGROUPINVITATIONACTIVITY_H

#include "iface/ObservableValue.h"
#include "pav/PinToUser.h"
#include "pav/SentPendingGroupInvitation.h"
#include "pavui/Activity.h"
#include "pavui/PageContext.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class ViewSentGroupInvitationActivity : public Activity {
    Q_OBJECT
public:
    ViewSentGroupInvitationActivity(const PageContext& context, const pav::SentPendingGroupInvitation& invitation);
    ~ViewSentGroupInvitationActivity() override;

    wm::rillwork::Page* page() override { return m_page; }

public slots:
    void handleDelete();
    void onDeleteClosed();

private:
    void updateView();

    QPointer<wm::rillwork::Page> m_page;
    pav::SentPendingGroupInvitation m_invitation;
    QSharedPointer<AllServices> m_services;
    // The lookup of the invitee's PIN lives while the screen does.
    iface::ObservableValue<pav::PinToUser> m_owner;
};

}  // namespace pavui

#endif
