#include "wmgroups/database/InvitationDatabase.h"

#include "runtime/db/CachedStatement.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"
#include "wmgroups/utils/random.h"

namespace tuq::database {

namespace {

char const st_tag[] = "TUQ::database::InvitationDatabase";
char const st_columns[] =
    "GroupUri, GroupName, GroupDescription, InviterPin, InvitationId, InviterName, SharedSecret, SharedSecretHint, "
    "TimeToLive, GroupIconIndex, Reinvite, RemoteSigningPublicKey, RemoteEncryptionPublicKey, RemoteKeyConfirmation, "
    "RemotePasswordPublicKey, Nonce, Invitee, Timestamp, LocalSpekeKeys, LocalLegacySpekeKeys, LocalEncryptionKeys, "
    "LocalVerifyingKeys, IsUnread, Status, IsRejected, IsForRestore, IsLegacy, NumTries";

using orv::db::CachedStatement;
using orv::db::Executor;
using Bytes = std::vector<std::uint8_t>;

std::string selectWhere(std::string const& condition) {
    return std::string("select ") + st_columns + " from GroupInvitations where " + condition;
}

// An empty array is an empty blob, not NULL.
void bindBytes(Executor& executor, char const* name, Bytes const& bytes) {
    static std::uint8_t const none = 0;
    executor.bindBlob(name, bytes.empty() ? &none : bytes.data(), bytes.size());
}

std::string readBlob(Executor& executor) { return executor.getOptionalBlob().value_or(std::string()); }

// An absent key pair is an empty blob.
void bindKeyPair(Executor& executor, char const* name, data::GroupInvitationData::KeyPair const& keys) {
    utils::DataBuffer buffer;
    if (keys) keys->serialize(buffer);
    bindBytes(executor, name, buffer.data());
}

Bytes toBytes(std::string const& blob) { return Bytes(blob.begin(), blob.end()); }

data::GroupInvitationData::KeyPair readKeyPair(std::string const& blob) {
    if (blob.empty()) return nullptr;
    utils::DataBuffer buffer(blob);
    std::unique_ptr<crypto::PublicPrivateKeyPair> keys = crypto::PublicPrivateKeyPair::createInstance(buffer);
    if (!keys) throw utils::serialization_error("Cannot read the stored key pair");
    return keys;
}

// The row's InvitationId and IsForRestore: a variant is stored under its own id with the parent's.
std::uint16_t storedId(data::GroupInvitationData const& invitation) {
    return invitation.variantId ? invitation.variantId : invitation.invitationId;
}

void bindRow(Executor& executor, data::GroupInvitationData const& invitation, bool withId) {
    executor.bindString("@groupUri", invitation.groupUri)
        .bindString("@groupName", invitation.groupName)
        .bindString("@groupDescription", invitation.groupDescription)
        .bindString("@inviterPin", invitation.inviterPin)
        .bindString("@inviterName", invitation.inviterName)
        .bindString("@sharedSecretHint", invitation.sharedSecretHint)
        .bindUInt("@groupIconIndex", invitation.groupIconIndex, "uint16")
        .bindBool("@reinvite", invitation.reinvite)
        .bindInt64("@nonce", invitation.nonce)
        .bindString("@invitee", invitation.invitee.getText())
        .bindUInt64("@timestamp", invitation.timestamp)
        .bindBool("@isUnread", invitation.isUnread)
        .bindInt("@status", invitation.status)
        .bindBool("@isRejected", invitation.isRejected)
        .bindBool("@isLegacy", invitation.isLegacy)
        .bindUInt("@numTries", invitation.numTries);
    if (withId) executor.bindUInt("@invitationId", storedId(invitation), "uint16");
    if (invitation.variantId)
        executor.bindUInt("@isForRestore", invitation.invitationId, "uint16");
    else
        executor.bindBool("@isForRestore", invitation.isForRestore);
    if (invitation.timeToLive)
        executor.bindUInt64("@timeToLive", *invitation.timeToLive);
    else
        executor.bindNull("@timeToLive");
    bindBytes(executor, "@sharedSecret", invitation.sharedSecret);
    bindBytes(executor, "@remoteSigningPublicKey", invitation.remoteSigningPublicKey);
    bindBytes(executor, "@remoteEncryptionPublicKey", invitation.remoteEncryptionPublicKey);
    bindBytes(executor, "@remoteKeyConfirmation", invitation.remoteKeyConfirmation);
    bindBytes(executor, "@passwordPubKey", invitation.remotePasswordPublicKey);
    bindKeyPair(executor, "@localSpekeKeys", invitation.localSpekeKeys);
    bindKeyPair(executor, "@localLegacySpekeKeys", invitation.localLegacySpekeKeys);
    bindKeyPair(executor, "@localEncryptionKeys", invitation.localEncryptionKeys);
    bindKeyPair(executor, "@localVerifyingKeys", invitation.localVerifyingKeys);
}

}  // namespace

InvitationDatabase::InvitationDatabase(std::string ownPin, orv::db::Database& database, orv::io::Clock const& clock,
                                       Random random)
    : m_ownPin(std::move(ownPin)),
      m_database(database),
      m_clock(clock),
      m_random(random ? std::move(random) : Random(&utils::randomUint32)) {}

void InvitationDatabase::addGroupInvitation(data::GroupInvitationData const& invitation) {
    CachedStatement statement(
        m_database,
        std::string("insert into GroupInvitations (") + st_columns +
            ") values (@groupUri, @groupName, @groupDescription, @inviterPin, @invitationId, @inviterName, "
            "@sharedSecret, @sharedSecretHint, @timeToLive, @groupIconIndex, @reinvite, @remoteSigningPublicKey, "
            "@remoteEncryptionPublicKey, @remoteKeyConfirmation, @passwordPubKey, @nonce, @invitee, @timestamp, "
            "@localSpekeKeys, @localLegacySpekeKeys, @localEncryptionKeys, @localVerifyingKeys, @isUnread, @status, "
            "@isRejected, @isForRestore, @isLegacy, @numTries);");
    Executor executor(statement);
    bindRow(executor, invitation, true);
    ORV_LOG(7) << st_tag << " invId=" << invitation.invitationId;
    executor.run();
}

void InvitationDatabase::updateGroupInvitation(data::GroupInvitationData const& invitation) {
    if (!getGroupByInvitationId(invitation.invitationId)) throw orv::db::db_error("Cannot find invitation");
    CachedStatement statement(
        m_database,
        "Update GroupInvitations Set GroupUri=@groupUri, GroupName=@groupName, GroupDescription=@groupDescription, "
        "InviterPin=@inviterPin, InviterName=@inviterName, SharedSecret=@sharedSecret, "
        "SharedSecretHint=@sharedSecretHint, TimeToLive=@timeToLive, GroupIconIndex=@groupIconIndex, "
        "Reinvite=@reinvite, Invitee=@invitee, Timestamp=@timestamp, RemoteSigningPublicKey=@remoteSigningPublicKey, "
        "RemoteEncryptionPublicKey=@remoteEncryptionPublicKey, RemoteKeyConfirmation=@remoteKeyConfirmation, "
        "RemotePasswordPublicKey=@passwordPubKey, Nonce=@nonce, LocalSpekeKeys=@localSpekeKeys, "
        "LocalLegacySpekeKeys=@localLegacySpekeKeys, LocalEncryptionKeys=@localEncryptionKeys, "
        "LocalVerifyingKeys=@localVerifyingKeys, IsUnread=@isUnread, Status=@status, IsRejected=@isRejected, "
        "IsForRestore=@isForRestore, IsLegacy=@isLegacy, NumTries = @numTries where InvitationId=@invitationId");
    Executor executor(statement);
    bindRow(executor, invitation, true);
    if (invitation.variantId)
        ORV_LOG(7) << st_tag << " invId=" << invitation.variantId << " originalInvId=" << invitation.invitationId;
    else
        ORV_LOG(7) << st_tag << " invId=" << invitation.invitationId;
    executor.run();
}

void InvitationDatabase::updateGroupInvitationNumberOfTries(data::GroupInvitationData const& invitation) {
    CachedStatement statement(m_database,
                              "Update GroupInvitations Set NumTries = @numTries where InvitationId=@invitationId;");
    Executor executor(statement);
    executor.bindUInt("@numTries", invitation.numTries).bindUInt("@invitationId", storedId(invitation), "uint16");
    ORV_LOG(7) << st_tag << " invId=" << storedId(invitation);
    executor.run();
}

void InvitationDatabase::deleteGroupInvitation(std::uint16_t invitationId) {
    ORV_LOG(6) << st_tag << "::deleteGroupInvitation invId=" << invitationId;
    CachedStatement statement(m_database, "delete from GroupInvitations where InvitationId=@invitationId;");
    Executor executor(statement);
    executor.bindUInt("@invitationId", invitationId, "uint16");
    executor.run();
}

void InvitationDatabase::deleteGroupInvitations(std::string const& groupUri) {
    CachedStatement statement(m_database,
                              "delete from GroupInvitations where (GroupUri=@groupUri and InviterPin=@inviterPin);");
    Executor executor(statement);
    executor.bindString("@groupUri", groupUri).bindString("@inviterPin", m_ownPin);
    executor.run();
}

void InvitationDatabase::deleteExpiredInvitations(std::uint64_t now) {
    CachedStatement statement(m_database,
                              "delete from GroupInvitations where (TimeToLive not NULL) and (TimeToLive + "
                              "Timestamp < @currentTime);");
    Executor executor(statement);
    executor.bindUInt64("@currentTime", now);
    executor.run();
}

bool InvitationDatabase::hasUnreadInvitations(boost::optional<std::string> const& groupUri) {
    CachedStatement statement(m_database,
                              std::string("select InvitationId from GroupInvitations where (IsUnread != 0)") +
                                  (groupUri ? " and (GroupUri = @groupUri);" : ";"));
    Executor executor(statement);
    if (groupUri) executor.bindString("@groupUri", *groupUri);
    return executor.nextRow();
}

InvitationDatabase::Invitation InvitationDatabase::getGroupByInvitationId(std::uint16_t invitationId) {
    CachedStatement statement(m_database, selectWhere("(InvitationId = @invitationId);"));
    Executor executor(statement);
    executor.bindUInt("@invitationId", invitationId, "uint16");
    ORV_LOG(7) << st_tag << ": Reading group invitation with id:" << invitationId;
    if (!executor.nextRow()) {
        ORV_LOG(7) << st_tag << ": getGroupByInvitationId: no group invitation found with id:" << invitationId;
        return nullptr;
    }
    return prv_readGroupInvitation(executor);
}

// A variant row holds its parent's id in IsForRestore: only 1 marks a restore invitation.
InvitationDatabase::Invitation InvitationDatabase::getGroupInvitationByGroupName(std::string const& groupName,
                                                                                 bool restoreOnly) {
    CachedStatement statement(m_database, selectWhere(restoreOnly ? "(GroupName = @groupName) and (IsForRestore = 1);"
                                                                  : "(GroupName = @groupName);"));
    Executor executor(statement);
    executor.bindString("@groupName", groupName);
    ORV_LOG(7) << st_tag << "::getGroupInvitationByGroupName:"
               << " Reading group invitation with group unique name: " << utils::escaped(groupName);
    if (!executor.nextRow()) {
        ORV_LOG(7) << st_tag << "::getGroupInvitationByGroupName:"
                   << " No group invitation found with group unique name: " << utils::escaped(groupName);
        return nullptr;
    }
    ORV_LOG(7) << st_tag << "::getGroupInvitationByGroupName:"
               << " Found GroupInvitation for group: " << utils::escaped(groupName);
    return prv_readGroupInvitation(executor);
}

InvitationDatabase::Invitation InvitationDatabase::getGroupInvitationSentByParentId(std::uint16_t parentId,
                                                                                    std::string const& invitee) {
    CachedStatement statement(m_database, selectWhere("(isForRestore = @originalId) and (Invitee=@invitee);"));
    Executor executor(statement);
    executor.bindUInt("@originalId", parentId, "uint16").bindString("@invitee", invitee);
    ORV_LOG(7) << st_tag << ": Retrieving Variant group invitation with original invitationId:" << parentId
               << ", inviteeUri:" << utils::escaped(invitee);
    if (!executor.nextRow()) {
        ORV_LOG(7) << st_tag << ": getGroupByInvitationId: no group invitation found with id:" << parentId;
        return nullptr;
    }
    return prv_readGroupInvitation(executor);
}

void InvitationDatabase::getReceivedGroupInvitations(Invitations& out) {
    prv_list("getReceivedGroupInvitations", selectWhere("(InviterPin <> @inviterPin);"), out, boost::none);
}

void InvitationDatabase::getSentGroupInvitations(Invitations& out, boost::optional<std::string> const& groupUri) {
    prv_list("getSentGroupInvitations",
             selectWhere(groupUri ? "(InviterPin=@inviterPin and GroupUri=@groupUri);" : "(InviterPin=@inviterPin);"),
             out, groupUri);
}

void InvitationDatabase::prv_list(char const* operation, std::string const& sql, Invitations& out,
                                  boost::optional<std::string> const& groupUri) {
    bool const received = std::string(operation) == "getReceivedGroupInvitations";
    std::string const prefix = std::string("::") + operation + (received ? " " : ": ");
    std::uint64_t const now = m_clock.milliseconds();
    bool anyExpired = false;
    std::size_t count = 0;
    {
        CachedStatement statement(m_database, sql);
        Executor executor(statement);
        executor.bindString("@inviterPin", m_ownPin);
        if (groupUri) executor.bindString("@groupUri", *groupUri);
        while (executor.nextRow()) {
            Invitation invitation = prv_readGroupInvitation(executor);
            if (invitation->timeToLive && invitation->timestamp + *invitation->timeToLive < now) {
                ORV_LOG(7) << st_tag << "::" << operation << " GroupInvitation (Expired): " << *invitation;
                anyExpired = true;
                continue;
            }
            ORV_LOG(7) << st_tag << "::" << operation << " GroupInvitation (Not Expired): " << *invitation;
            out.push_back(std::move(invitation));
            ++count;
        }
    }
    if (anyExpired) {
        ORV_LOG(7) << st_tag << "::" << operation << ": Cleaning up expired invitations.";
        deleteExpiredInvitations(now);
    }
    ORV_LOG(6) << st_tag << prefix << "Read " << count << " non-expired invitations ";
}

std::uint16_t InvitationDatabase::generateInvitationId() {
    for (;;) {
        auto const id = static_cast<std::uint16_t>(m_random() & 0xFFFFu);
        if (id > 1 && !getGroupByInvitationId(id)) return id;
    }
}

InvitationDatabase::Invitation InvitationDatabase::prv_readGroupInvitation(Executor& executor) {
    std::string groupUri = executor.getString();
    std::string groupName = executor.getString();
    std::string groupDescription = executor.getString();
    std::string const inviterPin = executor.getPin().text();
    std::uint16_t const rowId = executor.getUInt16();
    std::string inviterName = executor.getString();
    Bytes sharedSecret = toBytes(readBlob(executor));
    std::string sharedSecretHint = executor.getString();
    boost::optional<std::uint64_t> const timeToLive = executor.getOptionalUInt64();
    std::uint16_t const groupIconIndex = executor.getUInt16();
    bool const reinvite = executor.getBool();
    Bytes remoteSigning = toBytes(readBlob(executor));
    Bytes remoteEncryption = toBytes(readBlob(executor));
    Bytes remoteConfirmation = toBytes(readBlob(executor));
    Bytes remotePassword = toBytes(readBlob(executor));
    std::int64_t const nonce = executor.getOptionalInt64().value_or(0);
    std::string const inviteeText = executor.getString();
    std::uint64_t const timestamp = executor.getUInt64();
    std::string const spekeBlob = readBlob(executor);
    std::string const legacyBlob = readBlob(executor);
    std::string const encryptionBlob = readBlob(executor);
    std::string const verifyingBlob = readBlob(executor);
    bool const isUnread = executor.getOptionalBool().value_or(false);
    std::int32_t const status = executor.getOptionalInt().value_or(0);
    bool const isRejected = executor.getOptionalBool().value_or(false);
    std::uint32_t const forRestore = executor.getOptionalUInt().value_or(0);
    bool const isLegacy = executor.getOptionalBool().value_or(false);
    std::uint32_t const numTries = executor.getOptionalUInt().value_or(0);

    utils::Uri invitee;
    if (!inviteeText.empty()) invitee.parse(inviteeText);
    bool const variant = forRestore > 1;
    auto invitation = std::make_unique<data::GroupInvitationData>(
        std::move(groupName), std::move(groupDescription), inviterPin,
        variant ? static_cast<std::uint16_t>(forRestore) : rowId, std::move(inviterName), std::move(groupUri),
        timeToLive, groupIconIndex, std::move(sharedSecret), std::move(sharedSecretHint), reinvite, invitee, timestamp,
        isUnread, status, isRejected, !variant && forRestore == 1, isLegacy, numTries);
    invitation->nonce = nonce;
    invitation->remoteSigningPublicKey = std::move(remoteSigning);
    invitation->remoteEncryptionPublicKey = std::move(remoteEncryption);
    invitation->remoteKeyConfirmation = std::move(remoteConfirmation);
    invitation->remotePasswordPublicKey = std::move(remotePassword);
    invitation->localSpekeKeys = readKeyPair(spekeBlob);
    invitation->localLegacySpekeKeys = readKeyPair(legacyBlob);
    invitation->localEncryptionKeys = readKeyPair(encryptionBlob);
    invitation->localVerifyingKeys = readKeyPair(verifyingBlob);
    if (variant) invitation->variantId = rowId;
    return invitation;
}

}  // namespace tuq::database
