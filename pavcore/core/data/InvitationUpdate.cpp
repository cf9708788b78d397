#include "pavcore/core/data/InvitationUpdate.h"

#include "runtime/json/Object.h"
#include "runtime/string/Print.h"

#include <iterator>
#include <ostream>
#include <sstream>

namespace pav::data {

std::string const InvitationUpdate::listType = "pendingContact";

namespace {
char const* const statusNames[] = {"New", "Accepted", "BadPassword", "Rejected", "Cached"};
}

std::ostream& operator<<(std::ostream& out, InvitationStatus::type status) {
    if (status >= 0 && status < static_cast<std::int32_t>(std::size(statusNames))) return out << statusNames[status];
    return orv::string::printEnumCode(out, status);
}

void InvitationUpdate::writeJson(orv::json::Object& element) const {
    element.addQuoted("id", id);
    if (status) {
        std::ostringstream name;
        name << *status;
        element.addString("status", name.str());
    }
    if (userUri) element.addString("userUri", userUri->text());
}

std::ostream& operator<<(std::ostream& out, InvitationUpdate const& update) {
    out << "(id=" << update.id;
    if (update.userUri) out << ", userUri=" << *update.userUri;
    if (update.status) out << ", status=" << *update.status;
    return out << ")";
}

}  // namespace pav::data
