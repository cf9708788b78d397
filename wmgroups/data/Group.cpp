#include "wmgroups/data/Group.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"
#include "wmgroups/utils/str.h"

#include <cstdlib>
#include <ostream>

namespace tuq::data {

Group::Group(database::DatabaseManager& database, std::string ownPin, std::uint32_t id_, std::string uniqueName_,
             std::string displayName_, std::string description_, std::int32_t availability_)
    : id(id_),
      uniqueName(std::move(uniqueName_)),
      displayName(std::move(displayName_)),
      description(std::move(description_)),
      uri(makeUri(id_)),
      availability(availability_),
      m_database(&database),
      m_ownPin(std::move(ownPin)) {}

namespace {
char const st_tag[] = "TUQ::data::Group";
namespace Names = database::GroupTableName;
}  // namespace

std::string const Group::listType = "group";

std::string Group::makeUri(std::uint32_t id) { return utils::Uri(utils::Uri::group, std::to_string(id)).getText(); }

std::uint32_t Group::getIdFromUri(std::string const& text) {
    utils::Uri uri;
    try {
        uri.parse(text);
    } catch (utils::invalid_uri const&) {
        return 0;
    }
    std::string const value = uri.getValue();
    if (value.empty() || value.size() > 10) return 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
    }
    unsigned long long const number = std::strtoull(value.c_str(), nullptr, 10);
    return number > UINT32_MAX ? 0 : static_cast<std::uint32_t>(number);
}

bool Group::prv_has(std::string const& table, std::string const& key, char const* method,
                    boost::optional<bool>& cache) const {
    if (!cache) {
        ORV_LOG(7) << *this << method;
        cache = m_database->getRecord(id, table, key) != nullptr;
    }
    return *cache;
}

bool Group::isAdmin() const {
    return prv_has(Names::Admin, database::AdminTableRecordKey::AdminPrefix + m_ownPin, "::isAdmin", m_isAdmin);
}

bool Group::allowNonAdminToInvite() const {
    return prv_has(Names::Admin, database::AdminTableRecordKey::AllowAnyoneInvite, "::allowNonAdminToInvite",
                   m_allowNonAdminToInvite);
}

bool Group::canRequestAdminByPassword() const {
    return prv_has(Names::Admin, database::AdminTableRecordKey::AdminPassword, "::canRequestAdminByPassword",
                   m_canRequestAdminByPassword);
}

bool Group::showThisGroupsChatMessagesInTheMessageApp() const {
    return prv_has(Names::InternalData, database::DataTableRecordKey::ShowChatsInMessageApp,
                   "::showThisGroupsChatMessagesInTheMessageApp", m_showChats);
}

bool Group::ignoreUpdatesForThisGroup() const {
    return prv_has(Names::InternalData, database::DataTableRecordKey::IgnoreUpdates, "::ignoreUpdatesForThisGroup",
                   m_ignoreUpdates);
}

std::uint16_t Group::getGroupIconIndex() const {
    if (!m_iconIndex) {
        ORV_LOG(7) << *this << "::getGroupIconIndex";
        auto const record = m_database->getRecord(id, Names::InternalData, database::DataTableRecordKey::GroupIcon);
        std::uint16_t index = 0;
        if (record && record->m_string && !record->m_string->empty() && record->m_string->size() <= 5 &&
            record->m_string->find_first_not_of("0123456789") == std::string::npos) {
            unsigned long const value = std::stoul(*record->m_string);
            index = value > UINT16_MAX ? 0 : static_cast<std::uint16_t>(value);
        }
        m_iconIndex = index;
    }
    return *m_iconIndex;
}

std::string Group::getCustomGroupIconPath() const {
    auto const record =
        m_database->getRecord(id, Names::InternalData, database::DataTableRecordKey::CustomGroupIconPath);
    return record && record->m_string ? *record->m_string : std::string();
}

std::string Group::getServerGroupId() const {
    if (!m_serverGroupId) {
        ORV_LOG(7) << *this << "::getServerGroupId";
        auto const record = m_database->getRecord(id, Names::Server, database::ServerTableRecordKey::SrvGrpId);
        if (!record || !record->m_string) {
            ORV_LOG(6) << *this << "::getServerGroupId:"
                       << "ServerGroupID not yet available for group: " << id;
            return std::string();
        }
        m_serverGroupId = *record->m_string;
    }
    return *m_serverGroupId;
}

