#include "wmgroups/core/GroupManager.h"

#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/convert.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/paths.h"
#include "wmgroups/utils/print.h"
#include "wmgroups/utils/random.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/veridia/ImageHelper.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/filesystem.hpp>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupManager";

namespace Names = database::GroupTableName;
namespace AdminKey = database::AdminTableRecordKey;
namespace DataKey = database::DataTableRecordKey;
using Op = sync::RecordOperation;
using Event = metrics::Emitter::TuqEvent;

// A UI message that empties one list of the group on every client.
bool resetList(ResponseManager& responses, std::string const& type, std::string const& id) {
    std::vector<data::Group> none;
    auto source = ResponseManager::emitter(none);
    return responses.sendListMessage(type, protocol::ListMessage::listRemoveAll, source, "", id, "");
}

}  // namespace

GroupManager::GroupManager(Core& core, Profile& profile, metrics::Emitter* metrics, Settings settings,
                           orv::io::Clock clock)
    : m_profiler("GroupManager", false, clock),
      m_clock(std::move(clock)),
      m_core(core),
      m_profile(profile),
      m_metrics(metrics),
      m_settings(std::move(settings)) {
    if (!m_settings.randomBytes) m_settings.randomBytes = &crypto::randomBytes;
    if (!m_settings.keyGenerator) m_settings.keyGenerator = &crypto::generateKeyPair;
    m_profiler.report("ready");
}

GroupManager::GroupPtr GroupManager::getGroup(std::uint32_t groupId) {
    return m_core.getDatabaseManager().getGroup(groupId);
}

GroupManager::GroupPtr GroupManager::getGroupByUri(std::string const& uri) {
    std::uint32_t const id = data::Group::getIdFromUri(uri);
    return id == 0 ? nullptr : getGroup(id);
}

GroupManager::GroupPtr GroupManager::getGroupByUniqueName(std::string const& name) {
    return m_core.getDatabaseManager().getGroup(name);
}

GroupManager::GroupPtr GroupManager::findGroupByUniqueName(std::string const& name) {
    return m_core.getDatabaseManager().findGroup(name);
}

GroupManager::GroupPtr GroupManager::getGroupByServerId(std::string const& serverId) {
    return m_core.getDatabaseManager().getGroupByServerId(serverId);
}

std::string GroupManager::getGroupName(std::uint32_t groupId) {
    return m_core.getDatabaseManager().getGroupName(groupId).value_or(std::string());
}

std::uint32_t GroupManager::getNumberOfGroups() { return m_core.getDatabaseManager().getNumberOfGroups(); }

bool GroupManager::readGroups(std::vector<GroupPtr>& out) { return m_core.getDatabaseManager().readGroups(out); }

bool GroupManager::readGroupIds(std::vector<std::uint32_t>& out) {
    return m_core.getDatabaseManager().readGroupIds(out);
}

bool GroupManager::listGroupMembers(std::uint32_t groupId, std::vector<data::GroupMember>& out) {
    return m_core.getDatabaseManager().listGroupMembers(groupId, out);
}

bool GroupManager::isMemberInGroup(std::uint32_t groupId, orv::pin::Pin const& pin, bool requireRegistrationId) {
    if (pin == orv::pin::Pin::m_zero) return false;
    return m_core.getDatabaseManager().isMemberInGroup(groupId, pin, requireRegistrationId);
}

std::int64_t GroupManager::getNumberOfMembers(std::uint32_t groupId) {
    std::vector<data::GroupMember> members;
    if (!listGroupMembers(groupId, members)) return -1;
    return std::int64_t(members.size());
}

bool GroupManager::getMemberPins(std::uint32_t groupId, utils::PinSet& pins, bool includeSelf) {
    pins.clear();
    std::vector<data::GroupMember> members;
    if (!listGroupMembers(groupId, members)) return false;
    orv::pin::Pin const own(m_profile.m_pin);
    for (data::GroupMember const& member : members)
        if (includeSelf || member.pin != own) pins.add(member.pin);
    return !pins.empty();
}

bool GroupManager::isMaxGroupsReached() { return getNumberOfGroups() >= m_settings.maxGroups; }

std::uint32_t GroupManager::getNumberOfMembersRemaining(std::uint32_t groupId) {
    std::int64_t const count = getNumberOfMembers(groupId);
    if (count < 0) {
        ORV_LOG(7) << st_tag
                   << "::getNumberOfMembersRemaining - unable to find number of members for group: " << groupId;
        return 0;
    }
    if (count > std::int64_t(m_settings.maxMembersPerGroup)) return 0;
    return m_settings.maxMembersPerGroup - std::uint32_t(count);
}

