#include "wmgroups/data/GroupMember.h"

#include "runtime/json/Object.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/str.h"

#include <boost/algorithm/string/case_conv.hpp>

namespace tuq::data {

std::string const GroupMember::listType = "groupMember";

std::string GroupMember::uri() const { return utils::Uri::makeGroupContactUri(boost::to_lower_copy(pin.text())); }

void GroupMember::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::uri, uri());
    object.addBool(utils::str::isAdmin, isAdmin);
    object.addBool(utils::str::noLongerMember, noLongerMember);
}

}  // namespace tuq::data
