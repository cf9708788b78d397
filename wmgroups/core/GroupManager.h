// The life of a group on this phone: creation with its first records and keys, settings, members,
// deletion and leaving, clearing from the UI, and the questions other managers ask about groups.
// Group content is written only as records through the group sync sender.
#ifndef TUQ_CORE_GROUPMANAGER_H
#define TUQ_CORE_GROUPMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/crypto/PublicPrivateKeyPair.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/sync/RecordOperation.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orv::json::parser {
class Object;
}
namespace tuq::data {
class Contact;
class GroupInvitationData;
}  // namespace tuq::data
namespace tuq::metrics {
class Emitter;
}

namespace tuq::core {

class Core;
class ResponseManager;
struct Profile;

class GroupManager {
public:
    using Bytes = std::vector<std::uint8_t>;
    using GroupPtr = std::unique_ptr<data::Group>;
    using RandomBytes = std::function<bool(std::size_t count, Bytes& out)>;
    using KeyGenerator = std::function<std::unique_ptr<crypto::PublicPrivateKeyPair>()>;

    struct Settings {
        std::uint32_t clientVersion = 0;
        std::string pictureDir;
        orv::os::Permissions pictureDirMode = orv::os::Permissions(0700, UINT32_MAX, UINT32_MAX);
        std::uint32_t maxGroups = 30;
        std::uint32_t maxMembersPerGroup = 30;
        // Default: the security toolkit's generator and key pairs.
        RandomBytes randomBytes;
        KeyGenerator keyGenerator;
    };

    // metrics may be null (no usage events).
    // The clock stamps the records of a new group.
    GroupManager(Core& core, Profile& profile, metrics::Emitter* metrics, Settings settings, orv::io::Clock clock);

    // Queries.
    GroupPtr getGroup(std::uint32_t groupId);
    GroupPtr getGroupByUri(std::string const& uri);
    GroupPtr getGroupByUniqueName(std::string const& name);
    // As getGroupByUniqueName; a store that fails to read raises orv::db::db_error.
    GroupPtr findGroupByUniqueName(std::string const& name);
    GroupPtr getGroupByServerId(std::string const& serverId);
    std::string getGroupName(std::uint32_t groupId);
    std::uint32_t getNumberOfGroups();
    bool readGroups(std::vector<GroupPtr>& out);
    bool readGroupIds(std::vector<std::uint32_t>& out);
    bool listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out);
    bool isMemberInGroup(std::uint32_t groupId, orv::pin::Pin const& pin, bool requireRegistrationId);
    std::int64_t getNumberOfMembers(std::uint32_t groupId);
    bool getMemberPins(std::uint32_t groupId, utils::PinSet& pins, bool includeSelf);
    bool isMaxGroupsReached();
    std::uint32_t getNumberOfMembersRemaining(std::uint32_t groupId);
    static std::uint16_t fixGroupIconIndex(std::int64_t index);

    // Raises group_error; nothing stays stored when it does.
    GroupPtr createGroup(std::string const& name, std::string const& description, bool allowNonAdminToInvite,
                         std::string const& customIconPath, std::int64_t icon, bool showChatsInMessageApp,
                         boost::optional<std::string> const& localizedGeneralDiscussion, RequestContext const& context);
    bool changeGroup(orv::json::parser::Object const& element);
    bool deleteGroup(data::Group const& group, bool notifyMembers);
    // The contact's registration id goes under its "/R"; for the own contact it defaults to the
    // profile's. None when no valid id is known.
    std::unique_ptr<data::GroupMember> addGroupMember(data::Group const& group, data::Contact const& contact,
                                                      bool isAdmin,
                                                      boost::optional<std::uint64_t> registrationId = boost::none);
    bool deleteGroupMember(data::Group const& group, data::GroupMember const& member);
    bool deleteGroupMembers(data::Group const& group, std::vector<data::GroupMember> const& members);
    bool addResolutionOfSelf(data::Group const& group, bool transmit);
    void updateTuqServiceVersion();
    bool processChangeRecord(std::uint32_t groupId, database::Record& record, std::string const& table,
                             sync::RecordOperation::Type opType, bool transmit);
    bool setGroupCustomAvatar(std::uint32_t groupId, Bytes const& bytes, boost::optional<orv::pin::Pin> const& sender);
    // The avatar made from the source into a new file of the group's folder (its path in outPath).
    bool createCustomGroupAvatar(std::string const& sourcePath, std::string& outPath, std::uint32_t groupId);
    void clearGroupFromUi(data::Group const& group);
    bool sendGroupListMessage(protocol::ListMessage::type kind, data::Group const& group,
                              RequestContext const& context);
    bool updateGroupDescription(std::uint32_t groupId, std::string const& description,
                                boost::optional<orv::pin::Pin> const& sender);

    // Backup and recovery (GroupManagerBackup.cpp): the member's old PIN leaves the group so that its
    // new PIN can join again; the server backup follows group creation and deletion.
    bool deleteGroupMemberForRestore(data::Group const& group, orv::pin::Pin const& oldPin,
                                     orv::pin::Pin const& newPin);
    // Groups from invitations: the placeholder a joiner keeps while the exchange runs (raises
    // group_error), the group filled once the keys are confirmed, and a new member's empty key record.
    GroupPtr createDummyGroupFromInvitation(data::GroupInvitationData const& invitation);
    GroupPtr updateGroupFromInvitation(data::GroupInvitationData const& invitation);
    std::unique_ptr<data::GroupMember> addGroupMemberKey(data::Group const& group, data::Contact const& contact);

    // The records of the member-key value: 0x01 signing key, 0x02 encryption key.
    static Bytes memberKeys(Bytes const& signingKey, Bytes const& encryptionKey);
    void emitGroupJoinEvent(data::Group const& group, orv::pin::Pin const& pin);

private:
    bool prv_createVersionRecord(std::uint32_t groupId);
    void prv_registerWithBackup(data::Group const& group);
    void prv_removeFromBackup(data::Group const& group);
    std::string prv_generateGroupCustomAvatarFilePath(std::uint32_t groupId);
    void prv_removeCustomGroupAvatar(std::uint32_t groupId);
    // The avatar made from the source becomes the group's ".Icon"; false when it can't be made.
    bool prv_setCustomIcon(data::Group const& group, std::string const& sourcePath, bool transmit);
    std::string prv_groupFolder(std::uint32_t groupId);
    void prv_deleteOutOfCoverageForMembers(utils::PinSet const& pins);
    void prv_emitGroupEvent(std::uint32_t kind, orv::pin::Pin const& sender, data::Group const& group,
                            std::string const& description, std::string const& iconFile);

    utils::ServiceProfiler m_profiler;
    orv::io::Clock const m_clock;
    Core& m_core;
    Profile& m_profile;
    metrics::Emitter* m_metrics;
    Settings m_settings;
};

}  // namespace tuq::core

#endif