std::uint16_t GroupManager::fixGroupIconIndex(std::int64_t index) {
    if (index >= data::Group::MinIconIndex && index <= data::Group::MaxIconIndex) return std::uint16_t(index);
    ORV_LOG(2) << st_tag << "::fixGroupIconIndex: Received invalid icon index - icon=" << index
               << ", using default value instead. ";
    return data::Group::DefaultIconIndex;
}

GroupManager::Bytes GroupManager::memberKeys(Bytes const& signingKey, Bytes const& encryptionKey) {
    return database::SharedDatabase::encodeMemberKeys(signingKey, encryptionKey);
}

GroupManager::GroupPtr GroupManager::createGroup(std::string const& name, std::string const& description,
                                                 bool allowNonAdminToInvite, std::string const& customIconPath,
                                                 std::int64_t icon, bool showChatsInMessageApp,
                                                 boost::optional<std::string> const& localizedGeneralDiscussion,
                                                 RequestContext const& context) {
    ORV_LOG(6) << st_tag << "::createGroup: name=" << utils::escaped(name);
    if (isMaxGroupsReached()) throw utils::group_error("Maximum number of groups reached");
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const ownPin = m_profile.m_pin;
    std::uint16_t const iconIndex = fixGroupIconIndex(icon);

    // Everything of the new group goes into the one transaction that makes its row: a failure
    // leaves nothing behind.
    Bytes random;
    if (!m_settings.randomBytes(20, random) || random.size() < 20) {
        ORV_LOG(2) << st_tag << "::generateRandomServerId: cannot generate random bytes";
        throw utils::group_error("cannot create server ID");
    }
    std::string serverId;
    orv::string::base64::encodeRange(serverId, reinterpret_cast<char const*>(random.data()),
                                     reinterpret_cast<char const*>(random.data() + 20));
    ORV_LOG(6) << st_tag << "::generateRandomServerId: generated server ID: " << serverId;
    if (m_profile.m_registrationId == 0) {
        ORV_LOG(2) << st_tag << "::addGroupMember: Cannot obtain valid registrationId";
        throw utils::group_error("Cannot add self to group while creating new group");
    }
    std::vector<database::DatabaseManager::NewRecord> records;
    auto const add = [&](std::string const& table, database::Record record) {
        records.push_back({table, std::move(record)});
    };
    add(Names::Server, database::Record(database::ServerTableRecordKey::SrvGrpId, serverId));
    add(Names::Admin, database::Record(AdminKey::GroupDescription, description));
    add(Names::Admin, database::Record(AdminKey::Icon, Bytes{std::uint8_t(iconIndex)}));
    if (allowNonAdminToInvite) add(Names::Admin, database::Record(AdminKey::AllowAnyoneInvite, std::string()));
    add(Names::Version, database::Record(ownPin + "/V", std::to_string(m_settings.clientVersion)));
    add(Names::InternalData, database::Record(DataKey::GroupIcon, std::to_string(iconIndex)));
    for (auto& owner : database::DatabaseManager::ownerRecords(ownPin, m_settings.keyGenerator))
        records.push_back(std::move(owner));
    if (showChatsInMessageApp)
        add(Names::InternalData, database::Record(DataKey::ShowChatsInMessageApp, std::string()));
    // The own member: name, registration id, avatar, empty status.
    add(Names::MemberInfo, database::Record(ownPin + "/N", m_profile.m_displayName));
    Bytes registration;
    utils::uint64ToBytes(std::uint64_t(m_profile.m_registrationId), registration);
    add(Names::MemberInfo, database::Record(ownPin + "/R", registration));
    Bytes avatar;
    if (!m_profile.m_avatarFile.empty() && utils::file::readFromFile(m_profile.m_avatarFile, avatar) && !avatar.empty())
        add(Names::MemberInfo, database::Record(ownPin + "/A", avatar));
    add(Names::StatusMessage, database::Record(ownPin));
    add(Names::Photos_S, database::Record(ownPin, std::to_string(m_profile.m_screenWidth) + "x" +
                                                      std::to_string(m_profile.m_screenHeight) + ",640"));
    std::uint64_t const now = m_clock.milliseconds();
    orv::pin::Pin const own(ownPin);
    for (auto& added : records) {
        added.record.time = now;
        added.record.setPinsIfZero(own);
    }
    GroupPtr group = database.createGroup(name, description, 0, std::move(records));
    if (!group) throw utils::group_error("cannot create group");
    data::GroupMember const self(own, true);
    ORV_LOG(6) << st_tag << "::addGroupMember: Group member added successfully! " << own;

    if (!customIconPath.empty()) prv_setCustomIcon(*group, customIconPath, false);
    sendGroupListMessage(protocol::ListMessage::listAdd, *group, context);
    data::GroupMember const* const begin = &self;
    ResponseManager::ObjectEmitter<data::GroupMember const*> member(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::listAdd, member,
                                                context.cookie, group->uri, "");
    std::string const generalChat = localizedGeneralDiscussion
                                        ? utils::Const::ZeroWidthSpace + *localizedGeneralDiscussion
                                        : utils::Const::GeneralDiscussion;
    if (!m_core.getChatManager().createConversation(group->uri, generalChat, context, false)) {
        deleteGroup(*group, false);
        throw utils::group_error("Cannot start conversation");
    }
    prv_emitGroupEvent(Event::GroupJoin, own, *group, description, customIconPath);
    prv_registerWithBackup(*group);
    ORV_LOG(5) << st_tag << "::createGroup: " << *group;
    return group;
}

