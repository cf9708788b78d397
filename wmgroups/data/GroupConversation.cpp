#include "wmgroups/data/GroupConversation.h"

#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

#include <boost/algorithm/string/predicate.hpp>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupConversation";

struct Lifetime {
    std::string name;
    std::uint64_t millis;
};

Lifetime const st_lifetimes[GroupConversation::LifetimeCount] = {
    {"1 day", 86400000ull},     {"2 days", 172800000ull},
    {"3 days", 259200000ull},   {"1 week", 604800000ull},
    {"2 weeks", 1209600000ull}, {"3 weeks", 1814400000ull},
    {"1 month", 2592000000ull}, {"Forever", GroupConversation::ForeverTtl},
};

}  // namespace

std::string const GroupConversation::listType = "groupConversation";

GroupConversation::GroupConversation(database::DatabaseManager& database, Typers typers, std::uint32_t groupId_,
                                     std::string name_, bool canDelete_, unsigned keepMessagesFor_)
    : groupId(groupId_),
      name(std::move(name_)),
      canDelete(canDelete_),
      keepMessagesFor(keepMessagesFor_ < LifetimeCount ? keepMessagesFor_ : DefaultLifetime),
      m_database(&database),
      m_typers(std::move(typers)) {}

std::string GroupConversation::generateConversationUri(std::uint32_t groupId, std::string const& name) {
    std::string text = "tuqpim://conversation/" + std::to_string(groupId) + "-";
    orv::string::uri::encode(text, name);
    return text;
}

std::uint64_t GroupConversation::lifetimeMillis(unsigned index) {
    return st_lifetimes[index < LifetimeCount ? index : DefaultLifetime].millis;
}

std::string const& GroupConversation::lifetimeName(unsigned index) {
    return st_lifetimes[index < LifetimeCount ? index : DefaultLifetime].name;
}

unsigned GroupConversation::lifetimeIndexFromMillis(std::uint64_t millis) {
    unsigned index = 0;
    for (unsigned i = 0; i < LifetimeCount; ++i)
        if (st_lifetimes[i].millis <= millis) index = i;
    return index;
}

unsigned GroupConversation::lifetimeIndexFromName(std::string const& name) {
    for (unsigned i = 0; i < LifetimeCount; ++i) {
        if (st_lifetimes[i].name == name) {
            ORV_LOG(6) << st_tag << ": Converting " << name << " to " << i;
            return i;
        }
    }
    ORV_LOG(6) << "Converting " << name << " to " << 7;
    return 7;
}

bool GroupConversation::prv_isGroupUri(std::string const& listId) {
    return boost::starts_with(listId, "tuqpim://group/");
}

bool GroupConversation::prv_select(std::unique_ptr<Group> group, std::vector<std::unique_ptr<Group>>& selected) {
    if (!group) {
        ORV_LOG(2) << st_tag << "::loadAll() Problem finding groupByUri";
        return false;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << group->id;
    selected.push_back(std::move(group));
    return true;
}

void GroupConversation::prv_listed(std::uint32_t groupId, bool loaded) {
    if (!loaded)
        ORV_LOG(3) << st_tag << "::loadAll() "
                   << "Problem loading conversations for groupId=" << groupId;
}

void GroupConversation::setLatestMessage(std::string const& text, std::uint64_t time) {
    latestMessage = text;
    latestTimestamp = time;
}

bool GroupConversation::isGeneralDiscussion() const { return boost::starts_with(name, utils::Const::ZeroWidthSpace); }

bool GroupConversation::isUpdated() const {
    if (!m_isUpdated) m_isUpdated = m_database->getNotification(uri(), groupId);
    return *m_isUpdated;
}

void GroupConversation::writeJson(std::string& out) const {
    std::string const conversationUri = uri();
    orv::json::Object object(out);
    object.addString(utils::str::keepMessagesFor, lifetimeName(keepMessagesFor));
    object.addBool(utils::str::generalDiscussion, isGeneralDiscussion());
    object.addString(utils::str::uri, conversationUri);
    object.addString(utils::str::groupUri, Group::makeUri(groupId));
    object.addString(utils::str::name, name);
    object.addBool(utils::str::canDelete, canDelete);
    object.addBool(utils::str::isUpdated, isUpdated());
    if (latestMessage && latestTimestamp) {
        object.addString(utils::str::latestMessage, *latestMessage);
        object.addString(utils::str::latestTimestamp,
                         *latestTimestamp == 0 ? std::string() : utils::millisToSecondsText(*latestTimestamp));
    }
    orv::json::Array typing = object.beginArray(utils::str::groupConversationStartedTyping);
    if (m_typers)
        for (std::string const& typer : m_typers(groupId, conversationUri)) typing.addString(typer);
}

}  // namespace tuq::data
