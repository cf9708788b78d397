#include "wmgroups/data/Contact.h"

#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/str.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <ostream>

namespace tuq::data {

namespace {
char const st_tag[] = "TUQ::data::Contact";
}

std::string const Contact::listType = "groupContact";

Contact::Contact(std::string displayName_, orv::pin::Pin pin_, boost::optional<std::string> avatar_,
                 boost::optional<std::uint64_t> avatarTimestamp_, bool outOfCoverage_)
    : displayName(displayName_.empty() ? boost::to_lower_copy(pin_.text()) : std::move(displayName_)),
      pin(pin_),
      uri(utils::Uri::makeGroupContactUri(boost::to_lower_copy(pin_.text()))),
      avatar(std::move(avatar_)),
      avatarTimestamp(avatarTimestamp_),
      outOfCoverage(outOfCoverage_) {}

bool Contact::loadAll(database::DatabaseManager& database, std::vector<Contact>& out) {
    return database.listContacts(out, boost::none, false);
}

bool Contact::elements(database::DatabaseManager& database, orv::json::parser::Array const& requested,
                       std::vector<Contact>& out) {
    utils::PinSet pins;
    for (orv::json::parser::Value const& element : requested) {
        orv::json::parser::Object const& object = element.asObject();
        try {
            utils::Uri uri;
            uri.parse(object.get(utils::str::uri).asString());
            pins.add(utils::pin::fromString(uri.getValue()));
        } catch (orv::json::parser::exception const&) {
            ORV_LOG(2) << st_tag << "::elements() - can't parse uri - skipping element";
        } catch (utils::invalid_uri const&) {
            ORV_LOG(2) << st_tag << "::elements() - can't parse uri - skipping element";
        }
    }
    if (pins.empty()) return true;
    return database.listContacts(out, pins, false);
}

void Contact::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::displayName, displayName);
    object.addString(utils::str::uri, uri);
    object.addString(utils::str::pin, boost::to_lower_copy(pin.text()));
    object.addOptional(utils::str::avatar, avatar);
    object.addBool(utils::str::outOfCoverage, outOfCoverage);
    object.addOptional(utils::str::avatarTimestamp, avatarTimestamp, true);
}

std::ostream& operator<<(std::ostream& out, Contact const& contact) {
    return out << "Contact(pin=" << contact.pin << ")";
}

}  // namespace tuq::data
