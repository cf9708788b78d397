// The invitation conversation: sending (stage 1), receiving and answering (stages 2 and 2b), the
// inviter's handling of joins and rejections (stage 3), the removals and the message dispatch. The
// answer, the secrets and the keys are never written to a log line.
#include "wmgroups/invite/InvitationManager.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "wmgroups/cmime/message.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/data/GroupInvitation.h"
#include "wmgroups/data/GroupInvitationSent.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/msg/Message.h"
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"
#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"
#include "wmgroups/proxy/MessageSender.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

namespace tuq::invite {

namespace {

char const st_tag[] = "TUQ::invite::InvitationManager";
namespace Names = database::GroupTableName;
namespace Subtype = qmt::MessageType::Subtype;
using Op = sync::RecordOperation;
using namespace msg::tuqk;

template <typename Record>
void sendList(core::Core& core, std::string const& type, protocol::ListMessage::type kind, Record const& record,
              std::string const& cookie = std::string()) {
    Record const* const begin = &record;
    core::ResponseManager::ObjectEmitter<Record const*> source(begin, begin + 1);
    if (!core.getResponseManager().sendListMessage(type, kind, source, cookie, boost::none, ""))
        ORV_LOG(2) << st_tag << ": Cannot send " << type << " message to UI";
}

}  // namespace

char const* const InvitationManager::st_subject = "Join my Wintermoss Group!";
std::string const InvitationManager::st_defaultBody =
    cmime::Separator +
    "Hi,\n\nI would like to invite you to join my group.\n\nIf you do not have Wintermoss Groups yet, you can "
    "download it from https://wintermoss.example/download and open this message again.\n\n";

InvitationManager::InvitationManager(core::Core& core, qmt::PersistedQMTConnection& connection, core::Profile& profile,
                                     metrics::Emitter* metrics, SendEmailFunction sendEmailFunction,
                                     orv::io::Clock clock)
    : m_profiler("InvitationManager", false, clock),
      m_core(core),
      m_connection(connection),
      m_profile(profile),
      m_metrics(metrics),
      m_sendEmailFunction(std::move(sendEmailFunction)),
      m_clock(std::move(clock)) {
    m_connection.addDeliveryListener(
        [this](std::uint32_t id, Text const& subtype, boost::optional<utils::PinSet> const& pins, Text const& extra) {
            joinerKeyConfirmationDeliveryCallback(id, subtype, pins, extra);
        },
        Subtype::TUQK_JOINER_KEY_CONF);
    m_profiler.report("ready");
}

void InvitationManager::listenToGroupTransport(qmt::PersistedQMTConnection& groupTransport) {
    groupTransport.addDeliveryListener(
        [this](std::uint32_t id, Text const& subtype, boost::optional<utils::PinSet> const& pins, Text const& extra) {
            joinDeliveryCallback(id, subtype, pins, extra);
        },
        Subtype::TUQD_REMOVAL);
    groupTransport.addDeliveryListener(
        [this](std::uint32_t id, Text const& subtype, boost::optional<utils::PinSet> const& pins, Text const& extra) {
            keyDistributionCallback(id, subtype, pins, extra);
        },
        Subtype::TUQD_KEY_DISTRIBUTION);
}

// ---- Stage 1 ----

std::unique_ptr<data::GroupInvitationSent> InvitationManager::sendInvitation(
    data::Group const& group, orv::pin::Pin const& invitee, Bytes const& qrSecret, std::string const& question,
    std::string const& answer, std::uint16_t icon, bool reinvite, std::uint64_t time) {
    ORV_LOG(5) << st_tag << "::sendInvitation (STAGE 1): pin=" << invitee
               << " group=" << utils::escaped(group.uniqueName) << " withQRSecret=" << !qrSecret.empty()
               << " question=" << utils::escaped(question) << " icon=" << icon << " reinvite=" << reinvite
               << " time=" << time;
    if (invitee == orv::pin::Pin(m_profile.m_pin)) {
        ORV_LOG(2) << st_tag << "::sendInvitation failed - can't invite self";
        return nullptr;
    }
    if (!qrSecret.empty() && !question.empty()) {
        ORV_LOG(2) << st_tag << "::sendInvitation failed - "
                   << "either QR secret or security question can be set; not both.";
        return nullptr;
    }
    Bytes serialised;
    Row row = prv_createInviteData(group, question, answer, icon, reinvite, utils::Uri(invitee.text()), time,
                                   st_timeToLive, qrSecret, serialised, true);
    if (!row) {
        ORV_LOG(2) << st_tag << "::sendInvitation failed - "
                   << "creating invite data failed.";
        return nullptr;
    }
    std::string payload;
    if (!cmime::buildMessage(invitee.text(), m_profile.m_pin, st_subject, st_defaultBody, serialised, payload)) {
        ORV_LOG(2) << st_tag << "::sendInvitation failed - cannot encode the invitation";
        return nullptr;
    }
    if (!m_core.getMessageSender().sendCmimeInvitation(utils::PinSet{invitee}, payload,
                                                       m_clock.milliseconds() + st_timeToLive))
        ORV_LOG(3) << st_tag << "::sendInvitation - the invitation to " << invitee << " was not handed on";
    if (m_metrics)
        m_metrics->emitInviteEvent(metrics::Emitter::TuqEvent::type(3), orv::pin::Pin(m_profile.m_pin), invitee.text(),
                                   group.displayName, group.description, st_defaultBody);
    return std::make_unique<data::GroupInvitationSent>(std::move(*row));
}

std::unique_ptr<data::GroupInvitationSent> InvitationManager::sendInvitation(
    std::string const& address, std::uint32_t accountId, data::Group const& group, std::string const& question,
    std::string const& answer, std::uint16_t icon, bool reinvite, std::uint64_t time,
    std::string const& personalMessage) {
    ORV_LOG(5) << st_tag << "::sendInvitation (STAGE 1): email=" << utils::escaped(address)
               << " group=" << utils::escaped(group.uniqueName) << " question=" << utils::escaped(question);
    if (!m_sendEmailFunction) {
        ORV_LOG(3) << st_tag << " No SendEmailFunction set";
        return nullptr;
    }
    Bytes serialised;
    Row row = prv_createInviteData(group, question, answer, icon, reinvite, utils::Uri(utils::Uri::userEmail, address),
                                   time, st_timeToLive, Bytes(), serialised, true);
    if (!row) {
        ORV_LOG(2) << st_tag << "::sendInvitation failed - "
                   << "creating invite data failed.";
        return nullptr;
    }
    OutgoingEmailInvitation email;
    email.accountId = accountId;
    email.address = address;
    email.subject = st_subject;
    email.text = personalMessage.empty() ? st_defaultBody : cmime::Separator + personalMessage;
    email.invitationId = row->invitationId;
    email.groupMessage = serialised;
    if (!m_sendEmailFunction(email)) ORV_LOG(3) << st_tag << "::sendInvitation - the e-mail was not sent";
    if (m_metrics)
        m_metrics->emitInviteEvent(metrics::Emitter::TuqEvent::type(3), orv::pin::Pin(m_profile.m_pin), address,
                                   group.displayName, group.description, email.text);
    return std::make_unique<data::GroupInvitationSent>(std::move(*row));
}

InvitationManager::Row InvitationManager::prv_createInviteData(
    data::Group const& group, std::string const& question, std::string const& answer, std::uint16_t icon, bool reinvite,
    utils::Uri const& invitee, std::uint64_t time, boost::optional<std::uint64_t> timeToLive, Bytes const& qrSecret,
    Bytes& serialised, bool withDescription) {
    Bytes secret;
    Bytes legacy;
    if (question.empty()) {
        if (!qrSecret.empty()) {
            secret = qrSecret;
        } else if (!crypto::randomBytes(st_secretSize, secret) || secret.size() != st_secretSize) {
            ORV_LOG(2) << st_tag << "::prv_createInviteData Cannot generate random bytes";
            return nullptr;
        }
        legacy = secret;
    } else if (answer.empty()) {
        ORV_LOG(2) << st_tag << "::prv_createInviteData Failed "
                   << "Question is not empty but answer is empty !";
        return nullptr;
    } else {
        std::string const normal = normaliseAnswer(answer);
        std::string const old = normaliseAnswerLegacy(answer);
        secret.assign(normal.begin(), normal.end());
        legacy.assign(old.begin(), old.end());
    }
    std::shared_ptr<crypto::PublicPrivateKeyPair> speke = crypto::generateSpekeKeyPair(secret);
    std::shared_ptr<crypto::PublicPrivateKeyPair> legacySpeke = crypto::generateSpekeKeyPair(legacy);
    if (!speke || !legacySpeke) {
        ORV_LOG(2) << st_tag << "::prv_createInviteData - cannot derive the key pairs";
        return nullptr;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint16_t const id = database.generateInvitationId();
    auto row = std::make_unique<data::GroupInvitationData>(
        group.uniqueName, withDescription ? group.description : std::string(), m_profile.m_pin, id,
        m_profile.m_displayName, group.uri, timeToLive, icon, question.empty() ? secret : Bytes(), question, reinvite,
        invitee, time, false, data::InvitationStatus::New, false, false, false, st_numTries);
    if (!qrSecret.empty()) {
        std::uint32_t const places = m_core.getGroupManager().getNumberOfMembersRemaining(group.id);
        if (places == 0) {
            ORV_LOG(2) << st_tag << "::prv_createInviteData - "
                       << "no more open member positions for group: " << group.id;
            return nullptr;
        }
        row->numTries = places;
    }
    row->localSpekeKeys = speke;
    row->localLegacySpekeKeys = legacySpeke;
    if (!database.addGroupInvitation(*row)) {
        ORV_LOG(2) << st_tag << "::prv_createInviteData - failed to persist invitation data with id " << id;
        return nullptr;
    }
    if (!createOutgoingInvitationData(*row, serialised)) return nullptr;
    return row;
}

bool InvitationManager::createOutgoingInvitationData(data::GroupInvitationData const& row, Bytes& out) {
    ORV_LOG(6) << st_tag << "::createOutgoingInvitationData (STAGE 1) " << row;
    try {
        orv::pin::Pin const inviter(row.inviterPin);
        auto invitation = std::make_unique<OutgoingInvitationMessage>(inviter);
        invitation->groupDescription = row.groupDescription;
        invitation->inviterName = row.inviterName;
        if (row.sharedSecretHint.empty()) invitation->sharedSecret = row.sharedSecret;
        invitation->sharedSecretHint = row.sharedSecretHint;
        invitation->invitationId = row.invitationId;
        if (row.timeToLive) invitation->expiry = *row.timeToLive + row.timestamp;
        invitation->setIconIndex(row.groupIconIndex);
        invitation->reinvite = row.reinvite;
        OutgoingGroupMessage message(row.groupName);
        message.add(std::move(invitation));
        utils::DataBuffer buffer;
        message.serialize(buffer);
        out = buffer.data();
        return true;
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_tag << "::createOutgoingInvitationData() "
                   << "- error serializing data: " << e.what();
        return false;
    }
}

void InvitationManager::sendSelfPingDatum() {
    ORV_LOG(6) << st_tag << "::sendSelfPingDatum: sending";
    m_connection.sendMessage(orv::pin::Pin(m_profile.m_pin), OutgoingSelfPingMessage(), true, boost::none, boost::none,
                             boost::none);
}

// ---- Stage 2 ----

void InvitationManager::receiveEmailMessage(IncomingEmailInvitation const& invitation) {
    ORV_LOG(5) << st_tag << "::receiveEmailMessage from " << utils::escaped(invitation.address);
    onInvitationReceived(invitation.data, true);
}

std::uint16_t InvitationManager::onInvitationReceived(Bytes const& bytes, bool notify) {
    utils::DataBuffer buffer(bytes);
    std::shared_ptr<IncomingGroupMessage> const message = IncomingGroupMessage::createInstance(buffer, true);
    if (!message || !message->invitation()) {
        ORV_LOG(2) << st_tag << ":onInvitationReceived - failure processing group invitation";
        return 0;
    }
    ORV_LOG(5) << st_tag
               << ":onInvitationReceived (STAGE 2) - invitation to group: " << utils::escaped(message->groupName);
    core::GroupManager& groups = m_core.getGroupManager();
    if (auto const existing = groups.getGroupByUniqueName(message->groupName)) {
        if (existing->availability != 0) {
            ORV_LOG(5) << st_tag << ":onInvitationReceived - You are already a member of the group "
                       << utils::escaped(message->groupName) << " with availability " << existing->availability
                       << ".  Cleaning up the group and processing the invitation.";
            groups.deleteGroup(*existing, false);
        } else {
            ORV_LOG(5) << st_tag << ":onInvitationReceived - You are already a member of the group "
                       << utils::escaped(message->groupName) << " with availability " << existing->availability
                       << ".  Not processing invitation.";
            return 0;
        }
    }
    if (!prv_removeExistingInviteOfSameName(message->groupName)) {
        ORV_LOG(2) << st_tag << ":onInvitationReceived - Existing invite could not be removed.";
        return 0;
    }
    std::uint64_t const now = m_clock.milliseconds();
    IncomingInvitationMessage const& received = *message->invitation();
    if (received.expiry && *received.expiry <= now) {
        ORV_LOG(3) << st_tag << "::onInvitationReceived:"
                   << " Received invitation has expired - aborting";
        return 0;
    }
    std::shared_ptr<data::GroupInvitation> const invitation =
        data::GroupInvitation::fromMessage(*message, utils::Uri::makeGroupContact(m_profile.m_pin), now);
    if (!invitation || invitation->invitation.invitationId == 0 ||
        !m_core.getDatabaseManager().addGroupInvitation(invitation->invitation)) {
        ORV_LOG(2) << st_tag << ":onInvitationReceived Failed to persist invitation with id " << received.invitationId
                   << " for group " << utils::escaped(message->groupName);
        return 0;
    }
    data::GroupInvitationData const& row = invitation->invitation;
    if (m_personalQRCodeDisplayed) {
        ORV_LOG(5) << st_tag
                   << ":onInvitationReceived - Personal PAV QRCode is displayed on the screen, attempting to "
                      "auto-accept";
        if (autoAcceptQRCodeInvite(row)) return 0;
    }
    if (notify) {
        core::NotificationManager& notifications = m_core.getNotificationManager();
        std::int32_t const count = notifications.getGlobalSplatCount(database::GlobalNotificationKey::Invites);
        notifications.notifyInvitationReceived(row.invitationId,
                                               row.inviterName.empty() ? row.inviterPin : row.inviterName, count + 1);
    }
    sendList(m_core, data::GroupInvitation::listType, protocol::ListMessage::listAdd, *invitation);
    return row.invitationId;
}

bool InvitationManager::prv_removeExistingInviteOfSameName(std::string const& groupName) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (auto const restore = database.getGroupRestoreFromUniqueName(groupName)) {
        ORV_LOG(5) << st_tag << "::prv_removeExistingInviteOfSameName received manual invite for "
                   << utils::escaped(groupName) << ", aborting "
                   << "automatic restore";
        bool const removed = m_backup.deleteGroupRestore ? m_backup.deleteGroupRestore(restore->restoreStatusId, true)
                                                         : database.deleteGroupRestore(restore->restoreStatusId);
        if (!removed) {
            ORV_LOG(2) << st_tag << "::prv_removeExistingInviteOfSameName unable to remove restore for group: "
                       << utils::escaped(groupName);
            return false;
        }
    }
    Row earlier = database.getGroupInvitationByGroupName(groupName, false);
    if (earlier && earlier->inviterPin != m_profile.m_pin) {
        ORV_LOG(5) << st_tag
                   << "::prv_removeExistingInviteOfSameName replacing existing invitation with group unique name "
                   << utils::escaped(groupName);
        sendList(m_core, data::GroupInvitation::listType, protocol::ListMessage::listRemove,
                 data::GroupInvitation(*earlier));
        if (!database.removeGroupInvitation(earlier->variantId ? earlier->variantId : earlier->invitationId)) {
            ORV_LOG(2) << st_tag
                       << "::prv_removeExistingInviteOfSameName unable to remove earlier invitation to group: "
                       << utils::escaped(groupName);
            return false;
        }
    }
    return true;
}

// ---- Stage 2b ----

bool InvitationManager::acceptInvitation(std::uint16_t invitationId, std::string const& answer) {
    // The answer is never logged.
    ORV_LOG(5) << st_tag << "::acceptInvitation "
               << "(STAGE 2b) invID=" << invitationId << " withAnswer=" << !answer.empty();
    core::GroupManager& groups = m_core.getGroupManager();
    if (groups.isMaxGroupsReached()) {
        ORV_LOG(2) << st_tag << "::acceptInvitation Too many groups. Cannot accept invitation for group.";
        return false;
    }
    Row row = prv_loadReceived(invitationId);
    if (!row) {
        ORV_LOG(2) << st_tag << "::acceptInvitation no invitation found with id=" << invitationId;
        return false;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (row->isUnread) {
        m_core.getNotificationManager().markInvitationRead(*row);
        m_core.getNotificationManager().decrementGlobalSplatCount(database::GlobalNotificationKey::Invites, 1);
    }
    if (!row->localSpekeKeys) {
        Bytes secret;
        Bytes legacy;
        if (row->sharedSecretHint.empty()) {
            row->status = data::InvitationStatus::InvitationAcceptedWaitingForConfirmation;
            secret = row->sharedSecret;
            legacy = secret;
        } else {
            row->status = data::InvitationStatus::InvitationAcceptedWaitingForPasswordVerification;
            std::string const normal = normaliseAnswer(answer);
            std::string const old = normaliseAnswerLegacy(answer);
            secret.assign(normal.begin(), normal.end());
            legacy.assign(old.begin(), old.end());
        }
        row->localSpekeKeys = crypto::generateSpekeKeyPair(secret);
        row->localLegacySpekeKeys = crypto::generateSpekeKeyPair(legacy);
        row->localVerifyingKeys = crypto::generateKeyPair();
        row->localEncryptionKeys = crypto::generateKeyPair();
        if (!row->localSpekeKeys || !row->localLegacySpekeKeys || !row->localVerifyingKeys ||
            !row->localEncryptionKeys) {
            ORV_LOG(2) << st_tag << "::acceptInvitation failed to generate keys for invitation id: " << invitationId;
            return false;
        }
    }
    auto join = std::make_unique<OutgoingJoinMessage>();
    join->inviterPin = row->inviterPin;
    join->invitationId = row->invitationId;
    join->spekePublicKey = (row->isLegacy ? row->localLegacySpekeKeys : row->localSpekeKeys)->publicKey;
    join->flag = 1;
    join->verifyingPublicKey = row->localVerifyingKeys->publicKey;
    join->encryptionPublicKey = row->localEncryptionKeys->publicKey;
    row->nonce = static_cast<std::int64_t>(join->nonce);
    if (row->groupUri.empty()) {
        try {
            auto const placeholder = groups.createDummyGroupFromInvitation(*row);
            row->groupUri = placeholder->uri;
        } catch (utils::group_error const& e) {
            ORV_LOG(2) << st_tag << "::acceptInvitation cannot create the group of invitation id=" << invitationId
                       << ": " << e.what();
            return false;
        }
    }
    if (!database.updateGroupInvitation(*row)) {
        ORV_LOG(2) << st_tag << "::acceptInvitation failed to update invitation data with id=" << invitationId;
        prv_removeGroupInvitationAndInformUI(*row);
        return false;
    }
    ORV_LOG(5) << st_tag << "::acceptInvitation sending JOIN message";
    prv_send(orv::pin::Pin(row->inviterPin), row->groupName, std::move(join));
    prv_sendInvitationChange(*row);
    return true;
}

void InvitationManager::declineInvitation(data::GroupInvitationData const& row) {
    ORV_LOG(5) << st_tag << "::declineInvitation (STAGE 2b) invID=" << row.invitationId;
    prv_deleteIncompleteGroup(row);
    prv_send(orv::pin::Pin(row.inviterPin), row.groupName,
             std::make_unique<OutgoingInvitationRejectionMessage>(Declined, row.invitationId));
    prv_removeGroupInvitationAndInformUI(row);
}

void InvitationManager::ignoreInvitation(std::uint16_t invitationId) {
    ORV_LOG(5) << st_tag << "::ignoreInvitation (STAGE 2b) invID=" << invitationId;
    Row row = prv_loadReceived(invitationId);
    if (!row) {
        ORV_LOG(2) << st_tag << "::ignoreInvitation no invitation found with id=" << invitationId;
        return;
    }
    prv_deleteIncompleteGroup(*row);
    prv_removeGroupInvitationAndInformUI(*row);
}

bool InvitationManager::handleInvitationRemoveRequest(std::uint16_t invitationId, core::RequestContext const&) {
    Row row = prv_loadReceived(invitationId);
    if (!row) {
        ORV_LOG(2) << st_tag << "::handleInvitationRemoveRequest - Invite doesn't exist";
        return false;
    }
    prv_deleteIncompleteGroup(*row);
    prv_removeGroupInvitationAndInformUI(*row);
    if (m_core.getDatabaseManager().getGroupInvitationbyId(invitationId)) {
        ORV_LOG(2) << st_tag << "::handleInvitationRemoveRequest - Invite could not be removed";
        return false;
    }
    return true;
}

bool InvitationManager::handleSentInvitationRemoveRequest(std::uint16_t invitationId, core::RequestContext const&) {
    Row row = prv_loadSent(invitationId);
    if (!row) {
        ORV_LOG(2) << st_tag << "::handleSentInvitationRemoveRequest - Invite doesn't exist";
        return false;
    }
    prv_removeSentGroupInvitationAndInformUI(*row);
    return !m_core.getDatabaseManager().getGroupInvitationbyId(invitationId);
}

// ---- Received key and invitation messages ----

void InvitationManager::onMessageReceived(msg::MessageContext const& context) {
    utils::DataBuffer& buffer = context.buffer;
    if (buffer.data().size() <= buffer.getPosition()) {
        ORV_LOG(3) << st_tag << "::onMessageReceived - empty message";
        return;
    }
    if (buffer.peekByte() == tag::SelfPing) {
        ORV_LOG(6) << st_tag << "::onMessageReceived - received SelfPing";
        return;
    }
    orv::pin::Pin sender;
    try {
        sender = orv::pin::Pin(context.sender);
    } catch (orv::pin::invalid_pin const&) {
        ORV_LOG(2) << st_tag << "::onMessageReceived - sender is no PIN";
        return;
    }
    std::shared_ptr<IncomingGroupMessage> const message = IncomingGroupMessage::createInstance(buffer, false);
    if (!message) {
        ORV_LOG(2) << st_tag << "::onMessageReceived - failure processing group message";
        return;
    }
    bool handled = false;
    if (message->join())
        handled = prv_processJoin(sender, *message);
    else if (message->rejection())
        handled = prv_processInvitationRejection(sender, *message);
    else if (message->inviterKeyConfirmation())
        handled = prv_processInviterKeyConfirmation(sender, *message);
    else if (message->joinerKeyConfirmation())
        handled = prv_processJoinerKeyConfirmation(sender, *message);
    if (!handled) ORV_LOG(3) << st_tag << "::onMessageReceived - cannot process incoming message";
}

void InvitationManager::sendNackDatum(std::string const& groupName, orv::pin::Pin const& pin) {
    ORV_LOG(5) << st_tag << "::sendNackDatum: to pin=" << pin << " group=" << utils::escaped(groupName);
    prv_send(pin, groupName, std::make_unique<OutgoingInvitationRejectionMessage>(NoGroup, boost::none));
}

void InvitationManager::onDeliveryNotificationReceived(utils::PinSet const&, bool) {
    ORV_LOG(6) << st_tag << "::onDeliveryNotificationReceived";
}

void InvitationManager::updateGroupMemberQuestionable(std::string const& groupName, orv::pin::Pin const& pin,
                                                      bool questionable) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const group = database.getGroup(groupName);
    if (!group || !database.isMemberInGroup(group->id, pin, false)) return;
    if (database.isGroupMemberQuestionable(group->id, pin) == questionable) return;
    database.setGroupMemberQuestionable(group->id, pin, questionable);
    std::vector<data::GroupMember> members;
    if (!database.listGroupMembers(group->id, members)) return;
    auto source = core::ResponseManager::emitter(members);
    m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listChange, source,
                                                "", group->uri, "");
}

