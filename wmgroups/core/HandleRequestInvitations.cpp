// The UI's invitation and QR-code requests: inviting by PIN or e-mail, answering and removing
// received invitations, withdrawing sent ones, a group's QR code, joining by a scanned code and the
// state of the own personal code. The protocol behind them is the invitation manager's.
#include "wmgroups/core/HandleRequest.h"

#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/HandleRequestGuard.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/RequestManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/GroupInvitation.h"
#include "wmgroups/data/GroupInvitationSent.h"
#include "wmgroups/data/GroupQRCode.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/invite/InvitationManager.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::RequestManager";

// Decimal digits only; 0 for any other text. Values above 16 bits are kept whole so that the caller
// can refuse them instead of landing on another invitation.
std::uint64_t parseId(std::string const& text) {
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::stoull(text);
}

// The invitation id of the request, or none (logged) when it lies beyond the stored 16 bits.
boost::optional<std::uint16_t> readInvitationId(orv::json::parser::Object const& parameters,
                                                std::string const& request) {
    std::string const text = HandleRequest::requiredText(parameters, "invitationId");
    std::uint64_t const id = parseId(text);
    if (id > UINT16_MAX) {
        ORV_LOG(2) << st_tag << "::" << request << ": Bad invitationId: " << utils::escaped(text)
                   << ". Ignoring request...";
        return boost::none;
    }
    return std::uint16_t(id);
}

}  // namespace

bool HandleRequest::groupMemberInvite() {
    std::string const prefix = std::string(st_tag) + "::groupMemberInvite: ";
    std::string const groupUri = prv_uriField("groupUri");
    std::string const inviteeText = requiredText(m_parameters, "invitee");
    std::string const question = optionalText(m_parameters, "securityQuestion").value_or(std::string());
    std::string const answer = optionalText(m_parameters, "securityAnswer").value_or(std::string());
    std::string const autoAccept = optionalText(m_parameters, "autoAcceptHash").value_or(std::string());
    GroupManager& groups = m_core.getGroupManager();
    auto const group = groups.getGroupByUri(groupUri);
    if (!group) {
        ORV_LOG(2) << prefix << "Cannot get group";
        return false;
    }
    ORV_LOG(6) << prefix << "Received groupMemberInvite for invitee " << utils::escaped(inviteeText) << " in "
               << *group;
    if (!group->isAdmin() && !group->allowNonAdminToInvite()) {
        ORV_LOG(3) << prefix << "user not allowed to invite";
        return false;
    }
    utils::Uri invitee;
    try {
        invitee.parse(inviteeText);
    } catch (std::exception const&) {
        invitee = utils::Uri();
    }
    orv::pin::Pin pin;
    std::string address;
    if (invitee.getType() == utils::Uri::userPin) {
        pin = invitee.getPin();
    } else if (invitee.getType() == utils::Uri::userEmail) {
        std::string::size_type const slash = inviteeText.rfind('/');
        address = slash == std::string::npos ? inviteeText : inviteeText.substr(slash + 1);
    } else {
        ORV_LOG(2) << prefix << "Unsupported uri type in invitee for groupMemberInvite."
                   << " groupUri=" << groupUri << " invitee=" << utils::escaped(inviteeText);
        return false;
    }
    if (pin != orv::pin::Pin::m_zero) {
        if (groups.isMemberInGroup(group->id, pin, false)) {
            ORV_LOG(6) << prefix << "Invited device is already a member of this group.";
        } else if (groups.getNumberOfMembersRemaining(group->id) == 0) {
            ORV_LOG(2) << prefix << "Maximum number of members reached for " << *group << ". Cannot invite new member.";
            return false;
        }
    }
    invite::InvitationManager::Bytes secret;
    if (!autoAccept.empty()) {
        if (autoAccept.size() < invite::InvitationManager::st_personalCodeMinimum) {
            ORV_LOG(2) << prefix << "autoAcceptHash is not long enough.";
            return false;
        }
        std::string const part = autoAccept.substr(invite::InvitationManager::st_personalSecretOffset,
                                                   invite::InvitationManager::st_secretSize);
        secret.assign(part.begin(), part.end());
        data::GroupQRCodeScanned const reply(data::GroupQRCodeScanned::AttemptingToJoin, m_context.cookie);
        m_core.getResponseManager().sendMessage(
            data::GroupQRCodeScanned::name, ResponseManager::ObjectCustomJsonEmitter<data::GroupQRCodeScanned>(reply),
            "", "");
    }
    std::uint16_t const icon = group->getGroupIconIndex();
    std::uint64_t const now = m_manager.clock().milliseconds();
    invite::InvitationManager& invitations = m_core.getInvitationManager();
    std::unique_ptr<data::GroupInvitationSent> sent;
    if (pin == orv::pin::Pin::m_zero) {
        if (address.empty()) return false;
        std::string accountText;
        try {
            accountText = requiredText(m_parameters, "emailAccountId");
        } catch (orv::json::parser::exception const&) {
            ORV_LOG(2) << prefix << "bad emailAccountId";
            return false;
        }
        // Text that is no unsigned 32-bit number gives account 1.
        std::uint64_t const parsed = parseId(accountText);
        std::uint32_t const accountId =
            (parsed == 0 && accountText != "0") || parsed > UINT32_MAX ? 1 : std::uint32_t(parsed);
        std::string const message = optionalText(m_parameters, "localizedEmailInvitationMessage").value_or("");
        invitations.sendSelfPingDatum();
        sent = invitations.sendInvitation(address, accountId, *group, question, answer, icon, false, now, message);
    } else {
        invitations.sendSelfPingDatum();
        sent = invitations.sendInvitation(*group, pin, secret, question, answer, icon, false, now);
    }
    if (!sent) return false;
    data::GroupInvitationSent const* const begin = sent.get();
    ResponseManager::ObjectEmitter<data::GroupInvitationSent const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupInvitationSent::listType, protocol::ListMessage::listAdd,
                                                source, m_context.cookie, std::string(), m_context.from);
    return true;
}