bool Group::readMemberPrivateVerificationKey(std::vector<std::uint8_t>& out) const {
    auto const record = m_database->getRecord(id, Names::InternalData, database::DataTableRecordKey::SigningPrivateKey);
    if (!record) {
        ORV_LOG(6) << *this << "::readMemberPrivateVerificationKey: "
                   << "SigningPrivateKey record not found";
        return false;
    }
    auto const bytes = record->getByteArray();
    if (!bytes) {
        ORV_LOG(2) << *this << "::readMemberPrivateVerificationKey: "
                   << "SigningPrivateKey could not be read from record";
        return false;
    }
    out = *bytes;
    ORV_LOG(7) << *this << "::readMemberPrivateVerificationKey: read length=" << out.size();
    return true;
}

std::string Group::loadLatestGroupUpdateTimestamp() const {
    if (!m_latestGroupUpdateTimestamp) {
        m_latestGroupUpdateTimestamp = std::to_string(m_database->getLatestGroupUpdateTimestamp(id));
        ORV_LOG(6) << "Group::loadLatestGroupUpdateTimestamp : Loaded value " << *m_latestGroupUpdateTimestamp
                   << " for groupId " << id;
    }
    return *m_latestGroupUpdateTimestamp;
}

bool Group::prv_updated(std::string const& suffix, char const* section, boost::optional<bool>& cache) const {
    if (!cache) {
        ORV_LOG(6) << *this << "::is" << section << "Updated: reading value from db";
        cache = m_database->getNotification(uri + suffix, id);
        ORV_LOG(6) << *this << "::is" << section << "Updated: value=" << (*cache ? "true" : "false");
    }
    return *cache;
}

bool Group::isGroupUpdated() const { return prv_updated("", "Group", m_groupUpdated); }
bool Group::isCalendarUpdated() const {
    return prv_updated(database::SplatTableRecordKeySuffix::GroupLobbyCalendar, "Calendar", m_calendarUpdated);
}
bool Group::isChatsUpdated() const {
    return prv_updated(database::SplatTableRecordKeySuffix::GroupLobbyChats, "Chats", m_chatsUpdated);
}
bool Group::isListsUpdated() const {
    return prv_updated(database::SplatTableRecordKeySuffix::GroupLobbyLists, "Lists", m_listsUpdated);
}
bool Group::isMembersUpdated() const {
    return prv_updated(database::SplatTableRecordKeySuffix::GroupMembers, "Members", m_membersUpdated);
}
bool Group::isPicturesUpdated() const {
    return prv_updated(database::SplatTableRecordKeySuffix::GroupLobbyPictures, "Pictures", m_picturesUpdated);
}

bool Group::loadAll(database::DatabaseManager& database, std::vector<std::unique_ptr<Group>>& out) {
    ORV_LOG(6) << st_tag << "::loadAll()";
    if (!database.readGroups(out)) {
        ORV_LOG(2) << st_tag << "::loadAll() cannot list groups";
        return false;
    }
    for (auto it = out.begin(); it != out.end();) {
        if ((*it)->availability != 0) {
            ORV_LOG(6) << st_tag << "::loadAll() " << **it << " is not available and is being removed from the list.";
            it = out.erase(it);
        } else {
            ++it;
        }
    }
    ORV_LOG(6) << st_tag << "::loadAll() Successfully loaded all groups.";
    return true;
}

void Group::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::name, displayName);
    object.addString(utils::str::uri, uri);
    object.addString(utils::str::description, description);
    object.addBool(utils::str::isListsUpdated, isListsUpdated());
    object.addBool(utils::str::isGroupUpdated, isGroupUpdated());
    object.addBool(utils::str::isAdmin, isAdmin());
    object.addBool(utils::str::isPicturesUpdated, isPicturesUpdated());
    object.addBool(utils::str::isCalendarUpdated, isCalendarUpdated());
    object.addString(utils::str::latestGroupUpdateTimestamp, loadLatestGroupUpdateTimestamp());
    object.addBool(utils::str::isChatsUpdated, isChatsUpdated());
    object.addBool(utils::str::allowNonAdminToInvite, allowNonAdminToInvite());
    object.addString(utils::str::icon, std::to_string(getGroupIconIndex()));
    object.addBool(utils::str::showThisGroupsChatMessagesInTheMessageApp, showThisGroupsChatMessagesInTheMessageApp());
    object.addBool(utils::str::ignoreUpdatesForThisGroup, ignoreUpdatesForThisGroup());
    object.addBool(utils::str::canRequestAdminByPassword, canRequestAdminByPassword());
    object.addBool(utils::str::isMembersUpdated, isMembersUpdated());
    object.addString(utils::str::customIcon, getCustomGroupIconPath());
}

std::ostream& operator<<(std::ostream& out, Group const& group) {
    return out << "Group(id=" << group.id << ", name=" << utils::escaped(group.displayName)
               << ", uniqueName=" << utils::escaped(group.uniqueName) << ")";
}

}  // namespace tuq::data
