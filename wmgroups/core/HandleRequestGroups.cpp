// The UI's group and membership requests: creating, deleting and leaving groups, removing members,
// administrator rights and the administrator password.
#include "wmgroups/core/HandleRequest.h"

#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/crypto/GroupCrypto.h"
#include "wmgroups/data/AdminPasswordResponse.h"
#include "wmgroups/data/GroupMember.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"

#include <openssl/crypto.h>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::RequestManager";

namespace Names = database::GroupTableName;
namespace AdminKey = database::AdminTableRecordKey;
using Op = sync::RecordOperation;

constexpr std::size_t st_saltSize = 64;
constexpr std::size_t st_passwordRecordSize = 128;

using data::AdminPasswordResponse;

// A optional field of the given JSON type, else the default (never fails the request).
template <typename Read, typename T>
T optionalOr(orv::json::parser::Object const& parameters, std::string const& key, T fallback, Read const& read) {
    auto const member = parameters.find(key);
    if (member == parameters.end()) return fallback;
    try {
        return read(*member->value);
    } catch (orv::json::parser::exception const&) {
        return fallback;
    }
}

bool parseIcon(std::string const& text, std::uint16_t& out) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long const value = std::stoul(text);
    if (value > UINT16_MAX) return false;
    out = std::uint16_t(value);
    return true;
}

// Salt (64 bytes) then the digest of salt, "-", unique name, "-", password, "-", salt.
bool hashAdminPassword(std::string const& password, std::string const& uniqueName, std::vector<std::uint8_t>& value) {
    if (value.size() != st_passwordRecordSize) return false;
    return crypto::adminPasswordDigest(password, uniqueName, value.data(), value.data() + st_saltSize);
}

// The PIN of a group contact URI; none for a text that is no URI or holds no PIN.
boost::optional<orv::pin::Pin> contactPin(std::string const& contactUri) {
    try {
        utils::Uri parsed;
        parsed.parse(contactUri);
        return orv::pin::Pin(parsed.getValue());
    } catch (std::exception const&) {
        return boost::none;
    }
}

}  // namespace

std::string HandleRequest::prv_uriField(std::string const& key) const {
    std::string const text = requiredText(m_parameters, key);
    utils::Uri uri;
    try {
        uri.parse(text);
    } catch (utils::invalid_uri const&) {
        throw orv::json::parser::wrong_type("URI", key);
    }
    return text;
}

void HandleRequest::prv_sendMember(std::string const& groupUri, orv::pin::Pin const& pin, bool isAdmin, int kind,
                                   bool withContext) {
    data::GroupMember const member(pin, isAdmin);
    data::GroupMember const* const begin = &member;
    ResponseManager::ObjectEmitter<data::GroupMember const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupMember::listType, protocol::ListMessage::type(kind), source,
                                                withContext ? m_context.cookie : std::string(), groupUri,
                                                withContext ? m_context.from : std::string());
}

bool HandleRequest::groupCreateNew() {
    std::string const name = requiredText(m_parameters, utils::str::name);
    boost::optional<std::string> const general = optionalText(m_parameters, utils::str::localizedGeneralDiscussion);
    auto const asBool = [](orv::json::parser::Value const& v) { return v.asScalar().asBool(); };
    auto const asText = [](orv::json::parser::Value const& v) { return v.asString(); };
    bool const allowNonAdmin = optionalOr(m_parameters, utils::str::allowNonAdminToInvite, true, asBool);
    std::string const description = optionalOr(m_parameters, utils::str::description, std::string(), asText);
    std::uint16_t icon = data::Group::DefaultIconIndex;
    if (!parseIcon(optionalOr(m_parameters, utils::str::icon, std::string(), asText), icon))
        icon = data::Group::DefaultIconIndex;
    bool const showChats =
        optionalOr(m_parameters, utils::str::showThisGroupsChatMessagesInTheMessageApp, true, asBool);
    std::string const customIcon = optionalOr(m_parameters, utils::str::customIcon, std::string(), asText);
    try {
        m_core.getGroupManager().createGroup(name, description, allowNonAdmin, customIcon, icon, showChats, general,
                                             m_context);
    } catch (utils::group_error const& e) {
        ORV_LOG(2) << st_tag << "Cannot create new group: " << e.what();
        return false;
    }
    return true;
}

std::unique_ptr<data::Group> HandleRequest::prv_adminGroup(std::string const& uri, std::string const& missing,
                                                           std::string const& notAdmin) {
    auto group = m_core.getGroupManager().getGroupByUri(uri);
    if (!group) {
        ORV_LOG(2) << missing;
        return nullptr;
    }
    if (!group->isAdmin()) {
        ORV_LOG(2) << notAdmin;
        return nullptr;
    }
    return group;
}

