#include "pavcore/core/data/Location.h"

#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pav::data {

std::string const Location::listType = "location";

namespace {

char const className[] = "pav::data::Location";
std::string const baseQuery =
    "select   LocationId,   UiId,   Latitude,   Longitude,   Altitude,   Accuracy,   Name,   Street,   City,"
    "   State,   Country,   PostalCode from   Locations";
std::string const ofConversation =
    "LocationId in (select T.LocationId from TextMessages T where T.ConversationId = @id and T.LocationId is not "
    "null)";

// The optional members of an element, in the order of the element and of the columns after Longitude.
struct OptionalField {
    char const* key;
    boost::optional<std::string> Location::*member;
};
OptionalField const addressFields[] = {
    {"name", &Location::name},   {"street", &Location::street},   {"city", &Location::city},
    {"state", &Location::state}, {"country", &Location::country}, {"postalCode", &Location::postalCode},
};

boost::optional<std::string> optionalString(orv::json::parser::Object const& element, char const* key) {
    auto member = element.find(key);
    if (member == element.end()) return boost::none;
    return member->value->asString();
}

template <typename Run>
bool silently(Run run) {
    try {
        run();
    } catch (orv::db::db_error const&) {
        return false;
    }
    return true;
}

bool collect(db::MasterDb& database, std::string const& sql, std::int64_t conversationId,
             std::vector<std::int64_t>& ids) {
    orv::db::CachedStatement statement(database.m_database, sql);
    orv::db::Executor executor(statement);
    if (conversationId) executor.bindInt64("@id", conversationId);
    while (executor.nextRow()) ids.push_back(executor.getInt64());
    executor.requireDone();
    return true;
}

}  // namespace

Location::Location(db::MasterDb& database) : database(database) {}

std::string Location::normalise(std::string const& text, bool format) {
    char const* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    double const value = std::strtod(begin, &end);
    // Only a whole finite number: "12abc", "nan", "inf" and an empty text are refused.
    if (text.empty() || end != begin + text.size() || !std::isfinite(value) ||
        std::isspace(static_cast<unsigned char>(text[0])) || text.find_first_of("xX") != std::string::npos)
        throw orv::json::parser::exception("Invalid number in coordinates: value=" + text);
    if (!format || text.find('.') != std::string::npos) return text;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, value == std::floor(value) ? "%#.0f" : "%#.17f", value);
    return buffer;
}

void Location::prv_insert() {
    orv::db::CachedStatement statement(
        database.m_database,
        "insert into Locations (UiId, Latitude, Longitude, Altitude, Accuracy, Name, Street, "
        "City, State, Country, PostalCode) values (@uiId, @latitude, @longitude, @altitude, "
        "@accuracy, @name, @street, @city, @state, @country, @postalCode);");
    orv::db::Executor executor(statement);
    orv::db::bindOptional(executor, "@uiId", uiId);
    executor.bindString("@latitude", latitude).bindString("@longitude", longitude);
    orv::db::bindOptional(executor, "@altitude", altitude);
    orv::db::bindOptional(executor, "@accuracy", accuracy);
    for (OptionalField const& field : addressFields)
        orv::db::bindOptional(executor, std::string("@") + field.key, this->*field.member);
    executor.run();
    id = database.m_database.lastInsertRowId();
}

Location Location::create(db::MasterDb& database, std::string const& latitude, std::string const& longitude,
                          boost::optional<std::string> const& altitude, boost::optional<std::string> const& accuracy,
                          boost::optional<std::string> const& name, boost::optional<std::string> const& street,
                          boost::optional<std::string> const& city, boost::optional<std::string> const& state,
                          boost::optional<std::string> const& country, boost::optional<std::string> const& postalCode) {
    auto orNull = [](boost::optional<std::string> const& value) {
        return value && !value->empty() ? value : boost::none;
    };
    Location location(database);
    location.latitude = latitude;
    location.longitude = longitude;
    location.altitude = orNull(altitude);
    location.accuracy = orNull(accuracy);
    location.name = orNull(name);
    location.street = orNull(street);
    location.city = orNull(city);
    location.state = orNull(state);
    location.country = orNull(country);
    location.postalCode = orNull(postalCode);
    location.prv_insert();
    return location;
}

