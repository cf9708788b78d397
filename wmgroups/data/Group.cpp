#include "wmgroups/data/Group.h"

#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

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

std::ostream& operator<<(std::ostream& out, Group const& group) {
    return out << "Group(id=" << group.id << ", name=" << utils::escaped(group.displayName)
               << ", uniqueName=" << utils::escaped(group.uniqueName) << ")";
}

}  // namespace tuq::data