bool HandleRequest::groupDelete() {
    std::string const uri = prv_uriField(utils::str::groupUri);
    prv_clearCalendarData(uri);
    auto const group = prv_adminGroup(uri, std::string(st_tag) + " Failed to find group by groupUri for groupDelete",
                                      std::string(st_tag) + " Only admins can call groupDelete");
    if (!group) return false;
    if (!m_core.getGroupManager().deleteGroup(*group, true)) {
        ORV_LOG(2) << st_tag << " Could not successfully delete group and notify UI";
        return false;
    }
    return true;
}

bool HandleRequest::groupLeave() {
    std::string const uri = prv_uriField(utils::str::groupUri);
    prv_clearCalendarData(uri);
    GroupManager& groups = m_core.getGroupManager();
    auto const group = groups.getGroupByUri(uri);
    if (!group) {
        ORV_LOG(2) << st_tag << "Failed to find group by groupUri for groupLeave";
        return false;
    }
    utils::PinSet others;
    groups.getMemberPins(group->id, others, false);
    if (!others.empty()) {
        database::DatabaseManager& database = m_core.getDatabaseManager();
        sync::GroupSyncSender::Names names;
        sync::GroupSyncSender::Records records;
        if (group->isAdmin()) {
            if (auto admin = database.getRecord(group->id, Names::Admin, AdminKey::AdminPrefix + m_profile.m_pin)) {
                names.push_back(Names::Admin);
                records.push_back(std::move(admin));
            }
        }
        if (auto member = database.getRecord(group->id, Names::GroupMembers, m_profile.m_pin)) {
            names.push_back(Names::GroupMembers);
            records.push_back(std::move(member));
        }
        m_core.getGroupSyncSender().processRecords(group->id, names, records, {}, Op::Delete, true, others);
    }
    if (!groups.deleteGroup(*group, false)) {
        ORV_LOG(2) << st_tag << ": Failed to delete group for groupLeave";
        return false;
    }
    return true;
}

bool HandleRequest::groupMemberRemove() {
    std::string const uri = prv_uriField(utils::str::groupUri);
    std::string const contactUri = prv_uriField(utils::str::contactUri);
    std::string const prefix = std::string(st_tag) + "::groupMemberRemove: ";
    auto const group = prv_adminGroup(uri, prefix + "Failed to find group by groupUri " + uri,
                                      prefix + "Only admins can call groupMemberRemove");
    if (!group) return false;
    GroupManager& groups = m_core.getGroupManager();
    utils::PinSet others;
    if (!groups.getMemberPins(group->id, others, false)) {
        ORV_LOG(2) << st_tag << "::groupMemberRemove: Failed to find any pins for group " << group->id
                   << " for groupMemberRemove";
        return false;
    }
    // A text that is no contact URI names no member.
    orv::pin::Pin const target = contactPin(contactUri).value_or(orv::pin::Pin());
    if (others.count(target) == 0) {
        ORV_LOG(2) << st_tag << "::groupMemberRemove: Failed to find contact " << contactUri
                   << " for groupMemberRemove";
        return false;
    }
    database::DatabaseManager& database = m_core.getDatabaseManager();
    sync::GroupSyncSender::Names names;
    sync::GroupSyncSender::Records records;
    if (auto admin = database.getRecord(group->id, Names::Admin, AdminKey::AdminPrefix + target.text())) {
        names.push_back(Names::Admin);
        records.push_back(std::move(admin));
    }
    auto member = database.getRecord(group->id, Names::GroupMembers, target.text());
    if (!member) {
        ORV_LOG(2) << st_tag << "::groupMemberRemove: Cannot find " << target << " in group members list for "
                   << group->id;
        return false;
    }
    names.push_back(Names::GroupMembers);
    records.push_back(std::move(member));
    m_core.getGroupSyncSender().processRecords(group->id, names, records, {}, Op::Delete, true, others);
    data::GroupMember const removed(target);
    if (!groups.deleteGroupMember(*group, removed)) {
        ORV_LOG(2) << st_tag << "::groupMemberRemove: Failed to delete the group members";
        return false;
    }
    prv_sendMember(group->uri, target, false, protocol::ListMessage::listRemove, true);
    return true;
}

bool HandleRequest::groupMemberAdmin() {
    std::string const contactUri = prv_uriField(utils::str::contactUri);
    std::string const uri = prv_uriField(utils::str::groupUri);
    bool const add = m_name == "groupMemberAdminAdd";
    std::string const prefix = std::string(st_tag) + "::" + m_name;
    boost::optional<orv::pin::Pin> const parsed = contactPin(contactUri);
    if (!parsed) throw orv::json::parser::wrong_type("groupContact URI", utils::str::contactUri);
    orv::pin::Pin const target = *parsed;
    orv::pin::Pin const own(m_profile.m_pin);
    if (target == own) {
        ORV_LOG(2) << prefix << ": Unable to modify own admin privileges.";
        return false;
    }
    auto const group = prv_adminGroup(uri, prefix + ": Failed to getGroupByUri", prefix + ": Only admins can call");
    if (!group) return false;
    std::vector<data::GroupMember> members;
    m_core.getDatabaseManager().listGroupMembers(group->id, members);
    sync::GroupSyncSender::Names names;
    sync::GroupSyncSender::Records records;
    utils::PinSet destinations;
    for (data::GroupMember const& member : members) {
        if (member.pin == target) {
            names.push_back(Names::Admin);
            records.push_back(std::make_unique<database::Record>(AdminKey::AdminPrefix + target.text(), std::string()));
        }
        if (member.pin != own) destinations.add(member.pin);
    }
    m_core.getGroupSyncSender().processRecords(group->id, names, records, {}, add ? Op::Add : Op::Delete, true,
                                               destinations);
    prv_sendMember(uri, target, add, protocol::ListMessage::listChange, false);
    return true;
}

