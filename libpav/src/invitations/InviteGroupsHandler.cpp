#include "pavui/invitations/InviteGroupsHandler.h"

#include "pav/Log.h"
#include "pavui/NavigationCard.h"
#include "pavui/invitations/GroupInvitationReceivedActivity.h"

#include <utility>

namespace pavui {

InviteGroupsHandler::InviteGroupsHandler(QSharedPointer<AllServices> services, const QString& invitationId,
                                         NavigationCard* card)
    : QObject(card), m_services(std::move(services)), m_card(card) {
    PAV_LOG(pav::LogFilter::Info) << "received group invitation to open: " << invitationId;
    m_card->navigationContext()->push(
        new GroupInvitationReceivedActivity(
            PageContext{m_card->navigationContext(), m_card->activityContext(), m_services}, invitationId),
        true);
}

}  // namespace pavui
