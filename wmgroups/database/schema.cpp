#include "wmgroups/database/schema.h"

namespace tuq::database::schema {

namespace {

char const st_version1[] =
    "pragma user_version = 1;\n"
    "pragma foreign_keys = 1;\n"
    "create table Settings (Key integer primary key not null, Value text not null);\n"
    "create table GlobalNotifications (Key text primary key not null, Value integer);\n"
    "create table Groups (Id integer primary key autoincrement not null, UniqueName text not null, "
    "DisplayName text not null, Description text not null, Availability integer);\n"
    "create table TUQTableIndex (GroupId integer not null, TableId integer not null, Name text not null, "
    "primary key(GroupId, TableId));\n"
    "create table TUQRecords (GroupId integer not null, TableId integer not null, Time integer not null, "
    "TimeReceived integer not null, Deleted integer, PinAuthor text not null, PinCreator text not null, "
    "Key text not null, Value blob, primary key(GroupId, TableId, Key));\n"
    "create table GroupInvitations (GroupUri text, GroupName text not null, GroupDescription text not null, "
    "InviterPin text not null, InvitationId integer not null, InviterName text not null, SharedSecret blob, "
    "SharedSecretHint text not null, TimeToLive unsigned integer, GroupIconIndex integer not null, "
    "Reinvite integer not null, RemoteSigningPublicKey blob, RemoteEncryptionPublicKey blob, "
    "RemoteKeyConfirmation blob, RemotePasswordPublicKey blob, Nonce integer, Invitee text not null, "
    "TimeStamp unsigned integer not null, LocalSpekeKeys blob, LocalLegacySpekeKeys blob, "
    "LocalEncryptionKeys blob, LocalVerifyingKeys blob, IsUnread integer, Status integer, IsRejected integer, "
    "IsForRestore integer, IsLegacy integer, NumTries unsigned integer, primary key(InvitationId));\n"
    "create table UnsentMessages (MessageId unsigned integer not null, DestinationPin text, "
    "MessageType text not null, MessageSubtype text, Message blob not null, State text not null, "
    "PreviousSendTime unsigned integer not null, GroupId unsigned integer, GroupServerId unsigned integer, "
    "SendRetryCounter unsigned integer not null, AckRetryCounter unsigned integer, MessageExpiry unsigned integer, "
    "NoDeliveryConfirmation unsigned integer not null, ForeignKeyData text, primary key(MessageId, MessageType));\n"
    "create table QuestionableGroupMembers (GroupId integer not null, Pin text not null);\n"
    "create table OutofCoverage (Pin text primary key not null, OutofCoverage unsigned integer not null default 0);\n"
    "create table RestoreTable (RestoreStatusId text primary key not null, GroupName text not null, "
    "GroupUniqueName text not null, RestoreState integer not null default 0, "
    "PreviousState integer not null default 0, TimeStamp unsigned integer not null);\n";

}  // namespace

char const* const scripts[] = {"", st_version1};
std::size_t const count = 2;

}  // namespace tuq::database::schema