bool GroupManager::sendGroupListMessage(protocol::ListMessage::type kind, data::Group const& group,
                                        RequestContext const& context) {
    data::Group const* const begin = &group;
    ResponseManager::ObjectEmitter<data::Group const*> source(begin, begin + 1);
    return m_core.getResponseManager().sendListMessage(data::Group::listType, kind, source, context.cookie, boost::none,
                                                       context.from);
}

bool GroupManager::processChangeRecord(std::uint32_t groupId, database::Record& record, std::string const& table,
                                       Op::Type opType, bool transmit) {
    bool const done = m_core.getGroupSyncSender().processRecordForGroup(groupId, table, record, opType, transmit);
    if (!done)
        ORV_LOG(2) << st_tag
                   << "::processChangeRecord: Error - Unable to persist record change for group. GroupId=" << groupId
                   << ", TableName=" << table << ", Operation type=" << opType << ", Record=" << record;
    return done;
}

bool GroupManager::changeGroup(orv::json::parser::Object const& element) {
    std::string const uri = element.get(utils::str::uri).asString();
    GroupPtr const group = getGroupByUri(uri);
    if (!group) {
        ORV_LOG(2) << st_tag << "::changeGroup: Cannot get group from URI= " << utils::escaped(uri);
        return false;
    }
    std::uint32_t const groupId = group->id;
    bool result = false;
    // The UI sends only what it changes: a key left out keeps its value.
    auto const has = [&element](std::string const& key) { return element.find(key) != element.end(); };
    auto const text = [&](std::string const& key) { return has(key) ? element.get(key).asString() : std::string(); };
    std::string const iconText = text(utils::str::icon);
    ORV_LOG(5) << st_tag << "::changeGroup: Received group Icon change with value=" << utils::escaped(iconText);
    unsigned parsed = 15;
    if (!iconText.empty() && iconText.size() <= 5 && iconText.find_first_not_of("0123456789") == std::string::npos) {
        unsigned long const value = std::stoul(iconText);
        if (value <= UINT16_MAX) parsed = unsigned(value);
    }
    if (!iconText.empty()) {
        if (parsed > data::Group::MaxIconIndex) {
            ORV_LOG(2) << st_tag
                       << "::changeGroup: Received requestListChange with invalid icon index. Skipping change...";
        } else {
            database::Record record(DataKey::GroupIcon, std::to_string(parsed));
            result = processChangeRecord(groupId, record, Names::InternalData, Op::AddOrUpdate, false);
        }
    }
    std::string const customIcon = text(utils::str::customIcon);
    ORV_LOG(5) << st_tag
               << "::changeGroup: Received custom group Icon change with value=" << utils::escaped(customIcon);
    if (!customIcon.empty()) {
        if (prv_setCustomIcon(*group, customIcon, group->isAdmin()))
            result = true;
        else
            ORV_LOG(2) << st_tag
                       << "::changeGroup: Could not process the custom avatar for the group. Skipping change...";
    } else if (!iconText.empty() && parsed <= data::Group::MaxIconIndex) {
        database::Record record(AdminKey::Icon, Bytes{std::uint8_t(parsed)});
        if (processChangeRecord(groupId, record, Names::Admin, Op::AddOrUpdate, group->isAdmin())) result = true;
        setGroupCustomAvatar(groupId, {}, boost::none);
    }
    auto const flag = [&](std::string const& key, std::string const& recordKey, bool current, std::string const& table,
                          bool transmit) {
        if (!has(key)) return;
        bool const wanted = element.get(key).asScalar().asBool();
        ORV_LOG(5) << st_tag << "::changeGroup: " << key << "=" << wanted;
        if (wanted == current) return;
        database::Record record(recordKey, std::string());
        if (processChangeRecord(groupId, record, table, wanted ? Op::Add : Op::Delete, transmit)) result = true;
    };
    flag(utils::str::showThisGroupsChatMessagesInTheMessageApp, DataKey::ShowChatsInMessageApp,
         group->showThisGroupsChatMessagesInTheMessageApp(), Names::InternalData, false);
    flag(utils::str::ignoreUpdatesForThisGroup, DataKey::IgnoreUpdates, group->ignoreUpdatesForThisGroup(),
         Names::InternalData, false);
    if (!group->isAdmin()) {
        if (has(utils::str::allowNonAdminToInvite)) element.get(utils::str::allowNonAdminToInvite).asScalar().asBool();
        ORV_LOG(2) << st_tag << "::changeGroup: Not a group admin - not allowed to change allowNonAdminToInvite.";
        return result;
    }
    flag(utils::str::allowNonAdminToInvite, AdminKey::AllowAnyoneInvite, group->allowNonAdminToInvite(), Names::Admin,
         true);
    if (!has(utils::str::description)) return result;
    std::string const description = element.get(utils::str::description).asString();
    database::Record record(AdminKey::GroupDescription, description);
    if (processChangeRecord(groupId, record, Names::Admin, Op::Update, true)) {
        if (!updateGroupDescription(groupId, description, boost::none))
            ORV_LOG(2) << st_tag << "::changeGroup: cannot update group in local GroupTable - groupId=" << groupId
                       << ", description=" << utils::escaped(description);
        result = true;
    }
    return result;
}