bool HandleRequest::groupInvitationResponse() {
    std::string const prefix = std::string(st_tag) + "::groupInvitationResponse: ";
    boost::optional<std::uint16_t> const id = readInvitationId(m_parameters, "groupInvitationResponse");
    std::string const responseType = requiredText(m_parameters, "responseType");
    std::string const answer = optionalText(m_parameters, "securityResponse").value_or(std::string());
    if (!id) return false;
    invite::InvitationManager& invitations = m_core.getInvitationManager();
    if (responseType == "Accept") {
        // The manager reports failure by its result (it raises nothing).
        if (!invitations.acceptInvitation(*id, answer)) {
            ORV_LOG(2) << prefix << "Cannot accept group invitation";
            return false;
        }
        return true;
    }
    if (responseType == "DeclineSendResponse") {
        auto const row = m_core.getDatabaseManager().getGroupInvitationbyId(*id);
        if (!row || row->inviterPin == m_profile.m_pin) {
            ORV_LOG(2) << prefix << "Cannot find invitation id=" << *id;
            return false;
        }
        invitations.declineInvitation(*row);
        return true;
    }
    if (responseType == "DeclineDontSendResponse") {
        invitations.ignoreInvitation(*id);
        return true;
    }
    ORV_LOG(2) << prefix << "responseType is not recognised.";
    return false;
}

bool HandleRequest::groupInvitationRemove() {
    boost::optional<std::uint16_t> const id = readInvitationId(m_parameters, "groupInvitationRemove");
    if (!id) return false;
    if (!m_core.getInvitationManager().handleInvitationRemoveRequest(*id, m_context)) {
        ORV_LOG(2) << st_tag << "::groupInvitationRemove: "
                   << "Cannot remove invitation: " << *id;
        return false;
    }
    return true;
}

bool HandleRequest::groupInvitationSentRemove() {
    std::string const text = requiredText(m_parameters, "invitationId");
    std::uint64_t const id = parseId(text);
    if (id == 0 || id > UINT16_MAX) {
        ORV_LOG(2) << st_tag << "::groupInvitationSentRemove: "
                   << "Bad invitationId: " << utils::escaped(text) << ". Ignoring request...";
        return false;
    }
    return m_core.getInvitationManager().handleSentInvitationRemoveRequest(std::uint16_t(id), m_context);
}

