// The password-authenticated key exchange of an invitation: both sides derive SPEKE key pairs from
// the secret (or the normalised answer), prove it with a key-confirmation digest in each direction
// (stages 3 to 5) and fall back once to the legacy form of the answer. A confirmed joiner gets the
// group; its keys and names reach the other members. Shared keys and digests are never logged and
// digests are compared in constant time.
#include "wmgroups/invite/InvitationManager.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/GroupInvitation.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/msg/PinNumber.h"
#include "wmgroups/msg/tuqk/IncomingGroupMessage.h"
#include "wmgroups/msg/tuqk/OutgoingInvitationMessages.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/sync/GroupSyncReceiver.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/print.h"
#include "wmgroups/utils/utf8.h"

#include <openssl/crypto.h>

namespace tuq::invite {

namespace {

char const st_tag[] = "TUQ::invite::InvitationManager";
namespace Names = database::GroupTableName;
namespace Subtype = qmt::MessageType::Subtype;
using Op = sync::RecordOperation;
using namespace msg::tuqk;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t st_inviterFlow = 2;
constexpr std::uint8_t st_joinerFlow = 3;

// U+00C0 to U+00FF: the folded code point, 0 for dropped; U+00DF is handled before.
constexpr std::uint16_t st_latinFold[64] = {
    'a',  'a', 'a', 'a', 'a', 'a', 0xE6, 'c', 'e',  'e', 'e', 'e', 'i', 'i', 'i',  'i',  // C0-CF
    0xF0, 'n', 'o', 'o', 'o', 'o', 'o',  0,   0xF8, 'u', 'u', 'u', 'u', 'y', 0xFE, 0,    // D0-DF
    'a',  'a', 'a', 'a', 'a', 'a', 0xE6, 'c', 'e',  'e', 'e', 'e', 'i', 'i', 'i',  'i',  // E0-EF
    0xF0, 'n', 'o', 'o', 'o', 'o', 'o',  0,   0xF8, 'u', 'u', 'u', 'u', 'y', 0xFE, 'y',  // F0-FF
};

bool sameDigest(Bytes const& a, Bytes const& b) {
    return a.size() == b.size() && !a.empty() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hex(Bytes const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t byte : bytes) {
        out += digits[byte >> 4];
        out += digits[byte & 0x0F];
    }
    return out;
}

}  // namespace

std::string InvitationManager::normaliseAnswer(std::string const& answer) {
    std::string out;
    std::size_t position = 0;
    while (position < answer.size()) {
        std::uint32_t point = 0;
        if (!utils::utf8::readCodePoint(answer, position, point)) continue;
        if ((point >= '0' && point <= '9') || (point >= 'a' && point <= 'z')) {
            out += char(point);
        } else if (point >= 'A' && point <= 'Z') {
            out += char(point - 'A' + 'a');
        } else if (point < 0xC0) {
            continue;
        } else if (point == 0xDF) {
            out += "ss";
        } else if (point <= 0xFF) {
            if (std::uint16_t const folded = st_latinFold[point - 0xC0]) utils::utf8::appendCodePoint(out, folded);
        } else if (point != 0x3000) {
            utils::utf8::appendCodePoint(out, point);
        }
    }
    return out;
}

std::string InvitationManager::normaliseAnswerLegacy(std::string const& answer) {
    std::string out;
    std::size_t position = 0;
    while (position < answer.size()) {
        std::uint32_t point = 0;
        bool const read = utils::utf8::readCodePoint(answer, position, point);
        bool const kept = read && ((point >= '0' && point <= '9') || (point >= 'a' && point <= 'z') ||
                                   (point >= 'A' && point <= 'Z'));
        out += kept ? char(point) : 'd';
    }
    return out;
}

bool InvitationManager::prv_calculateKeyConfirmation(data::GroupInvitationData const& row, orv::pin::Pin const& joiner,
                                                     Bytes const& sharedKey, Bytes const& inviterSpeke,
                                                     Bytes const& joinerSpeke, Bytes const& inviterVerifying,
                                                     Bytes const& joinerVerifying, Bytes const& inviterEncryption,
                                                     Bytes const& joinerEncryption, Bytes const& extra,
                                                     std::uint8_t flow, Bytes& digest) {
    utils::DataBuffer buffer;
    try {
        buffer.writeBytes(Bytes(row.groupName.begin(), row.groupName.end()), false);
        buffer.writeInt(msg::pinNumber(orv::pin::Pin(row.inviterPin)));
        buffer.writeShort(row.invitationId);
        buffer.writeInt(msg::pinNumber(joiner));
        for (Bytes const* key :
             {&inviterSpeke, &joinerSpeke, &inviterVerifying, &joinerVerifying, &inviterEncryption, &joinerEncryption})
            buffer.writeBytes(*key, false);
        if (!extra.empty()) buffer.writeBytes(extra, false);
        buffer.writeByte(flow);
    } catch (std::exception const& e) {
        ORV_LOG(2) << st_tag << "::prv_calculateKeyConfirmation: " << e.what();
        return false;
    }
    // The public inputs only: the shared key and the digest stay out of the log.
    ORV_LOG(7) << st_tag << "::prv_calculateKeyConfirmation: calculated confirmation key for:"
               << "\nGroup Name: " << utils::escaped(row.groupName) << "\nInviter pin=" << row.inviterPin
               << "\nInvitation Id: " << row.invitationId << "\nJoiner pin=" << joiner
               << "\nInviter Speke Public Key: " << hex(inviterSpeke)
               << "\nJoiner Speke Public Key: " << hex(joinerSpeke)
               << "\nInviter Verifying Public Key: " << hex(inviterVerifying)
               << "\nJoiner Verifying Public Key: " << hex(joinerVerifying)
               << "\nInviter Encryption Public Key: " << hex(inviterEncryption)
               << "\nJoiner Encryption Public Key: " << hex(joinerEncryption)
               << "\nFlow (2-Inviter, 3-Joiner): " << unsigned(flow);
    return crypto::computeHmac(sharedKey, buffer.data(), digest);
}

// ---- Stage 3, inviter ----

bool InvitationManager::prv_sendInviterKeyConfirmationMessage(data::GroupInvitationData& row) {
    auto const& keys = row.isLegacy ? row.localLegacySpekeKeys : row.localSpekeKeys;
    if (!keys) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage null keyPair: isLegacy=" << row.isLegacy
                   << " Invitee=" << row.invitee;
        return true;
    }
    Bytes shared;
    if (!crypto::computeSharedKey(keys->privateKey, row.remotePasswordPublicKey, shared)) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage cannot compute the shared key";
        return true;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const group = m_core.getGroupManager().getGroupByUri(row.groupUri);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage cannot load group " << row.groupUri;
        return true;
    }
    auto const own = database.getMemberKey(group->id, orv::pin::Pin(m_profile.m_pin));
    if (!own || own->verificationKey.empty() || own->encryptionKey.empty()) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage cannot read keys for inviter";
        return true;
    }
    std::string const invitee = row.invitee.getText();
    orv::pin::Pin joiner;
    try {
        joiner = orv::pin::Pin(invitee.substr(invitee.rfind('/') + 1));
    } catch (orv::pin::invalid_pin const&) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage invitee is no PIN: " << row.invitee;
        return true;
    }
    Bytes local;
    if (!prv_calculateKeyConfirmation(row, joiner, shared, keys->publicKey, row.remotePasswordPublicKey,
                                      own->verificationKey, row.remoteSigningPublicKey, own->encryptionKey,
                                      row.remoteEncryptionPublicKey, Bytes(), st_inviterFlow, local)) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage cannot calculate local confirmation key";
        return true;
    }
    if (!prv_calculateKeyConfirmation(row, joiner, shared, keys->publicKey, row.remotePasswordPublicKey,
                                      own->verificationKey, row.remoteSigningPublicKey, own->encryptionKey,
                                      row.remoteEncryptionPublicKey, Bytes(), st_joinerFlow,
                                      row.remoteKeyConfirmation)) {
        ORV_LOG(2) << st_tag << "::prv_sendInviterKeyConfirmationMessage cannot calculate remote confirmation key";
        return true;
    }
    if (!database.updateGroupInvitation(row)) {
        ORV_LOG(2) << st_tag
                   << "::prv_sendInviterKeyConfirmationMessage cannot update invitation data id=" << row.invitationId;
        prv_removeSentGroupInvitationAndInformUI(row);
        return false;
    }
    auto confirmation = std::make_unique<OutgoingInviterKeyConfirmationMessage>();
    confirmation->invitationId = row.invitationId;
    confirmation->spekePublicKey = keys->publicKey;
    confirmation->verifyingPublicKey = own->verificationKey;
    confirmation->encryptionPublicKey = own->encryptionKey;
    confirmation->keyConfirmation = local;
    confirmation->nonce = static_cast<std::uint64_t>(row.nonce);
    ORV_LOG(5) << st_tag << "::prv_sendInviterKeyConfirmationMessage (STAGE 3) to pin=" << joiner;
    return prv_send(joiner, row.groupName, std::move(confirmation));
}

