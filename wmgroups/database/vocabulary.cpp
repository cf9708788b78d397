#include "wmgroups/database/vocabulary.h"

#include "wmgroups/utils/Const.h"

namespace tuq::database {

namespace GroupTableName {
std::string const IMT = "IMT:";
std::string const Admin = "~Admin";
std::string const GroupMembers = "~GroupMembers";
std::string const MemberInfo = "MemberInfo";
std::string const StatusMessage = "StatusMessage";
std::string const Server = "Server";
std::string const Inbox = "INBOX:V:0";
std::string const Photos_C = "PHOTOS:C";
std::string const Photos_P = "PHOTOS:P";
std::string const Photos_S = "PHOTOS:S";
std::string const Photos_V = "PHOTOS:V";
std::string const Photos_O = "PHOTOS:O";
std::string const Photos_K = "PHOTOS:K";
std::string const Cal = "Cal:";
std::string const Conversation = "IM:";
std::string const Lists = "Lists:";
std::string const List_C = "ListC:";
std::string const Version = "Version";
std::string const MetadataPrefix = "~Metadata:";
std::string const InternalPrefix = "#";
std::string const InternalData = InternalPrefix + "DATA";
std::string const InternalHello = InternalPrefix + "HELLO";
std::string const InternalCal = InternalPrefix + "CAL";
std::string const InternalSplat = InternalPrefix + "SPLAT";
std::string const InternalPhotoFavorites = InternalPrefix + "PHOTO:FAVORITES";
std::string const InternalUpdates = InternalPrefix + "UPDATES";
std::string const InternalJoinTime = InternalPrefix + "JOINTIME";
std::string const InternalRestoreMember = InternalPrefix + "RESTOREMEMBER";
// PIN: the registration id it had when it left the group, as "/R" holds it.
std::string const InternalFormerMembers = InternalPrefix + "FORMERMEMBERS";
}  // namespace GroupTableName

namespace {
std::string const st_peerLib = "net_orv_wm_qm_peer_lib";
std::string const st_photos = "net_orv_wmgroup_photos";
std::string const st_lists = "net_orv_wmgroup_lists";
}  // namespace

using namespace GroupTableName;

std::vector<std::string> const GroupTableNames = {Admin,    GroupMembers, MemberInfo, StatusMessage, Server,   Inbox,
                                                  Photos_C, Photos_P,     Photos_S,   Photos_V,      Photos_O, Photos_K,
                                                  Cal,      Conversation, Lists,      List_C};
std::vector<std::string> const GroupTableOwners = {"",
                                                   "",
                                                   st_peerLib,
                                                   st_peerLib,
                                                   "",
                                                   "",
                                                   st_photos,
                                                   st_photos,
                                                   st_photos,
                                                   st_photos,
                                                   st_photos,
                                                   st_photos,
                                                   "net_orv_wmgroup_calendar",
                                                   "net_orv_wmgroup_messaging",
                                                   st_lists,
                                                   st_lists};

std::string const& tableOwner(std::string const& tableName) {
    for (std::size_t i = GroupTableNames.size(); i-- > 0;) {
        if (tableName.compare(0, GroupTableNames[i].size(), GroupTableNames[i]) == 0) return GroupTableOwners[i];
    }
    return utils::Const::EmptyString;
}

boost::optional<std::uint32_t> fixedTableId(std::string const& tableName) {
    if (tableName == MemberInfo) return 1u;
    if (tableName == Admin) return 3u;
    if (tableName == GroupMembers) return 4u;
    if (tableName == InternalSplat) return 5u;
    return boost::none;
}

std::uint32_t nextCustomTableId(boost::optional<std::uint32_t> highestCustomId) {
    if (!highestCustomId || *highestCustomId < utils::Const::CustomTablesStartingID) {
        return utils::Const::CustomTablesStartingID;
    }
    return *highestCustomId + 1;
}

namespace AdminTableRecordKey {
std::string const AdminPrefix = ".Admin-";
std::string const AdminPassword = ".AdminPassword";
std::string const AllowAnyoneInvite = ".AllowAnyoneInvite";
std::string const GroupDescription = ".GroupDescription";
std::string const Icon = ".Icon";
}  // namespace AdminTableRecordKey
namespace ServerTableRecordKey {
std::string const SrvGrpId = "SrvGrpId";
}
namespace MetadataRecordKey {
std::string const Epoch = ".Epoch";
std::string const TTL = ".TTL";
std::string const Owner = ".Owner";
}  // namespace MetadataRecordKey
namespace DataTableRecordKey {
std::string const GroupIcon = "GroupIcon";
std::string const ShowChatsInMessageApp = "ShowChatsInMessageApp";
std::string const IgnoreUpdates = "IgnoreUpdates";
std::string const SigningPrivateKey = "KeyS";
std::string const EncryptingPrivateKey = "KeyE";
std::string const CustomGroupIconPath = "CustomGroupIconPath";
}  // namespace DataTableRecordKey
namespace SplatTableRecordKeySuffix {
std::string const Comment = "/COMMENT";
std::string const GroupLobbyChats = "/GROUPLOBBYCHAT";
std::string const GroupLobbyPictures = "/GROUPLOBBYPIC";
std::string const GroupLobbyLists = "/GROUPLOBBYLIST";
std::string const GroupLobbyCalendar = "/GROUPLOBBYCAL";
std::string const GroupMembers = "/GROUPMEMBERS";
}  // namespace SplatTableRecordKeySuffix
namespace GlobalNotificationKey {
std::string const Chats = "CHATS";
std::string const Events = "EVENTS";
std::string const Invites = "INVITES";
std::string const Lists = "LISTS";
std::string const Members = "MEMBERS";
std::string const Pictures = "PICTURES";
std::string const Updates = "UPDATES";
}  // namespace GlobalNotificationKey

}  // namespace tuq::database
