#include "wmgroups/data/GroupMember.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/str.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <algorithm>
#include <cstddef>
#include <ostream>

namespace tuq::data {

std::string const GroupMember::listType = "groupMember";

std::string GroupMember::uri() const { return utils::Uri::makeGroupContactUri(boost::to_lower_copy(pin.text())); }

void GroupMember::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::uri, uri());
    object.addBool(utils::str::isAdmin, isAdmin);
    object.addBool(utils::str::noLongerMember, noLongerMember);
}

bool GroupMember::loadAll(database::DatabaseManager& database, boost::optional<std::string> const& listId,
                          std::vector<GroupMember>& out) {
    char const tag[] = "TUQ::data::GroupMember";
    if (!listId) {
        ORV_LOG(2) << tag << "::loadAll(): No listId found; cannot load group members";
        return false;
    }
    std::uint32_t const groupId = Group::getIdFromUri(*listId);
    if (groupId == 0) {
        ORV_LOG(3) << tag << "::loadAll() no groupId with groupUri=" << *listId;
        return false;
    }
    ORV_LOG(6) << tag << "::loadAll() groupId=" << groupId;
    std::size_t const first = out.size();
    if (!database.listGroupMembers(groupId, out)) return false;
    // A phone the user's account moved from is no other member: the user is listed once.
    core::Profile const& profile = database.profile();
    out.erase(std::remove_if(out.begin() + std::ptrdiff_t(first), out.end(),
                             [&profile](GroupMember const& member) { return profile.isFormerPin(member.pin); }),
              out.end());
    return true;
}

std::ostream& operator<<(std::ostream& out, GroupMember const& member) {
    out << "GroupMember(pin=" << member.pin;
    if (member.isAdmin) out << " isAdmin";
    if (member.isQuestionable) out << " isQuestionable";
    return out << ")";
}

}  // namespace tuq::data