Location Location::createFromElement(ListContext const& context, orv::json::parser::Object const& element) {
    db::MasterDb& database = context.database;
    Location location(database);
    location.uiId = element.get("uiId").asString();
    location.latitude = normalise(element.get("latitude").asString(), true);
    location.longitude = normalise(element.get("longitude").asString(), true);
    // The UI sends an unknown altitude or accuracy as an empty text: none.
    location.altitude = optionalString(element, "altitude");
    if (location.altitude && location.altitude->empty()) location.altitude = boost::none;
    if (location.altitude) location.altitude = normalise(*location.altitude, true);
    location.accuracy = optionalString(element, "horizontalAccuracy");
    if (location.accuracy && location.accuracy->empty()) location.accuracy = boost::none;
    if (location.accuracy) location.accuracy = normalise(*location.accuracy, false);
    for (OptionalField const& field : addressFields) location.*field.member = optionalString(element, field.key);
    location.prv_insert();
    return location;
}

void Location::prv_readRow(orv::db::Executor& row) {
    id = row.getInt64();
    uiId = row.getOptionalString();
    latitude = row.getString();
    longitude = row.getString();
    altitude = row.getOptionalString();
    accuracy = row.getOptionalString();
    for (OptionalField const& field : addressFields) this->*field.member = row.getOptionalString();
}

Location Location::prv_load(db::MasterDb& database, std::string const& where, std::string const& failure,
                            void (*bind)(orv::db::Executor&, void const*), void const* key) {
    orv::db::CachedStatement statement(database.m_database, baseQuery + " where " + where + ";");
    orv::db::Executor executor(statement);
    bind(executor, key);
    if (!executor.nextRow()) throw orv::db::db_error(failure);
    Location location(database);
    location.prv_readRow(executor);
    return location;
}

Location Location::loadByUiId(db::MasterDb& database, std::string const& uiId) {
    return prv_load(
        database, "UiId = @key", "Failed to load Location with UiId=" + uiId,
        [](orv::db::Executor& e, void const* key) { e.bindString("@key", *static_cast<std::string const*>(key)); },
        &uiId);
}

Location Location::loadById(db::MasterDb& database, std::int64_t wanted) {
    return prv_load(
        database, "LocationId = @key", "Failed to load Location with LocationId=" + std::to_string(wanted),
        [](orv::db::Executor& e, void const* key) { e.bindInt64("@key", *static_cast<std::int64_t const*>(key)); },
        &wanted);
}

bool Location::loadAll(ListContext const& context, List& locations) {
    db::MasterDb& database = context.database;
    locations.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, baseQuery + ";");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            std::unique_ptr<Location> location(new Location(database));
            location->prv_readRow(executor);
            locations.push_back(std::move(location));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Error retrieving Locations: " << e.what() << "\n";
        return false;
    }
    return true;
}

bool Location::remove(db::MasterDb& database, std::int64_t wanted) {
    return silently([&] {
        orv::db::CachedStatement statement(database.m_database, "delete from Locations where LocationId = @id;");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", wanted).run();
    });
}

bool Location::collectForConversation(db::MasterDb& database, std::int64_t conversationId,
                                      std::vector<std::int64_t>& ids) {
    return silently([&] {
        collect(database, "select LocationId from Locations where " + ofConversation + ";", conversationId, ids);
    });
}

bool Location::removeForConversation(db::MasterDb& database, std::int64_t conversationId,
                                     std::vector<std::int64_t>& removedIds) {
    std::vector<std::int64_t> ids;
    bool const done = silently([&] {
        collect(database, "select LocationId from Locations where " + ofConversation + ";", conversationId, ids);
        if (ids.empty()) return;
        orv::db::CachedStatement statement(database.m_database, "delete from Locations where " + ofConversation + ";");
        orv::db::Executor executor(statement);
        executor.bindInt64("@id", conversationId).run();
    });
    if (done) removedIds.insert(removedIds.end(), ids.begin(), ids.end());
    return done;
}

bool Location::removeAll(db::MasterDb& database, std::vector<std::int64_t>& removedIds) {
    std::vector<std::int64_t> ids;
    bool const done = silently([&] {
        collect(database, "select LocationId from Locations;", 0, ids);
        if (ids.empty()) return;
        orv::db::CachedStatement statement(database.m_database, "delete from Locations;");
        orv::db::Executor(statement).run();
    });
    if (done) removedIds.insert(removedIds.end(), ids.begin(), ids.end());
    return done;
}

void Location::writeJson(orv::json::Object& element) const {
    element.addString("id", std::to_string(id));
    if (uiId) element.addString("uiId", *uiId);
    element.addString("latitude", latitude);
    element.addString("longitude", longitude);
    if (altitude) element.addString("altitude", *altitude);
    if (accuracy) element.addString("horizontalAccuracy", *accuracy);
    for (OptionalField const& field : addressFields)
        if (this->*field.member) element.addString(field.key, *(this->*field.member));
}

}  // namespace pav::data
