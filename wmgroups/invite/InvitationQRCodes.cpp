// Invitations without a PIN-addressed invitee: a group's QR code ("tuq:" and the base-45 form of the
// invitation), the variant rows that let one open invitation serve several joiners, the automatic
// acceptance while the own personal code is shown, and the implicit invitations of a restore.
#include "wmgroups/invite/InvitationManager.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"
#include "wmgroups/cmime/base45.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/data/GroupInvitation.h"
#include "wmgroups/data/GroupInvitationSent.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"
#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"
#include "wmgroups/utils/print.h"

namespace tuq::invite {

namespace {

char const st_tag[] = "TUQ::invite::InvitationManager";
// Written before the base-45 text; the check characters cover the digits alone.
std::string const st_qrPrefix = "tuq:";

}  // namespace

boost::optional<data::GroupQRCode> InvitationManager::createGroupQRCode(data::Group const& group) {
    ORV_LOG(5) << st_tag << "::createGroupQRCode: "
               << "(STAGE 1) group=" << utils::escaped(group.uniqueName);
    database::DatabaseManager& database = m_core.getDatabaseManager();
    Bytes serialised;
    Row row = prv_findSentQRCodeInvite(group.uri);
    if (row) {
        ORV_LOG(6) << st_tag << "::createGroupQRCode found an existing QRCode invite.";
        row->inviterName = m_profile.m_displayName;
        row->numTries = m_core.getGroupManager().getNumberOfMembersRemaining(group.id);
        if (row->numTries == 0) {
            ORV_LOG(3) << st_tag << "::createGroupQRCode no more open member positions for group: " << group.id;
            return boost::none;
        }
        if (!createOutgoingInvitationData(*row, serialised)) return boost::none;
        if (!database.updateGroupInvitation(*row)) {
            ORV_LOG(2) << st_tag
                       << "::createGroupQRCode failed to update invitation data with id=" << row->invitationId;
            prv_removeSentGroupInvitationAndInformUI(*row);
            return boost::none;
        }
    } else {
        ORV_LOG(6) << st_tag << "::createGroupQRCode failed to find existing QRCode invite, generating.";
        Bytes secret;
        if (!crypto::randomBytes(st_secretSize, secret) || secret.size() != st_secretSize) {
            ORV_LOG(2) << st_tag << "::createGroupQRCode Cannot generate random bytes";
            return boost::none;
        }
        row = prv_createInviteData(group, std::string(), std::string(), group.getGroupIconIndex(), false, utils::Uri(),
                                   m_clock.milliseconds(), boost::none, secret, serialised, false);
        if (!row) {
            ORV_LOG(2) << st_tag << "::createGroupQRCode failed to create invite data";
            return boost::none;
        }
    }
    std::string text = st_qrPrefix;
    cmime::encodeBase45(text, serialised);
    if (text.size() <= st_qrPrefix.size() + 2) {
        ORV_LOG(2) << st_tag << "::createGroupQRCode encoding in base45 failed";
        return boost::none;
    }
    ORV_LOG(6) << st_tag << "::createGroupQRCode Len=" << serialised.size() << "/" << text.size();
    return data::GroupQRCode(group.uri, text);
}

bool InvitationManager::handleGroupQRCodeScanned(std::string const& text, core::RequestContext const& context) {
    if (text.compare(0, st_qrPrefix.size(), st_qrPrefix) != 0) {
        ORV_LOG(2) << st_tag << "::handleGroupQRCodeScanned qrCode string does not have \"tuq:\" prefix.";
        return false;
    }
    Bytes bytes;
    if (!cmime::decodeBase45(bytes, text.substr(st_qrPrefix.size())) || bytes.empty()) {
        ORV_LOG(2) << st_tag << "::handleGroupQRCodeScanned qrCode was not decoded properly.";
        return false;
    }
    auto const answer = [&](std::uint32_t status) {
        data::GroupQRCodeScanned const reply(status, context.cookie);
        m_core.getResponseManager().sendMessage(
            data::GroupQRCodeScanned::name,
            core::ResponseManager::ObjectCustomJsonEmitter<data::GroupQRCodeScanned>(reply), "", context.from);
    };
    std::uint16_t const id = onInvitationReceived(bytes, false);
    if (id == 0) {
        ORV_LOG(3) << st_tag << "::handleGroupQRCodeScanned Invitation was not received correctly.";
        answer(data::GroupQRCodeScanned::AlreadyAMember);
        return false;
    }
    if (!acceptInvitation(id, std::string())) {
        ORV_LOG(2) << st_tag << ":handleGroupQRCodeScanned - "
                   << "Failed to accept group invitation";
        return false;
    }
    answer(data::GroupQRCodeScanned::AttemptingToJoin);
    return true;
}

bool InvitationManager::autoAcceptQRCodeInvite(data::GroupInvitationData const& row) {
    if (m_personalQRCode.size() < st_personalCodeMinimum) {
        ORV_LOG(3) << st_tag << "::autoAcceptQRCodeInvite qrCode is not long enough.";
        return false;
    }
    std::string const secret = m_personalQRCode.substr(st_personalSecretOffset, st_secretSize);
    if (std::string(row.sharedSecret.begin(), row.sharedSecret.end()) != secret) {
        ORV_LOG(3) << st_tag << "::autoAcceptQRCodeInvite qrCodes do not match.";
        return false;
    }
    if (acceptInvitation(row.invitationId, std::string())) {
        ORV_LOG(5) << st_tag << "::autoAcceptQRCodeInvite Successfully accepted Invite.";
        return true;
    }
    ORV_LOG(2) << st_tag << "::autoAcceptQRCodeInvite Failed to accept group invitation.";
    return false;
}

InvitationManager::Row InvitationManager::prv_findSentQRCodeInvite(std::string const& groupUri) {
    database::InvitationDatabase::Invitations rows;
    if (!m_core.getDatabaseManager().getSentInvitationRecords(rows, groupUri)) {
        ORV_LOG(2) << st_tag << "::prv_findSentQRCodeInvite - "
                   << "call to getSentGroupInvitations failed";
        return nullptr;
    }
    for (auto& row : rows)
        if (row && !row->timeToLive && !row->variantId && !row->isForRestore && row->groupUri == groupUri)
            return std::move(row);
    return nullptr;
}

InvitationManager::Row InvitationManager::prv_getGroupInvitationSent(std::uint16_t invitationId,
                                                                     orv::pin::Pin const& joiner, bool makeVariant) {
    Row row = prv_loadSent(invitationId);
    if (!row || row->variantId) {
        ORV_LOG(3) << st_tag << "::prv_getGroupInvitationSent no group found with invitation id " << invitationId;
        return nullptr;
    }
    utils::Uri const joinerUri(joiner.text());
    if (row->invitee.getType() == utils::Uri::userPin) {
        // An invitation to a PIN answers that PIN only.
        if (row->invitee.getPin() == joiner) return row;
        ORV_LOG(3) << st_tag << "::prv_getGroupInvitationSent invitation " << invitationId
                   << " is not for pin=" << joiner;
        return nullptr;
    }
    if (row->invitee.getText() == joinerUri.getText()) {
        ORV_LOG(5) << st_tag << "::prv_getGroupInvitationSent Unexpected match, Original QrCode or Email Invitation, "
                   << "invitationId=" << invitationId << ", remote pin=" << joiner;
        return row;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (Row variant = database.getGroupInvitationSentByParentId(invitationId, joinerUri.getText())) {
        ORV_LOG(6) << st_tag << "::prv_getGroupInvitationSent existing variant, invitationId=" << invitationId
                   << " variantId=" << variant->variantId << ", inviteeUri= " << joinerUri;
        return variant;
    }
    if (!makeVariant) {
        ORV_LOG(3) << st_tag
                   << "::prv_getGroupInvitationSent No GroupInvitation, matching invitationId=" << invitationId
                   << " and remote pin=" << joiner;
        return nullptr;
    }
    std::uint16_t variantId = 0;
    do variantId = database.generateInvitationId();
    while (variantId == 1);
    bool const qrCode = !row->timeToLive;
    row->variantId = variantId;
    row->invitee = joinerUri;
    if (qrCode) {
        row->timestamp = m_clock.milliseconds();
        row->timeToLive = st_timeToLive;
    }
    if (!database.addGroupInvitation(*row)) {
        ORV_LOG(2) << st_tag << "::prv_getGroupInvitationSent failed to persist variant, groupName="
                   << utils::escaped(row->groupName);
        return nullptr;
    }
    ORV_LOG(5) << st_tag
               << "::prv_getGroupInvitationSent persisted variant, groupName=" << utils::escaped(row->groupName)
               << " variantId=" << variantId;
    return row;
}

bool InvitationManager::createInvitationForRecovery(data::Group const& group, orv::pin::Pin const& joiner,
                                                    std::string& out) {
    ORV_LOG(5) << st_tag << "::createInvitationForRecovery (RECOVERY Step 5):"
               << " Received create invitation request with group displayName: " << utils::escaped(group.displayName)
               << " and server group id: " << group.getServerGroupId() << " and invitee pin=" << joiner;
    if (joiner == orv::pin::Pin(m_profile.m_pin)) {
        ORV_LOG(2) << st_tag << "::createInvitationForRecovery Error - Can't invite self.";
        return false;
    }
    Bytes secret;
    if (!crypto::randomBytes(st_secretSize, secret) || secret.size() != st_secretSize) {
        ORV_LOG(2) << st_tag << ":createInvitationForRecovery Cannot generate random bytes";
        return false;
    }
    std::shared_ptr<crypto::PublicPrivateKeyPair> speke = crypto::generateSpekeKeyPair(secret);
    if (!speke) return false;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint64_t const now = m_clock.milliseconds();
    data::GroupInvitationData row(group.uniqueName, group.description, m_profile.m_pin, database.generateInvitationId(),
                                  m_profile.m_displayName, group.uri, st_timeToLive, group.getGroupIconIndex(), secret,
                                  std::string(), false, utils::Uri(joiner.text()), now, false,
                                  data::InvitationStatus::New, false, false, false, st_numTries);
    if (!database.addGroupInvitation(row)) {
        ORV_LOG(2) << st_tag << "::createInvitationForRecovery Error - Failed to persist invitation data with id: "
                   << row.invitationId;
        return false;
    }
    row.localSpekeKeys = speke;
    row.localLegacySpekeKeys = speke;
    if (!database.updateGroupInvitation(row)) {
        ORV_LOG(2) << st_tag << "::createInvitationForRecovery Error - Failed to update invitation data with id: "
                   << row.invitationId;
        prv_removeSentGroupInvitationAndInformUI(row);
        return false;
    }
    Bytes serialised;
    if (!createOutgoingInvitationData(row, serialised)) return false;
    std::string encoded;
    if (!orv::string::base64::encode(encoded, std::string(serialised.begin(), serialised.end()))) return false;
    out = encoded;
    return true;
}

std::shared_ptr<data::GroupInvitation> InvitationManager::decodeImplicitInvitation(std::string const& text) {
    char const prefix[] = "::decodeImplicitInvitation:";
    if (text.empty()) {
        ORV_LOG(2) << st_tag << prefix << " Empty encoded invitation";
        return nullptr;
    }
    std::string decoded;
    if (!orv::string::base64::decode(decoded, text) || decoded.empty()) {
        ORV_LOG(2) << st_tag << prefix << " Cannot decode implicit invitation.";
        return nullptr;
    }
    utils::DataBuffer buffer(decoded);
    auto const message = msg::tuqk::IncomingGroupMessage::createInstance(buffer, true);
    if (!message) {
        ORV_LOG(2) << st_tag << prefix << " Cannot extract IncomingGroupMessage";
        return nullptr;
    }
    if (!message->invitation()) {
        ORV_LOG(2) << st_tag << prefix << " Cannot extract IncomingInvitationMessage";
        return nullptr;
    }
    std::uint64_t const now = m_clock.milliseconds();
    if (message->invitation()->expiry && *message->invitation()->expiry <= now) {
        ORV_LOG(2) << st_tag << prefix << " Implicit encoded invitation has expired - aborting";
        return nullptr;
    }
    auto invitation = data::GroupInvitation::fromMessage(*message, utils::Uri(m_profile.m_pin), now);
    invitation->invitation.isForRestore = true;
    invitation->invitation.isUnread = false;
    invitation->invitation.status = data::InvitationStatus::New;
    invitation->invitation.numTries = 0;
    return invitation;
}

}  // namespace tuq::invite