bool HandleRequest::groupQRCodeGet() {
    std::string const uri = prv_uriField("groupUri");
    auto group = m_core.getGroupManager().getGroupByUri(uri);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_getGroupForInvite Cannot get group for uri=" << uri;
    } else if (!group->isAdmin() && !group->allowNonAdminToInvite()) {
        ORV_LOG(2) << st_tag << "::prv_getGroupForInvite: Cannot invite other members to this group.";
        group.reset();
    }
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_groupQRCodeCreate cannot get group";
        return false;
    }
    boost::optional<data::GroupQRCode> const code = m_core.getInvitationManager().createGroupQRCode(*group);
    if (!code) {
        ORV_LOG(2) << st_tag << "::prv_groupQRCodeCreate cannot create groupQRCode";
        return false;
    }
    if (!m_core.getResponseManager().sendMessage(data::GroupQRCode::name,
                                                 ResponseManager::ObjectCustomJsonEmitter<data::GroupQRCode>(*code),
                                                 m_context.cookie, m_context.from)) {
        ORV_LOG(2) << st_tag << "::prv_groupQRCodeCreate cannot send QRCode message";
        return false;
    }
    return true;
}

bool HandleRequest::groupQRCodeScannedRequestGroupAccess() {
    std::string const code = requiredText(m_parameters, "qrcode");
    if (!m_core.getInvitationManager().handleGroupQRCodeScanned(code, m_context)) {
        ORV_LOG(2) << st_tag << ":prv_groupQRCodeScannedRequestGroupAccess "
                   << "failed to handle GroupQRCodeScanned.";
        return false;
    }
    return true;
}

bool HandleRequest::groupPersonalQRCodeDisplayed() {
    bool const displayed = m_parameters.get("displayed").asScalar().asBool();
    invite::InvitationManager& invitations = m_core.getInvitationManager();
    invitations.setPersonalQRCodeDisplayed(displayed);
    if (displayed) invitations.setPersonalQRCode(requiredText(m_parameters, "qrcode"));
    return true;
}

// Marks received invitations read: the one named, or every unread one with the global marker.
bool HandleRequest::groupClearSplatInvitation() {
    NotificationManager& marks = m_core.getNotificationManager();
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const sendChanged = [this](data::GroupInvitationData const& row) {
        data::GroupInvitation const changed(row);
        data::GroupInvitation const* const begin = &changed;
        ResponseManager::ObjectEmitter<data::GroupInvitation const*> source(begin, begin + 1);
        m_core.getResponseManager().sendListMessage(data::GroupInvitation::listType, protocol::ListMessage::listChange,
                                                    source, m_context.cookie, std::string(), std::string());
    };
    if (boost::optional<std::string> const text = optionalText(m_parameters, "invitationId")) {
        std::uint64_t const id = parseId(*text);
        // Only a received invitation is marked; an id beyond the stored width names none.
        database::InvitationDatabase::Invitation row;
        if (id <= UINT16_MAX) row = database.getGroupInvitationbyId(std::uint16_t(id));
        if (!row || row->inviterPin == m_profile.m_pin || row->variantId) {
            ORV_LOG(2) << st_tag << ":groupClearSplatInvitation Failed to retrieve invitation";
            return false;
        }
        if (!marks.markInvitationRead(*row)) return false;
        sendChanged(*row);
        return true;
    }
    marks.removeGlobalSplat(database::GlobalNotificationKey::Invites);
    database::InvitationDatabase::Invitations rows;
    if (!database.getReceivedGroupInvitations(rows)) {
        ORV_LOG(2) << st_tag << "::groupClearSplatInvitation - failed to get received Group Invitations";
        return false;
    }
    for (auto const& row : rows) {
        if (!row->isUnread) continue;
        if (marks.markInvitationRead(*row)) sendChanged(*row);
    }
    return true;
}

bool HandleRequest::prv_listAllInvitations(std::string const& type, boost::optional<std::string> const& listId) {
    ResponseManager& responses = m_core.getResponseManager();
    bool loaded = false;
    if (type == data::GroupInvitation::listType) {
        std::vector<data::GroupInvitation> rows;
        loaded = guardedStep([&] { return data::GroupInvitation::loadAll(m_core.getDatabaseManager(), rows); });
        auto source = ResponseManager::emitter(rows);
        if (loaded)
            responses.sendListMessage(type, protocol::ListMessage::listAll, source, m_context.cookie, listId,
                                      m_context.from);
    } else if (type == data::GroupInvitationSent::listType) {
        std::vector<data::GroupInvitationSent> rows;
        loaded = guardedStep([&] { return data::GroupInvitationSent::loadAll(m_core.getDatabaseManager(), rows); });
        auto source = ResponseManager::emitter(rows);
        if (loaded)
            responses.sendListMessage(type, protocol::ListMessage::listAll, source, m_context.cookie, listId,
                                      m_context.from);
    } else {
        return false;
    }
    if (!loaded) ORV_LOG(2) << st_tag << ": listAll(" << type << ") handling error";
    return true;
}

}  // namespace tuq::core