// ---- Stage 3 ----

bool InvitationManager::prv_processJoin(orv::pin::Pin const& sender, IncomingGroupMessage const& message) {
    IncomingJoinMessage const& join = *message.join();
    ORV_LOG(5) << st_tag << "::prv_processJoin (STAGE 3) from pin=" << sender << " invID=" << join.invitationId;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    Row row = prv_getGroupInvitationSent(join.invitationId, sender, true);
    if (!row) {
        // No invitation of that id is open for this PIN: the join is dropped.
        ORV_LOG(3) << st_tag << "::prv_processJoin no pending invitation " << join.invitationId << " for pin=" << sender
                   << " - dropped";
        return true;
    }
    if (row->numTries == 0) {
        ORV_LOG(3) << st_tag << "::prv_processJoin bad password retries exceeded - deleting invitation "
                   << row->invitationId;
        prv_removeSentGroupInvitationAndInformUI(*row);
        return true;
    }
    --row->numTries;
    if (!database.updateGroupInvitationNumberOfTries(*row)) {
        ORV_LOG(2) << st_tag << "::prv_processJoin unable to update GroupInvitationSent numTries";
        return false;
    }
    bool const expired = row->timeToLive && row->timestamp + *row->timeToLive < std::uint64_t(m_clock.milliseconds());
    if (expired) {
        ORV_LOG(3) << st_tag << "::prv_processJoin invitation has expired - deleting invitation " << row->invitationId;
        prv_removeSentGroupInvitationAndInformUI(*row);
        prv_send(sender, message.groupName,
                 std::make_unique<OutgoingInvitationRejectionMessage>(NoInvitation, join.invitationId));
        ORV_LOG(3) << st_tag << "::prv_processJoin couldn't load invitation, invitation expired=" << expired;
        return true;
    }
    core::GroupManager& groups = m_core.getGroupManager();
    auto const group = groups.getGroupByUniqueName(row->groupName);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_processJoin couldn't find group " << utils::escaped(row->groupName);
        return false;
    }
    std::uint32_t const places = groups.getNumberOfMembersRemaining(group->id);
    bool const isMember = bool(database.getMemberKey(group->id, sender));
    if (isMember)
        ORV_LOG(5) << st_tag << "::prv_processJoin member record found - existing member was manually reinvited";
    bool const indicator = bool(database.getRecord(group->id, Names::InternalRestoreMember, sender.text()));
    if (indicator)
        ORV_LOG(5) << st_tag << "::prv_processJoin member indicator record found - existing member is restoring";
    if (places == 0 && !isMember && !indicator) {
        ORV_LOG(3) << st_tag << "::prv_processJoin group is full";
        prv_send(sender, message.groupName,
                 std::make_unique<OutgoingInvitationRejectionMessage>(MembershipExceeded, join.invitationId));
        prv_removeSentGroupInvitationAndInformUI(*row);
        return true;
    }
    row->remotePasswordPublicKey = join.spekePublicKey;
    row->remoteEncryptionPublicKey = join.encryptionPublicKey;
    row->remoteSigningPublicKey = join.verifyingPublicKey;
    row->nonce = static_cast<std::int64_t>(join.nonce);
    row->isLegacy = !join.flag;
    if (!database.updateGroupInvitation(*row)) {
        ORV_LOG(2) << st_tag << "::prv_processJoin failed to update invitation data with id " << row->invitationId;
        prv_removeSentGroupInvitationAndInformUI(*row);
        return false;
    }
    if (!isMember) return prv_sendInviterKeyConfirmationMessage(*row);
    prv_removeRejoiningMember(*row, *group, sender, indicator);
    return true;
}