bool GroupManager::updateGroupDescription(std::uint32_t groupId, std::string const& description,
                                          boost::optional<orv::pin::Pin> const& sender) {
    if (m_metrics)
        m_metrics->emitGroupEvent(Event::GroupUpdate, sender.value_or(orv::pin::Pin(m_profile.m_pin)), groupId,
                                  description, std::string());
    return m_core.getDatabaseManager().updateGroup(groupId, description, boost::none);
}

bool GroupManager::setGroupCustomAvatar(std::uint32_t groupId, Bytes const& bytes,
                                        boost::optional<orv::pin::Pin> const& sender) {
    prv_removeCustomGroupAvatar(groupId);
    std::string path;
    if (!bytes.empty()) {
        path = prv_generateGroupCustomAvatarFilePath(groupId);
        if (path.empty() || !utils::file::writeToFile(path, bytes)) return false;
        try {
            m_core.getImageHelper().setFilePermissions(path);
        } catch (utils::tuq_error const& error) {
            ORV_LOG(3) << st_tag << "::setGroupCustomAvatar: " << error.what();
        }
    }
    if (m_metrics)
        m_metrics->emitGroupEvent(Event::GroupIconUpdate, sender.value_or(orv::pin::Pin(m_profile.m_pin)), groupId,
                                  std::string(), path);
    return true;
}

std::string GroupManager::prv_groupFolder(std::uint32_t groupId) {
    if (m_settings.pictureDir.empty()) return std::string();
    return utils::paths::groupPhotosDir(m_settings.pictureDir, m_settings.pictureDirMode, groupId);
}

std::string GroupManager::prv_generateGroupCustomAvatarFilePath(std::uint32_t groupId) {
    std::string const folder = prv_groupFolder(groupId);
    if (folder.empty()) return std::string();
    std::string const path =
        (boost::filesystem::path(folder) / ("group_avatar_" + std::to_string(utils::randomInRange(1, 999)) + ".jpg"))
            .string();
    ORV_LOG(6) << st_tag << "::prv_generateGroupCustomAvatarFilePath: new custom group avatar filepath: \"" << path
               << "\"";
    database::Record record(DataKey::CustomGroupIconPath, path);
    m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::InternalData, record, Op::AddOrUpdate, false);
    return path;
}

