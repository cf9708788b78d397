#include "wmgroups/data/Contact.h"

#include "wmgroups/utils/Uri.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <ostream>

namespace tuq::data {

Contact::Contact(std::string displayName_, orv::pin::Pin pin_, boost::optional<std::string> avatar_,
                 boost::optional<std::uint64_t> avatarTimestamp_, bool outOfCoverage_)
    : displayName(displayName_.empty() ? boost::to_lower_copy(pin_.text()) : std::move(displayName_)),
      pin(pin_),
      uri(utils::Uri::makeGroupContactUri(boost::to_lower_copy(pin_.text()))),
      avatar(std::move(avatar_)),
      avatarTimestamp(avatarTimestamp_),
      outOfCoverage(outOfCoverage_) {}

std::ostream& operator<<(std::ostream& out, Contact const& contact) {
    return out << "Contact(pin=" << contact.pin << ")";
}

}  // namespace tuq::data