void InvitationManager::prv_removeRejoiningMember(data::GroupInvitationData const& row, data::Group const& group,
                                                  orv::pin::Pin const& joiner, bool indicatorFound) {
    ORV_LOG(5) << st_tag << "::prv_processJoin joiner is already a member. Remove them from the group and on "
               << "delivery confirmation continue the invitation flow";
    if (indicatorFound)
        ORV_LOG(3) << st_tag << "::prv_processJoin member and indicator records were both "
                   << "found - invalid state for rejoining member, removing member from group " << group.id;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    sync::GroupSyncSender& sender = m_core.getGroupSyncSender();
    bool const wasAdmin =
        bool(database.getRecord(group.id, Names::Admin, database::AdminTableRecordKey::AdminPrefix + joiner.text()));
    database::Record indicator(joiner.text(), std::string(wasAdmin ? "1" : "0"));
    if (!sender.processRecordForGroup(group.id, Names::InternalRestoreMember, indicator, Op::Add, false))
        ORV_LOG(2) << st_tag << "::prv_processJoin Unable to persist member indicator for rejoining member. "
                   << "Won't be able to restore admin rights";
    utils::PinSet members;
    if (!m_core.getGroupManager().getMemberPins(group.id, members, false)) {
        ORV_LOG(2) << st_tag << "::prv_processJoin couldn't load member pins to send member removal message before "
                   << "allowing invitee to rejoin";
        return;
    }
    auto const stored = database.getRecord(group.id, Names::GroupMembers, joiner.text());
    database::Record removal(joiner.text());
    if (stored) removal = *stored;
    removal.clearValue();
    removal.time = 0;
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>(removal));
    std::string const extra = std::to_string(row.variantId ? row.variantId : row.invitationId);
    if (!sender.processRecords(group.id, {Names::GroupMembers}, records, {}, Op::Delete, true, members,
                               std::string(Subtype::TUQD_REMOVAL), extra))
        ORV_LOG(2) << st_tag << "::prv_processJoin couldn't process removal message before "
                   << "allowing invitee to rejoin";
    data::GroupMember removed(joiner);
    removed.noLongerMember = true;
    core::ResponseManager::ObjectEmitter<data::GroupMember const*> source(&removed, &removed + 1);
    m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listRemove, source,
                                                "", group.uri, "");
}