bool HandleRequest::groupAdminSetPassword() {
    std::string const password = requiredText(m_parameters, utils::str::setAdministratorPassword);
    std::string const uri = prv_uriField(utils::str::groupUri);
    std::string const prefix = std::string(st_tag) + "::groupAdminSetPassword: ";
    auto const group = prv_adminGroup(uri, prefix + "Failed to getGroupByUri for groupAdminSetPassword",
                                      prefix + "Only admins can call groupAdminSetPassword");
    if (!group) return false;
    GroupManager& groups = m_core.getGroupManager();
    std::vector<std::uint8_t> value;
    if (!crypto::randomBytes(st_saltSize, value) || value.size() < st_saltSize) {
        ORV_LOG(2) << prefix << "Cannot generate random values";
        return false;
    }
    value.resize(st_passwordRecordSize, 0);
    if (!hashAdminPassword(password, group->uniqueName, value)) {
        ORV_LOG(2) << prefix << "Cannot calculate hash";
        return false;
    }
    utils::PinSet others;
    groups.getMemberPins(group->id, others, false);
    bool const existed =
        m_core.getDatabaseManager().getRecord(group->id, Names::Admin, AdminKey::AdminPassword) != nullptr;
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>(AdminKey::AdminPassword, value));
    OPENSSL_cleanse(value.data(), value.size());
    m_core.getGroupSyncSender().processRecords(group->id, {Names::Admin}, records, {}, existed ? Op::Update : Op::Add,
                                               true, others);
    if (auto reloaded = groups.getGroup(group->id))
        groups.sendGroupListMessage(protocol::ListMessage::listChange, *reloaded, RequestContext());
    return true;
}

bool HandleRequest::groupAdminRequestByPassword() {
    std::string const password = requiredText(m_parameters, utils::str::password);
    std::string const uri = prv_uriField(utils::str::groupUri);
    std::string const prefix = std::string(st_tag) + "::groupAdminRequestByPassword: ";
    GroupManager& groups = m_core.getGroupManager();
    auto const reply = [&](bool accepted) {
        AdminPasswordResponse const response{uri, accepted};
        ResponseManager::ObjectCustomJsonEmitter<AdminPasswordResponse> body(response);
        m_core.getResponseManager().sendMessage(AdminPasswordResponse::name, body, m_context.cookie, m_context.from);
    };
    auto const group = groups.getGroupByUri(uri);
    if (!group) {
        ORV_LOG(2) << prefix << "Failed to getGroupByUri";
        return false;
    }
    if (group->isAdmin()) {
        ORV_LOG(2) << prefix << "Already an admin - no change made";
        return false;
    }
    auto const stored = m_core.getDatabaseManager().getRecord(group->id, Names::Admin, AdminKey::AdminPassword);
    auto const storedBytes = stored ? stored->getByteArray() : nullptr;
    if (!storedBytes) {
        ORV_LOG(2) << prefix << "No group admin password set";
        reply(false);
        return false;
    }
    ORV_LOG(6) << prefix << "Have an admin password";
    // Constant-time comparison of the whole record; a stored value of another length never matches.
    bool match = false;
    if (storedBytes->size() == st_passwordRecordSize) {
        std::vector<std::uint8_t> computed = *storedBytes;
        if (!hashAdminPassword(password, group->uniqueName, computed)) {
            ORV_LOG(2) << prefix << "Cannot calculate hash";
            return false;
        }
        match = CRYPTO_memcmp(computed.data(), storedBytes->data(), st_passwordRecordSize) == 0;
        OPENSSL_cleanse(computed.data(), computed.size());
    }
    if (!match) {
        ORV_LOG(2) << prefix << "Provided promotion password does not match group admin password";
        reply(false);
        return false;
    }
    database::Record record(AdminKey::AdminPrefix + m_profile.m_pin, std::string());
    m_core.getGroupSyncSender().processRecordForGroup(group->id, Names::Admin, record, Op::Add, true);
    prv_sendMember(uri, orv::pin::Pin(m_profile.m_pin), true, protocol::ListMessage::listChange, false);
    if (auto reloaded = groups.getGroup(group->id))
        groups.sendGroupListMessage(protocol::ListMessage::listChange, *reloaded, RequestContext());
    reply(true);
    return true;
}

}  // namespace tuq::core
