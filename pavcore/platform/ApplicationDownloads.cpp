// The user's contacts as the application sees their changes, and the invitations to download the
// application that the user sends to contacts picked for it.
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/PlatformContact.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ClientVersion.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

void Application::UserChange::writeJson(orv::json::Object& element) const {
    // The members of a "platformUser" element, in its order; only the changed ones.
    element.addString(data::PlatformContact::userId, userId);
    element.addOptional("displayName", displayName);
    element.addOptional("personalMessage", personalMessage);
    if (personalMessagePcid)
        element.addString("personalMessageTpaUri",
                          data::Uri(data::Uri::Type::Application, *personalMessagePcid).text());
    element.addOptional("currentStatus", currentStatus);
    if (showBusy) element.addBool("showBusy", *showBusy);
    element.addOptional("avatarId", avatarId);
}

void Application::sendPlatformUserChange(UserChange const& contact) {
    if (!isRegistered()) return;
    protocol::SendArgs args;
    args.clientId = m_clientId;
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listChange, data::PlatformContact::PlatformUser::listType,
                               &contact, &contact + 1, args);
    m_vazozizur.sendList(m_clientId, texts);
}

bool Application::canShowDownloadContactPicker() {
    if (isRegistered()) return true;
    ORV_LOG(4) << *this << ": Denying request to show download contact picker; application does not have access to PAV";
    m_vazozizur.sendContactPickerResponse(m_clientId, false, std::string("Access is not allowed"));
    return false;
}

void Application::sendDownloadInvitations(std::vector<data::Contact> const& contacts) {
    if (!canShowDownloadContactPicker()) return;
    if (contacts.empty()) {
        ORV_LOG(6) << *this << ": No contacts selected to send download invitation; ignoring";
        m_vazozizur.sendContactPickerResponse(m_clientId, false, std::string("No users are selected"));
        return;
    }
    try {
        data::ProfileApp const app(m_db, m_pcid);
        std::vector<orv::orv_im::Address> recipients;
        for (data::Contact const& contact : contacts) {
            if (!contact.isPlatformEnabled) {
                ORV_LOG(5) << *this << ": Unable to send download invitation to " << contact
                           << "; contact is not platform enabled";
                continue;
            }
            if (contact.user().clientVersion() >= orv::orv_im::ClientVersion::Version6_0) {
                recipients.push_back(contact.user().address());
                continue;
            }
            try {
                // One text per contact and application: an older contact is not asked twice.
                if (data::DownloadInvitation::findId(m_db, contact.id, m_pcid, false)) continue;
                m_vazozizur.sendDownloadInvitationText(app, contact);
            } catch (orv::db::db_error const& e) {
                ORV_LOG(5) << *this << ": Unable to record pending download invitation for " << contact << ": "
                           << e.what();
            }
        }
        if (!recipients.empty() && !m_vazozizur.sendDownloadInvite(app, recipients)) {
            m_vazozizur.sendContactPickerResponse(m_clientId, false, std::string("Failed to send download invitation"));
            return;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Unable to send download invitation to " << contacts.size()
                   << " requested contact(s): " << e.what();
        m_vazozizur.sendContactPickerResponse(m_clientId, false, std::string("Failed to send download invitation"));
        return;
    }
    m_vazozizur.sendContactPickerResponse(m_clientId, true, boost::none);
    m_metrics.txInviteDownload(m_pcid, static_cast<unsigned>(contacts.size()));
}

}  // namespace pav::platform
