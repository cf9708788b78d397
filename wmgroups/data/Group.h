// One shared group as this phone holds it: a row of table Groups. The UI's questions about the
// group (administrator, icon, options) are answered by the managers that own those records.
#ifndef TUQ_DATA_GROUP_H
#define TUQ_DATA_GROUP_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class Group {
public:
    static constexpr std::uint16_t DefaultIconIndex = 0;
    static constexpr std::uint16_t MinIconIndex = 0;
    static constexpr std::uint16_t MaxIconIndex = 14;

    Group(database::DatabaseManager& database, std::string ownPin, std::uint32_t id, std::string uniqueName,
          std::string displayName, std::string description, std::int32_t availability);

    // "tuqpim://group/" + the decimal id.
    static std::string makeUri(std::uint32_t id);
    // The URI's value as a decimal id; 0 for a text that is no URI or whose value is no number.
    static std::uint32_t getIdFromUri(std::string const& text);

    static std::string const listType;

    // Answers read from the group's own tables, cached in this object on first use.
    bool isAdmin() const;
    bool allowNonAdminToInvite() const;
    bool canRequestAdminByPassword() const;
    bool showThisGroupsChatMessagesInTheMessageApp() const;
    bool ignoreUpdatesForThisGroup() const;
    std::uint16_t getGroupIconIndex() const;
    std::string getCustomGroupIconPath() const;
    std::string getServerGroupId() const;
    bool readMemberPrivateVerificationKey(std::vector<std::uint8_t>& out) const;
    std::string loadLatestGroupUpdateTimestamp() const;
    bool isGroupUpdated() const;
    bool isCalendarUpdated() const;
    bool isChatsUpdated() const;
    bool isListsUpdated() const;
    bool isMembersUpdated() const;
    bool isPicturesUpdated() const;

    // The available groups, for requestListAll of "group".
    static bool loadAll(database::DatabaseManager& database, std::vector<std::unique_ptr<Group>>& out);
    void writeJson(std::string& out) const;

    database::DatabaseManager& database() const { return *m_database; }
    std::string const& ownPin() const { return m_ownPin; }

    std::uint32_t id;
    std::string uniqueName;
    std::string displayName;
    std::string description;
    std::string uri;
    std::int32_t availability;

private:
    bool prv_has(std::string const& table, std::string const& key, char const* method,
                 boost::optional<bool>& cache) const;
    bool prv_updated(std::string const& suffix, char const* section, boost::optional<bool>& cache) const;

    database::DatabaseManager* m_database;
    std::string m_ownPin;
    mutable boost::optional<bool> m_isAdmin, m_allowNonAdminToInvite, m_canRequestAdminByPassword, m_showChats,
        m_ignoreUpdates;
    mutable boost::optional<std::string> m_serverGroupId, m_latestGroupUpdateTimestamp;
    mutable boost::optional<std::uint16_t> m_iconIndex;
    mutable boost::optional<bool> m_groupUpdated, m_calendarUpdated, m_chatsUpdated, m_listsUpdated, m_membersUpdated,
        m_picturesUpdated;
};

std::ostream& operator<<(std::ostream& out, Group const& group);

}  // namespace tuq::data

#endif