// ---- Stage 4, joiner ----

bool InvitationManager::prv_processInviterKeyConfirmation(orv::pin::Pin const& sender,
                                                          IncomingGroupMessage const& message) {
    IncomingInviterKeyConfirmationMessage const& received = *message.inviterKeyConfirmation();
    ORV_LOG(5) << st_tag << "::prv_processInviterKeyConfirmation (STAGE 4) invID=" << received.invitationId
               << " from pin=" << sender;
    Row row = prv_loadReceived(received.invitationId);
    if (!row || orv::pin::Pin(row->inviterPin) != sender) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation no invitation found with id "
                   << received.invitationId << " from pin=" << sender;
        return false;
    }
    if (std::uint64_t(row->nonce) != received.nonce) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation nonce data doesn't match.";
        return false;
    }
    auto const& keys = row->isLegacy ? row->localLegacySpekeKeys : row->localSpekeKeys;
    if (!keys || !row->localVerifyingKeys || !row->localEncryptionKeys) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation the invitation was never accepted";
        return false;
    }
    Bytes shared;
    if (!crypto::computeSharedKey(keys->privateKey, received.spekePublicKey, shared)) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation cannot compute the shared key";
        return false;
    }
    orv::pin::Pin const own(m_profile.m_pin);
    Bytes local;
    Bytes expected;
    if (!prv_calculateKeyConfirmation(*row, own, shared, received.spekePublicKey, keys->publicKey,
                                      received.verifyingPublicKey, row->localVerifyingKeys->publicKey,
                                      received.encryptionPublicKey, row->localEncryptionKeys->publicKey, Bytes(),
                                      st_joinerFlow, local)) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation failed to calculate local confirmation key";
        return false;
    }
    if (!prv_calculateKeyConfirmation(*row, own, shared, received.spekePublicKey, keys->publicKey,
                                      received.verifyingPublicKey, row->localVerifyingKeys->publicKey,
                                      received.encryptionPublicKey, row->localEncryptionKeys->publicKey, Bytes(),
                                      st_inviterFlow, expected)) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation failed to calculate remote confirmation key";
        return false;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (!sameDigest(expected, received.keyConfirmation)) {
        if (!row->isLegacy) {
            ORV_LOG(5) << st_tag
                       << "::prv_processInviterKeyConfirmation confirmation mismatch - trying the legacy "
                          "form of the answer";
            row->isLegacy = true;
            if (!database.updateGroupInvitation(*row)) {
                ORV_LOG(2) << st_tag
                           << "::prv_processInviterKeyConfirmation is unable to update invitation on database.";
                return false;
            }
            acceptInvitation(row->invitationId, std::string());
            return true;
        }
        ORV_LOG(3) << st_tag << "::prv_processInviterKeyConfirmation confirmation mismatch - bad password";
        if (!prv_updateInviteStatus(*row, data::InvitationStatus::FailedToJoinBadPassword)) {
            ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation is unable to update invite status.";
            return false;
        }
        prv_sendInvitationChange(*row);
        return true;
    }
    prv_removeGroupInvitationAndInformUI(*row);
    if (database.getGroupInvitationbyId(row->invitationId))
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation is unable delete completed invitation.";
    auto confirmation = std::make_unique<OutgoingJoinerKeyConfirmationMessage>();
    confirmation->invitationId = row->invitationId;
    confirmation->keyConfirmation = local;
    prv_send(sender, row->groupName, std::move(confirmation), std::string(Subtype::TUQK_JOINER_KEY_CONF),
             row->groupName);

    core::GroupManager& groups = m_core.getGroupManager();
    auto const group = groups.updateGroupFromInvitation(*row);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation is unable to find a group to update.";
        return false;
    }
    database.setSelfJoinTimeForGroup(group->id);
    if (m_backup.groupJoined) m_backup.groupJoined(*group);
    groups.sendGroupListMessage(protocol::ListMessage::listChange, *group, core::RequestContext());
    data::Contact const self(m_profile.m_displayName, own, boost::none, boost::none, false);
    auto const member = groups.addGroupMember(*group, self, false);
    if (!member) {
        ORV_LOG(2) << st_tag << "::prv_processInviterKeyConfirmation unable add self to the group.";
    } else {
        groups.addResolutionOfSelf(*group, false);
        core::ResponseManager::ObjectEmitter<data::GroupMember const*> source(member.get(), member.get() + 1);
        m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listAdd, source,
                                                    "", group->uri, "");
        m_core.getNotificationManager().addGroupSplat(*group, false);
    }
    data::Contact const inviter(row->inviterName, sender, boost::none, boost::none, false);
    if (!groups.addGroupMemberKey(*group, inviter))
        ORV_LOG(2) << st_tag
                   << "::prv_processInviterKeyConfirmation failed to add group member with remote pin=" << sender;
    prv_updateMemberKeys(group->id, sender, false, utils::PinSet(), received.verifyingPublicKey,
                         received.encryptionPublicKey);
    m_core.getGroupSyncReceiver().announceNewMember(*group, data::GroupMember(sender), false, m_clock.milliseconds());
    ORV_LOG(5) << st_tag << "::prv_processInviterKeyConfirmation Waiting for inviter pin=" << sender
               << " to confirm delivery of our joiner key "
               << "confirmation for group " << utils::escaped(row->groupName);
    return true;
}