void GroupManager::prv_removeCustomGroupAvatar(std::uint32_t groupId) {
    std::string const folder = prv_groupFolder(groupId);
    if (!folder.empty()) {
        boost::system::error_code error;
        for (boost::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            std::string const file = it->path().filename().string();
            if (boost::filesystem::is_regular_file(it->symlink_status()) && boost::starts_with(file, "group_avatar") &&
                it->path().extension() == ".jpg")
                utils::file::deleteFile(it->path().string());
        }
    }
    GroupPtr const group = getGroup(groupId);
    if (group && group->getCustomGroupIconPath().empty()) return;
    database::Record record(DataKey::CustomGroupIconPath, std::string());
    m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::InternalData, record, Op::AddOrUpdate, false);
}

std::unique_ptr<data::GroupMember> GroupManager::addGroupMember(data::Group const& group, data::Contact const& contact,
                                                                bool isAdmin,
                                                                boost::optional<std::uint64_t> registrationId) {
    ORV_LOG(5) << st_tag << "::addGroupMember: " << group << " " << contact << " isAdmin=" << isAdmin;
    if (isMemberInGroup(group.id, contact.pin, true)) {
        ORV_LOG(5) << st_tag << "::addGroupMember: Group contains " << contact << " already";
        return nullptr;
    }
    std::string const pin = contact.pin.text();
    if (!registrationId && contact.pin == orv::pin::Pin(m_profile.m_pin))
        registrationId = std::uint64_t(m_profile.m_registrationId);
    if (!registrationId || *registrationId == 0) {
        ORV_LOG(2) << st_tag << "::addGroupMember: Cannot obtain valid registrationId";
        return nullptr;
    }
    sync::GroupSyncSender::Names names;
    sync::GroupSyncSender::Records records;
    auto const add = [&](std::string const& table, database::Record record) {
        names.push_back(table);
        records.push_back(std::make_unique<database::Record>(std::move(record)));
    };
    add(Names::MemberInfo, database::Record(pin + "/N", contact.displayName));
    Bytes registrationBytes;
    utils::uint64ToBytes(*registrationId, registrationBytes);
    add(Names::MemberInfo, database::Record(pin + "/R", registrationBytes));
    Bytes avatar;
    if (contact.avatar && utils::file::readFromFile(*contact.avatar, avatar) && !avatar.empty())
        add(Names::MemberInfo, database::Record(pin + "/A", avatar));
    add(Names::StatusMessage, database::Record(pin));
    if (isAdmin) add(Names::Admin, database::Record(AdminKey::AdminPrefix + pin, std::string()));
    if (!m_core.getGroupSyncSender().processRecordsForGroup(group.id, names, records, {}, Op::AddOrUpdate, false)) {
        ORV_LOG(2) << st_tag << "::addGroupMember: Failed to persist new group member " << contact;
        return nullptr;
    }
    ORV_LOG(6) << st_tag << "::addGroupMember: Group member added successfully! " << contact;
    prv_emitGroupEvent(Event::GroupJoin, contact.pin, group, group.description, std::string());
    return std::make_unique<data::GroupMember>(contact.pin, isAdmin);
}

bool GroupManager::deleteGroupMember(data::Group const& group, data::GroupMember const& member) {
    m_core.getDatabaseManager().deleteGroupMember(group, member.pin);
    prv_emitGroupEvent(Event::GroupLeave, member.pin, group, group.description, std::string());
    return true;
}

bool GroupManager::deleteGroupMembers(data::Group const& group, std::vector<data::GroupMember> const& members) {
    for (data::GroupMember const& member : members) deleteGroupMember(group, member);
    return true;
}

bool GroupManager::addResolutionOfSelf(data::Group const& group, bool transmit) {
    ORV_LOG(7) << st_tag << "::addResolutionOfSelf: Starting";
    database::Record record(m_profile.m_pin, std::to_string(m_profile.m_screenWidth) + "x" +
                                                 std::to_string(m_profile.m_screenHeight) + ",640");
    return m_core.getGroupSyncSender().processRecordForGroup(group.id, Names::Photos_S, record, Op::AddOrUpdate,
                                                             transmit);
}

bool GroupManager::prv_createVersionRecord(std::uint32_t groupId) {
    database::Record record(m_profile.m_pin + "/V", std::to_string(m_settings.clientVersion));
    if (m_core.getGroupSyncSender().processRecordForGroup(groupId, Names::Version, record, Op::AddOrUpdate, true))
        return true;
    ORV_LOG(2) << st_tag << "::prv_createVersionRecord(): Unable to process Record  for table - Version";
    return false;
}