void InvitationManager::joinDeliveryCallback(std::uint32_t, Text const& subtype,
                                             boost::optional<utils::PinSet> const& pins, Text const& extra) {
    if (!subtype || *subtype != Subtype::TUQD_REMOVAL || !extra || !pins) return;
    if (extra->find('|') != std::string::npos || extra->empty() ||
        extra->find_first_not_of("0123456789") != std::string::npos || extra->size() > 5)
        return;
    unsigned long const id = std::stoul(*extra);
    if (id == 0 || id > UINT16_MAX) return;
    Row row = prv_loadSent(std::uint16_t(id));
    if (!row) {
        ORV_LOG(3) << st_tag << "::joinDeliveryCallback no sent invitation with id " << id;
        return;
    }
    orv::pin::Pin const invitee = row->invitee.getPin();
    for (orv::pin::Pin const& pin : *pins)
        if (pin == invitee) prv_sendInviterKeyConfirmationMessage(*row);
}

bool InvitationManager::prv_processInvitationRejection(orv::pin::Pin const& sender,
                                                       IncomingGroupMessage const& message) {
    IncomingInvitationRejectionMessage const& rejection = *message.rejection();
    ORV_LOG(5) << st_tag << "::prv_processInvitationRejection (STAGE 3) from pin=" << sender
               << " reason=" << unsigned(rejection.reason);
    if (rejection.reason == NoGroup && !rejection.invitationId) {
        updateGroupMemberQuestionable(message.groupName, sender, true);
        ORV_LOG(5) << st_tag << "::prv_processInvitationRejection received Nack Datum NoGroup, returning.";
        return true;
    }
    if (!rejection.invitationId) {
        ORV_LOG(2) << st_tag << "::prv_processInvitationRejection No invitation id";
        return false;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (rejection.reason == Declined) {
        Row row = prv_getGroupInvitationSent(*rejection.invitationId, sender, false);
        if (!row) {
            ORV_LOG(3) << st_tag << "::prv_processInvitationRejection no pending invitation " << *rejection.invitationId
                       << " for pin=" << sender << " - dropped";
            return true;
        }
        row->isRejected = true;
        if (!database.updateGroupInvitation(*row)) {
            ORV_LOG(2) << st_tag << "::prv_processInvitationRejection couldn't update rejected invite "
                       << row->invitationId;
            return false;
        }
        sendList(m_core, data::GroupInvitationSent::listType, protocol::ListMessage::listChange,
                 data::GroupInvitationSent(*row));
        return true;
    }
    Row row = prv_loadReceived(*rejection.invitationId);
    if (!row || orv::pin::Pin(row->inviterPin) != sender) {
        ORV_LOG(3) << st_tag << "::prv_processInvitationRejection no group invitation with id "
                   << *rejection.invitationId << " from pin=" << sender;
        return true;
    }
    if (row->isForRestore && m_backup.invitationFailed) m_backup.invitationFailed(row->groupName, rejection.reason);
    std::int32_t status;
    if (rejection.reason == NoGroup || rejection.reason == NoInvitation)
        status = data::InvitationStatus::FailedToJoinNoInvitation;
    else if (rejection.reason == MembershipExceeded)
        status = data::InvitationStatus::FailedToJoinTooManyMembers;
    else
        return true;
    if (!prv_updateInviteStatus(*row, status)) {
        ORV_LOG(2) << st_tag << "::prv_processInvitationRejection couldn't update MembershipExceeded invite "
                   << row->invitationId;
        return false;
    }
    prv_sendInvitationChange(*row);
    prv_deleteIncompleteGroup(*row);
    return true;
}

// ---- Rows, sends and the UI ----

InvitationManager::Row InvitationManager::prv_loadReceived(std::uint16_t invitationId) {
    Row row = m_core.getDatabaseManager().getGroupInvitationbyId(invitationId);
    if (row && (row->inviterPin == m_profile.m_pin || row->variantId)) return nullptr;
    return row;
}

InvitationManager::Row InvitationManager::prv_loadSent(std::uint16_t invitationId) {
    Row row = m_core.getDatabaseManager().getGroupSentInvitationbyId(invitationId);
    if (row && row->inviterPin != m_profile.m_pin) return nullptr;
    return row;
}

bool InvitationManager::prv_send(orv::pin::Pin const& to, std::string const& groupName,
                                 std::unique_ptr<OutgoingInnerInvitationMessage> inner, Text const& subtype,
                                 Text const& extra) {
    OutgoingGroupMessage message(groupName);
    message.add(std::move(inner));
    auto const result = m_connection.sendMessage(to, message, false, boost::none, subtype, extra);
    if (result == orv::qmt::RateLimiter::SendResult::PermanentFailure) {
        ORV_LOG(2) << st_tag << "::prv_send cannot send to pin=" << to;
        return false;
    }
    return true;
}

void InvitationManager::prv_removeGroupInvitationAndInformUI(data::GroupInvitationData const& row) {
    ORV_LOG(5) << st_tag << "::prv_removeGroupInvitationAndInformUI removing invite #" << row.invitationId;
    sendList(m_core, data::GroupInvitation::listType, protocol::ListMessage::listRemove, data::GroupInvitation(row));
    m_core.getNotificationManager().removeInvitationNotification(row.invitationId);
    m_core.getDatabaseManager().removeGroupInvitation(row.variantId ? row.variantId : row.invitationId);
}

void InvitationManager::prv_removeSentGroupInvitationAndInformUI(data::GroupInvitationData const& row) {
    ORV_LOG(5) << st_tag << "::prv_removeSentGroupInvitationAndInformUI removing invite #"
               << (row.variantId ? row.variantId : row.invitationId);
    if (row.timeToLive && !row.isForRestore)
        sendList(m_core, data::GroupInvitationSent::listType, protocol::ListMessage::listRemove,
                 data::GroupInvitationSent(row));
    m_core.getDatabaseManager().removeGroupInvitation(row.variantId ? row.variantId : row.invitationId);
}

bool InvitationManager::prv_updateInviteStatus(data::GroupInvitationData& row, std::int32_t status) {
    row.status = status;
    if (m_core.getDatabaseManager().updateGroupInvitation(row)) return true;
    ORV_LOG(2) << st_tag << "::prv_updateInviteStatus - couldn't update invite in database.";
    return false;
}

void InvitationManager::prv_sendInvitationChange(data::GroupInvitationData const& row) {
    sendList(m_core, data::GroupInvitation::listType, protocol::ListMessage::listChange, data::GroupInvitation(row));
}

void InvitationManager::prv_deleteIncompleteGroup(data::GroupInvitationData const& row) {
    if (row.groupUri.empty()) return;
    core::GroupManager& groups = m_core.getGroupManager();
    auto const group = groups.getGroupByUri(row.groupUri);
    // Only a placeholder is removed: a group that became available belongs to a finished join.
    if (!group || group->availability == 0) return;
    if (groups.deleteGroup(*group, false))
        ORV_LOG(5) << st_tag << "::prv_deleteIncompleteGroup - Deletion successful";
    else
        ORV_LOG(2) << st_tag << "::prv_deleteIncompleteGroup - Could not delete incomplete group associated "
                   << "with invitation " << row.invitationId;
}

}  // namespace tuq::invite