void InvitationManager::joinerKeyConfirmationDeliveryCallback(std::uint32_t, Text const& subtype,
                                                              boost::optional<utils::PinSet> const& pins,
                                                              Text const& extra) {
    if (!subtype || *subtype != Subtype::TUQK_JOINER_KEY_CONF || !pins || pins->empty() || !extra) return;
    auto const group = m_core.getGroupManager().getGroupByUniqueName(*extra);
    if (!group) {
        ORV_LOG(2) << st_tag
                   << "::joinerKeyConfirmationDeliveryCallback couldn't load group after sending joiner "
                      "key confirmation";
        return;
    }
    for (orv::pin::Pin const& pin : *pins) {
        ORV_LOG(5) << st_tag
                   << "::joinerKeyConfirmationDeliveryCallback Received delivery confirmation, sending group tables "
                      "to inviter pin="
                   << pin;
        m_core.getGroupSyncSender().sendGroupTables(*group, 0, 0, 3, pin, true, false);
    }
}

// ---- Stage 5, inviter ----

bool InvitationManager::prv_processJoinerKeyConfirmation(orv::pin::Pin const& sender,
                                                         IncomingGroupMessage const& message) {
    IncomingJoinerKeyConfirmationMessage const& received = *message.joinerKeyConfirmation();
    ORV_LOG(5) << st_tag << "::prv_processJoinerKeyConfirmation (STAGE 5) invID=" << received.invitationId
               << " from pin=" << sender;
    Row row = prv_getGroupInvitationSent(received.invitationId, sender, false);
    if (!row) {
        ORV_LOG(2) << st_tag << "::prv_processJoinerKeyConfirmation no group found with invitation id "
                   << received.invitationId;
        return false;
    }
    core::GroupManager& groups = m_core.getGroupManager();
    auto const group = groups.getGroupByUri(row->groupUri);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_processJoinerKeyConfirmation no group found with uri " << row->groupUri;
        return false;
    }
    prv_removeSentGroupInvitationAndInformUI(*row);
    if (!sameDigest(received.keyConfirmation, row->remoteKeyConfirmation)) {
        ORV_LOG(3) << st_tag << "::prv_processJoinerKeyConfirmation remote confirmation key does not match";
        return true;
    }
    ORV_LOG(5) << st_tag
               << "::prv_processJoinerKeyConfirmation about to insert remote member into database with remote pin="
               << sender;
    if (!groups.addGroupMemberKey(*group, data::Contact(std::string(), sender, boost::none, boost::none, false))) {
        ORV_LOG(2) << st_tag
                   << "::prv_processJoinerKeyConfirmation failed to add group member with remote pin=" << sender;
        return false;
    }
    utils::PinSet others;
    groups.getMemberPins(group->id, others, false);
    others.erase(sender);
    // A member coming back (a restore, a rejoin) is no news: her joining was told when she first came.
    bool const returning =
        bool(m_core.getDatabaseManager().getRecord(group->id, Names::InternalRestoreMember, sender.text()));
    bool const isAdmin = prv_restoreAdminRights(group->id, sender);
    // The joiner's keys are stored before the group goes out: its tables are encrypted to them.
    prv_updateMemberKeys(group->id, sender, true, others, row->remoteSigningPublicKey, row->remoteEncryptionPublicKey);
    m_core.getGroupSyncReceiver().announceNewMember(*group, data::GroupMember(sender, isAdmin), !returning,
                                                    m_clock.milliseconds());
    m_core.getGroupSyncSender().sendGroupTables(*group, 1, 2, 2, sender, true, true);
    prv_sendMemberDisplayInfo(group->id, sender, others);
    return true;
}

