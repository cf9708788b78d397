#include "pavcore/core/data/PinToUser.h"

#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

#include <ostream>

namespace pav::data {

std::string const PinToUser::listType = "pinToUser";

namespace {
std::string const baseQuery =
    "select UP.Pin, U.UserId from Users U join UserPins UP on U.UserId = UP.UserId where U.UserId != 0;";
std::string const pinKey = "pin";
std::string const userUriKey = "userUri";
}  // namespace

PinToUser::PinToUser(ListContext const& context, orv::json::parser::Object const& request) {
    db::MasterDb& database = context.database;
    std::string text = request.get(pinKey).asString();
    try {
        orv::pin::normalize(text);
    } catch (orv::pin::invalid_pin const& e) {
        throw orv::json::parser::exception(
            std::string("orv::json::parser::exception: Error retrieving User URI by PIN; reason: ") + e.what());
    }
    pin = orv::pin::Pin(text);
    User::Fields fields;
    fields.pins.insert(pin);
    User user(database, fields, User::Match{false, false});
    userUri = user.uri();
}

bool PinToUser::loadAll(ListContext const& context, std::vector<std::unique_ptr<PinToUser>>& entries) {
    db::MasterDb& database = context.database;
    entries.clear();
    try {
        orv::db::CachedStatement select(database.m_database, baseQuery);
        orv::db::Executor executor(select);
        while (executor.nextRow()) {
            orv::pin::Pin pin = executor.getPin();
            std::int64_t const userId = executor.getInt64();
            entries.emplace_back(new PinToUser(pin, Uri(Uri::Type::User, userId)));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::PinToUser: Error retrieving pinToUsers: " << e.what();
        return false;
    } catch (orv::pin::invalid_pin const& e) {
        ORV_LOG(2) << "pav::data::PinToUser: Error retrieving pinToUsers: " << e.what();
        return false;
    }
    return true;
}

void PinToUser::writeJson(orv::json::Object& element) const {
    element.addString(pinKey, pin.text());
    element.addString(userUriKey, userUri.text());
}

std::ostream& operator<<(std::ostream& out, PinToUser const& entry) {
    return out << "pav::data::PinToUser[pin=" << entry.pin << ", userUri=" << entry.userUri << "]";
}

}  // namespace pav::data