void GroupManager::updateTuqServiceVersion() {
    std::vector<std::uint32_t> ids;
    if (!readGroupIds(ids)) {
        ORV_LOG(2) << st_tag << "::updateTuqServiceVersion() Error accessing groupIds in Database.";
        return;
    }
    std::string const key = m_profile.m_pin + "/V";
    std::string const version = std::to_string(m_settings.clientVersion);
    for (std::uint32_t id : ids) {
        auto const record = m_core.getDatabaseManager().getRecord(id, Names::Version, key);
        if (!record) {
            ORV_LOG(3) << st_tag << "::updateTuqServiceVersion(): Version:Record with key - " << key
                       << " - does not exist. Creating.";
            prv_createVersionRecord(id);
        } else if (record->m_string && *record->m_string != version) {
            prv_createVersionRecord(id);
        }
    }
}

bool GroupManager::deleteGroup(data::Group const& group, bool notifyMembers) {
    prv_removeFromBackup(group);
    utils::PinSet others;
    getMemberPins(group.id, others, false);
    clearGroupFromUi(group);
    bool const deleted = m_core.getDatabaseManager().deleteGroup(group, notifyMembers);
    prv_deleteOutOfCoverageForMembers(others);
    if (group.availability == 0) {
        std::string const folder =
            m_settings.pictureDir.empty()
                ? std::string()
                : (boost::filesystem::path(m_settings.pictureDir) / std::to_string(group.id)).string();
        boost::system::error_code error;
        if (!folder.empty() && boost::filesystem::is_directory(folder, error))
            boost::filesystem::remove_all(folder, error);
    }
    prv_emitGroupEvent(Event::GroupDelete, orv::pin::Pin(m_profile.m_pin), group, std::string(), std::string());
    return deleted;
}

void GroupManager::prv_deleteOutOfCoverageForMembers(utils::PinSet const& pins) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const prefix = std::string(st_tag) + "::prv_deleteOutOfCoverageForMembers: ";
    if (getNumberOfGroups() == 0) {
        ORV_LOG(7) << prefix << "no groups - clear coverage table";
        database.deleteContactOutOfCoverage(boost::none);
        return;
    }
    std::vector<data::Contact> contacts;
    database.listContacts(contacts, pins, false);
    ORV_LOG(7) << prefix << "loaded contacts";
    utils::PinSet remain = pins;
    for (data::Contact const& contact : contacts) {
        remain.erase(contact.pin);
        ORV_LOG(7) << prefix << "removed " << contact.pin << " from pin strings";
    }
    for (orv::pin::Pin const& pin : remain) {
        database.deleteContactOutOfCoverage(pin);
        ORV_LOG(7) << prefix << "removed " << pin << " from coverage table";
    }
}

void GroupManager::clearGroupFromUi(data::Group const& group) {
    ResponseManager& responses = m_core.getResponseManager();
    std::string const failure = std::string(st_tag) + "::clearGroupFromUi: unable to remove all from UI: ";
    // Chats, pictures with comments and lists with items are reset by their managers.
    struct Row {
        char const* type;
        char const* name;
    } const rows[] = {{"groupPicture", "GroupPicture"},
                      {"groupList", "GroupTaskList"},
                      {"groupCalendarAppointment", "GroupCalendarEvent"},
                      {"groupEventsUpcoming", "GroupEventUpcoming"},
                      {"groupInvitationSent", "GroupInvitation"}};
    for (Row const& row : rows) {
        // Each list's items and comments go before the lists.
        if (row.type == data::GroupTaskList::listType) m_core.getTaskManager().clearListsFromUi(group);
        if (!resetList(responses, row.type, group.uri)) ORV_LOG(2) << failure << row.name;
    }
    data::Group const* const begin = &group;
    ResponseManager::ObjectEmitter<data::Group const*> source(begin, begin + 1);
    if (!responses.sendListMessage(data::Group::listType, protocol::ListMessage::listRemove, source, "", boost::none,
                                   ""))
        ORV_LOG(7) << st_tag << "::clearGroupFromUi:  unable to delete group from UI with group uri: " << group.uri;
}

void GroupManager::emitGroupJoinEvent(data::Group const& group, orv::pin::Pin const& pin) {
    prv_emitGroupEvent(Event::GroupJoin, pin, group, group.description, std::string());
}

void GroupManager::prv_emitGroupEvent(std::uint32_t kind, orv::pin::Pin const& sender, data::Group const& group,
                                      std::string const& description, std::string const& iconFile) {
    if (m_metrics)
        m_metrics->emitGroupEvent(static_cast<Event::type>(kind), sender, group.displayName, description, iconFile);
}

}  // namespace tuq::core
