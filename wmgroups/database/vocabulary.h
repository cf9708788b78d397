// Names of the groups database's per-group tables, their owners and fixed ids, the record keys and
// the notification keys.
#ifndef TUQ_DATABASE_VOCABULARY_H
#define TUQ_DATABASE_VOCABULARY_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tuq::database {

namespace GroupTableName {
extern std::string const IMT;
extern std::string const Admin;
extern std::string const GroupMembers;
extern std::string const MemberInfo;
extern std::string const StatusMessage;
extern std::string const Server;
extern std::string const Inbox;
extern std::string const Photos_C;
extern std::string const Photos_P;
extern std::string const Photos_S;
extern std::string const Photos_V;
extern std::string const Photos_O;
extern std::string const Photos_K;
extern std::string const Cal;
extern std::string const Conversation;
extern std::string const Lists;
extern std::string const List_C;
extern std::string const Version;
extern std::string const MetadataPrefix;
extern std::string const InternalPrefix;
extern std::string const InternalData;
extern std::string const InternalHello;
extern std::string const InternalCal;
extern std::string const InternalSplat;
extern std::string const InternalPhotoFavorites;
extern std::string const InternalUpdates;
extern std::string const InternalJoinTime;
extern std::string const InternalRestoreMember;
extern std::string const InternalFormerMembers;
}  // namespace GroupTableName

// Parallel lists: a new table's owner is the one of the last entry that is a prefix of its name.
extern std::vector<std::string> const GroupTableNames;
extern std::vector<std::string> const GroupTableOwners;
// Empty when no entry matches or the entry has no owner.
std::string const& tableOwner(std::string const& tableName);

// The fixed id of "MemberInfo" 1, "~Admin" 3, "~GroupMembers" 4, "#SPLAT" 5; none for others.
boost::optional<std::uint32_t> fixedTableId(std::string const& tableName);
// For any other table: one more than the highest id at or above 100 in use, or 100.
std::uint32_t nextCustomTableId(boost::optional<std::uint32_t> highestCustomId);

namespace AdminTableRecordKey {
extern std::string const AdminPrefix;
extern std::string const AdminPassword;
extern std::string const AllowAnyoneInvite;
extern std::string const GroupDescription;
extern std::string const Icon;
}  // namespace AdminTableRecordKey
namespace ServerTableRecordKey {
extern std::string const SrvGrpId;
}
namespace MetadataRecordKey {
extern std::string const Epoch;
extern std::string const TTL;
extern std::string const Owner;
}  // namespace MetadataRecordKey
namespace DataTableRecordKey {
extern std::string const GroupIcon;
extern std::string const ShowChatsInMessageApp;
extern std::string const IgnoreUpdates;
extern std::string const SigningPrivateKey;
extern std::string const EncryptingPrivateKey;
extern std::string const CustomGroupIconPath;
}  // namespace DataTableRecordKey
namespace SplatTableRecordKeySuffix {
extern std::string const Comment;
extern std::string const GroupLobbyChats;
extern std::string const GroupLobbyPictures;
extern std::string const GroupLobbyLists;
extern std::string const GroupLobbyCalendar;
extern std::string const GroupMembers;
}  // namespace SplatTableRecordKeySuffix
namespace GlobalNotificationKey {
extern std::string const Chats;
extern std::string const Events;
extern std::string const Invites;
extern std::string const Lists;
extern std::string const Members;
extern std::string const Pictures;
extern std::string const Updates;
}  // namespace GlobalNotificationKey

}  // namespace tuq::database

#endif
