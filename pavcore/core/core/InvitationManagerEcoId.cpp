// Invitations to an identity-service account: first one record for the account, then, once the
// identity service names the account's PINs, one invitation per PIN sharing the first one's keys.
#include "pavcore/core/core/InvitationManager.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/RemovedId.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::core {

namespace {

char const st_className[] = "pav::core::InvitationManager";
protocol::SendArgs const st_everyone;

}  // namespace

void InvitationManager::inviteByEcoId(std::string const& ecoId, std::string const& greeting, Question const& question,
                                      boost::optional<std::int64_t> const& categoryId, std::string const& nickname) {
    // Only lines of severity 6 show the account id itself.
    std::size_t const size = ecoId.size();
    try {
        if (data::Contact::existsByEcoId(m_database, ecoId)) {
            ORV_LOG(4) << st_className << ": Ignoring request to invite contact for WMID ecoId size=" << size
                       << "; contact already exists";
            return;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted at WMID ecoId size=" << size << ": "
                   << e.what();
        return;
    }
    std::string privateKey;
    std::string publicKey;
    if (!prv_deriveKeys(prv_secret(question), privateKey, publicKey)) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted at WMID ecoId size=" << size
                   << "; failed to generate crypto keys";
        return;
    }
    std::int64_t invitationId = 0;
    try {
        std::unique_ptr<data::User> found;
        try {
            data::User::Fields fields;
            fields.wmidEcoId = ecoId;
            found = std::make_unique<data::User>(m_database, fields, data::User::Match{false, false});
        } catch (data::not_found const&) {
            ORV_LOG(6) << st_className << ": No existing User for WMID ecoId=" << ecoId;
        }
        auto const cookie = static_cast<std::int32_t>(m_idGenerator.next());
        data::Invitation const invitation = data::Invitation::createOutboundWmidEcoId(
            m_database, ecoId, cookie, greeting, question ? question->first : "", publicKey, privateKey, categoryId,
            nickname);
        ORV_LOG(5) << st_className << ": Recorded new " << invitation;
        if (found && found->nickname() != invitation.user().nickname()) {
            data::User::Fields fields;
            fields.setNickname(invitation.user().nickname());
            found->apply(fields);
            sendListElement(m_ui, protocol::ListMessage::listChange, data::User::FieldsUpdate(*found), st_everyone);
        }
        if (invitation.user().created())
            sendListElement(m_ui, protocol::ListMessage::listAdd, invitation.user(), st_everyone);
        sendListElement(m_ui, protocol::ListMessage::listAdd, invitation, st_everyone);
        invitationId = invitation.id;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to create new Invite targeted at WMID ecoId size=" << size << ": "
                   << e.what();
        return;
    }
    m_requestEcoIdPins(
        [this, ecoId, invitationId](EcoIdPins const* pins) { prv_handleEcoIdPins(pins, ecoId, invitationId); }, ecoId);
}

void InvitationManager::prv_handleEcoIdPins(EcoIdPins const* pins, std::string const& ecoId,
                                            std::int64_t invitationId) {
    std::size_t const size = ecoId.size();
    std::unique_ptr<data::Invitation> first;
    try {
        first = std::make_unique<data::Invitation>(data::Invitation::loadById(m_database, invitationId));
    } catch (data::not_found const&) {
        ORV_LOG(6) << st_className << ": Ignoring response to request PINs for WMID ecoId=" << ecoId
                   << "; invitation id=" << invitationId << " has since been deleted";
        return;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle response to request PINs for WMID ecoId size=" << size
                   << "; failed to load invitation id=" << invitationId << " :" << e.what();
        return;
    }
    try {
        if (data::Contact::existsByEcoId(m_database, ecoId)) {
            ORV_LOG(4) << st_className << ": Aborting attempt to invite contact for WMID ecoId size=" << size
                       << "; contact already exists";
            prv_removeInvitation(*first);
            return;
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle response to request PINs for WMID ecoId size=" << size << ": "
                   << e.what();
        return;
    }
    if (!pins || pins->empty()) {
        ORV_LOG(4) << st_className << ": Attempt to request PINs for WMID ecoId size=" << size
                   << " failed or returned zero PINs; deleting invitation id=" << invitationId;
        prv_removeInvitation(*first);
        return;
    }
    if (orv::log::detail::enabled(5)) {
        orv::log::detail::SlogHelper record(5);
        record.stream() << st_className << ": Resolved WMID ecoId size=" << size << " to PIN(s): [";
        bool comma = false;
        for (orv::pin::Pin const& pin : *pins) {
            record.stream() << (comma ? ", " : "") << pin.text();
            comma = true;
        }
        record.stream() << "]; sending invitation to each PIN";
    }
    std::vector<data::Invitation> made;
    boost::optional<data::RemovedUri> removedUser;
    try {
        orv::db::Transaction transaction(m_database.m_database);
        for (orv::pin::Pin const& pin : *pins) {
            data::User::Fields fields;
            fields.pins.insert(pin);
            data::User const user(m_database, fields, data::User::Match{false, true});
            if (!first->localPublicKey || !first->localPrivateKey) {
                ORV_LOG(2) << st_className << ": Unable to handle response to request PINs for WMID ecoId size=" << size
                           << "; no crypto keys were generated with the initial invitation";
                return;
            }
            auto const cookie = static_cast<std::int32_t>(m_idGenerator.next());
            made.push_back(data::Invitation::createOutboundPinForUser(
                m_database, user.id(), pin, cookie, first->greeting, first->securityQuestion, *first->localPublicKey,
                *first->localPrivateKey, ecoId, first->categoryId));
        }
        if (!data::Invitation::remove(m_database, invitationId, removedUser)) {
            ORV_LOG(2) << st_className << ": Unable to handle response to request PINs for WMID ecoId size=" << size
                       << "; failed to delete initial invitation";
            return;
        }
        transaction.commit();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to handle response to request PINs for WMID ecoId size=" << size << ": "
                   << e.what();
        return;
    }
    if (removedUser) {
        data::CollateralChanges changes;
        changes.removedUsers.push_back(*removedUser);
        m_ui.sendCollateralChanges(changes);
    }
    data::RemovedId const removed(invitationId, false);
    m_ui.sendList(protocol::ListMessage::listRemove, data::Invitation::listType, &removed, &removed + 1, st_everyone);
    invitationRemoved(invitationId);
    m_ui.sendList(protocol::ListMessage::listAdd, data::Invitation::listType, made.begin(), made.end(), st_everyone);
    for (data::Invitation const& invitation : made) {
        m_sendCmime(invitation::CmimeInvitation(invitation.pin->text(), invitation.greeting,
                                                prv_buildInvitationData(invitation, false)));
    }
}

}  // namespace pav::core
