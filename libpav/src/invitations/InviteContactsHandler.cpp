#include "pavui/invitations/InviteContactsHandler.h"

#include "pav/Log.h"
#include "pavui/NavigationCard.h"
#include "pavui/invitations/ReceivedRequestActivity.h"

#include <utility>

namespace pavui {

InviteContactsHandler::InviteContactsHandler(QSharedPointer<AllServices> services, const QString& invitationUri,
                                             NavigationCard* card)
    : QObject(card), m_services(std::move(services)), m_card(card) {
    PAV_LOG(pav::LogFilter::Info) << "received contact invitation to open: " << invitationUri;
    m_card->navigationContext()->push(
        new ReceivedRequestActivity(PageContext{m_card->navigationContext(), m_card->activityContext(), m_services},
                                    invitationUri),
        true);
}

}  // namespace pavui