bool InvitationManager::prv_restoreAdminRights(std::uint32_t groupId, orv::pin::Pin const& pin) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    auto const indicator = database.getRecord(groupId, Names::InternalRestoreMember, pin.text());
    if (!indicator) return false;
    if (indicator->isNull()) {
        ORV_LOG(2) << st_tag << "::prv_restoreAdminRights - invalid record";
        return false;
    }
    sync::GroupSyncSender& sender = m_core.getGroupSyncSender();
    bool restored = false;
    if (indicator->m_string && (*indicator->m_string == "1" || *indicator->m_string == "true")) {
        ORV_LOG(5) << st_tag << "::prv_restoreAdminRights InternalRestoreMember - "
                   << " Restoring admin rights to member with pin=" << pin;
        database::Record admin(database::AdminTableRecordKey::AdminPrefix + pin.text(), std::string());
        restored = sender.processRecordForGroup(groupId, Names::Admin, admin, Op::Add, true);
        if (!restored)
            ORV_LOG(2) << st_tag << "::prv_restoreAdminRights "
                       << " Error - Unable to complete creation and propagation of record with admin"
                       << " rights for member pin=" << pin;
    }
    database::Record removal(pin.text());
    if (!sender.processRecordForGroup(groupId, Names::InternalRestoreMember, removal, Op::Delete, false))
        ORV_LOG(3) << st_tag << "::prv_restoreAdminRights "
                   << " Warning - Failed to delete admin indicator for user pin=" << pin
                   << " after successfully restoring"
                   << " admin rights to this user.";
    return restored;
}

