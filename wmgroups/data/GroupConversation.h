// One chat of a group (list "groupConversation"): its message lifetime, latest message and the
// members typing in it.
#ifndef TUQ_DATA_GROUPCONVERSATION_H
#define TUQ_DATA_GROUPCONVERSATION_H

#include "wmgroups/data/Group.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tuq::database {
class DatabaseManager;
}

namespace tuq::data {

class GroupConversation {
public:
    // The display names of the members typing in (group id, conversation URI), in PIN order.
    using Typers = std::function<std::vector<std::string>(std::uint32_t groupId, std::string const& uri)>;

    static std::string const listType;
    static constexpr std::uint64_t ForeverTtl = 9223372036854775807ull;
    static constexpr unsigned DefaultLifetime = 2;
    static constexpr unsigned LifetimeCount = 8;

    GroupConversation(database::DatabaseManager& database, Typers typers, std::uint32_t groupId, std::string name,
                      bool canDelete, unsigned keepMessagesFor = DefaultLifetime);

    // "tuqpim://conversation/" + group id + "-" + the percent-encoded name.
    static std::string generateConversationUri(std::uint32_t groupId, std::string const& name);
    static std::uint64_t lifetimeMillis(unsigned index);
    static std::string const& lifetimeName(unsigned index);
    // The largest index whose lifetime is not above the value.
    static unsigned lifetimeIndexFromMillis(std::uint64_t millis);
    // A name that is not in the table gives 7 ("Forever").
    static unsigned lifetimeIndexFromName(std::string const& name);

    // Without a list id the conversations of every group, else those of the group it names.
    template <typename ChatManager>
    static bool loadAll(ChatManager& chats, boost::optional<std::string> const& listId,
                        std::vector<std::unique_ptr<GroupConversation>>& out) {
        auto& groups = chats.getGroupManager();
        std::vector<std::unique_ptr<Group>> selected;
        if (!listId)
            groups.readGroups(selected);
        else if (!prv_isGroupUri(*listId) || !prv_select(groups.getGroupByUri(*listId), selected))
            return false;
        for (auto const& group : selected) prv_listed(group->id, chats.listConversations(group->id, out));
        return true;
    }

    void setLatestMessage(std::string const& text, std::uint64_t time);
    bool isGeneralDiscussion() const;
    bool isUpdated() const;
    // Forgets the cached answer of isUpdated.
    void resetUpdated() { m_isUpdated = boost::none; }
    std::string uri() const { return generateConversationUri(groupId, name); }
    void writeJson(std::string& out) const;

    std::uint32_t groupId;
    std::string name;
    bool canDelete;
    unsigned keepMessagesFor;
    boost::optional<std::string> latestMessage;
    boost::optional<std::uint64_t> latestTimestamp;

private:
    static bool prv_isGroupUri(std::string const& listId);
    // Appends the group the list id names; false, logged, for none.
    static bool prv_select(std::unique_ptr<Group> group, std::vector<std::unique_ptr<Group>>& selected);
    // Logs a group whose conversations did not load.
    static void prv_listed(std::uint32_t groupId, bool loaded);

    database::DatabaseManager* m_database;
    Typers m_typers;
    mutable boost::optional<bool> m_isUpdated;
};

}  // namespace tuq::data

#endif
