#include "pavui/InviteContactsHandler.h"

#include "pav/Log.h"
#include "pavui/NavigationCard.h"

#include <utility>

namespace pavui {

const char* const InviteContactsHandler::st_uriPrefix = "pavpim://invitationid/";

InviteContactsHandler::InviteContactsHandler(QSharedPointer<AllServices> services, const QString& invitationUri,
                                             NavigationCard* card)
    : QObject(card), m_services(std::move(services)), m_card(card) {
    PAV_LOG(pav::LogFilter::Info) << "received contact invitation to open: " << invitationUri;
}

}  // namespace pavui