bool InvitationManager::prv_updateMemberKeys(std::uint32_t groupId, orv::pin::Pin const& member, bool distribute,
                                             utils::PinSet const& pins, Bytes const& verifyingKey,
                                             Bytes const& encryptionKey) {
    ORV_LOG(6) << st_tag << "::prv_updateMemberKeys (" << distribute << ") pin=" << member;
    database::Record keys(member.text(), core::GroupManager::memberKeys(verifyingKey, encryptionKey));
    sync::GroupSyncSender& sender = m_core.getGroupSyncSender();
    if (!distribute || pins.empty())
        return sender.processRecord(groupId, Names::GroupMembers, keys, Op::AddOrUpdate, false, utils::PinSet());
    return sender.processRecord(groupId, Names::GroupMembers, keys, Op::AddOrUpdate, true, pins,
                                std::string(Subtype::TUQD_KEY_DISTRIBUTION),
                                std::to_string(groupId) + "|" + member.text());
}

void InvitationManager::keyDistributionCallback(std::uint32_t, Text const& subtype,
                                                boost::optional<utils::PinSet> const& pins, Text const& extra) {
    if (!subtype || *subtype != Subtype::TUQD_KEY_DISTRIBUTION || !pins || !extra) return;
    std::string::size_type const bar = extra->find('|');
    if (bar == std::string::npos) return;
    std::uint32_t groupId = 0;
    orv::pin::Pin joiner;
    try {
        groupId = std::uint32_t(std::stoul(extra->substr(0, bar)));
        joiner = orv::pin::Pin(extra->substr(bar + 1));
    } catch (std::exception const&) {
        ORV_LOG(2) << st_tag << "::keyDistributionCallback bad extra text";
        return;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    sync::GroupSyncSender::Names names;
    sync::GroupSyncSender::Records records;
    std::string delivered;
    for (orv::pin::Pin const& pin : *pins) {
        auto record = database.getRecord(groupId, Names::MemberInfo, pin.text() + "/N");
        if (!record) {
            ORV_LOG(3) << st_tag << "::keyDistributionCallback couldn't find name record for pin=" << pin;
            continue;
        }
        if (!record->m_string) {
            ORV_LOG(3) << st_tag << "::keyDistributionCallback with no name found for joiner PIN=" << joiner;
            continue;
        }
        delivered += (delivered.empty() ? "" : ",") + pin.text();
        names.push_back(Names::MemberInfo);
        records.push_back(std::move(record));
    }
    if (records.empty()) return;
    ORV_LOG(5) << st_tag << "::keyDistributionCallback Received delivery confirmation, sending member name(s) for pin=("
               << delivered << ") to joiner pin=" << joiner;
    m_core.getGroupSyncSender().processRecords(groupId, names, records, {}, Op::SendOnly, true, utils::PinSet{joiner});
}

void InvitationManager::prv_sendMemberDisplayInfo(std::uint32_t groupId, orv::pin::Pin const& joiner,
                                                  utils::PinSet const& members) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    sync::GroupSyncSender::Names names;
    sync::GroupSyncSender::Records records;
    for (orv::pin::Pin const& pin : members) {
        std::string const name = database.getContactNameFromPin(pin);
        if (name.empty()) {
            ORV_LOG(3) << st_tag << "::prv_sendMemberDisplayInfo with no name found for joiner PIN=" << joiner;
        } else {
            names.push_back(Names::MemberInfo);
            records.push_back(std::make_unique<database::Record>(pin.text() + "/T", name));
        }
        Bytes avatar;
        database.getAvatarByPin(pin, avatar);
        if (!avatar.empty()) {
            names.push_back(Names::MemberInfo);
            records.push_back(std::make_unique<database::Record>(pin.text() + "/A", avatar));
        }
    }
    if (records.empty()) return;
    m_core.getGroupSyncSender().processRecords(groupId, names, records, {}, Op::SendOnly, true, utils::PinSet{joiner});
}

}  // namespace tuq::invite
