#include "pavcore/core/data/ChannelOwnerProfile.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/log/SlogHelper.h"

namespace pav::data {

std::string const ChannelOwnerProfile::globalName = "channelOwnerProfile";

namespace {

using Text = boost::optional<std::string> ChannelOwnerProfile::*;

// The text members with their column, parameter and JSON key, in column order.
struct TextColumn {
    Text member;
    char const* column;
    char const* name;
};

TextColumn const st_texts[] = {
    {&ChannelOwnerProfile::name, "Name", "name"},
    {&ChannelOwnerProfile::businessName, "BusinessName", "businessName"},
    {&ChannelOwnerProfile::emailAddress, "EmailAddress", "emailAddress"},
    {&ChannelOwnerProfile::secondaryEmailAddress, "SecondaryEmailAddress", "secondaryEmailAddress"},
    {&ChannelOwnerProfile::phoneNumber, "PhoneNumber", "phoneNumber"},
    {&ChannelOwnerProfile::street, "Street", "street"},
    {&ChannelOwnerProfile::city, "City", "city"},
    {&ChannelOwnerProfile::region, "Region", "region"},
    {&ChannelOwnerProfile::postalCode, "PostalCode", "postalCode"},
    {&ChannelOwnerProfile::country, "Country", "country"},
};
// The first five are the owner's own values, the rest the parts of the address.
std::size_t const st_addressStart = 5;

std::string buildSelect() {
    std::string sql = "select  CreatedOnServer";
    for (auto const& text : st_texts) {
        sql += std::string(", ") + text.column;
    }
    return sql + " from  ChannelOwnerProfile";
}

std::string buildUpdate() {
    std::string sql = "update  ChannelOwnerProfile set   CreatedOnServer = coalesce(@createdOnServer, CreatedOnServer)";
    for (auto const& text : st_texts) {
        sql += std::string(",  ") + text.column + " = coalesce(@" + text.name + ", " + text.column + ")";
    }
    return sql;
}

std::string const st_select = buildSelect();
std::string const st_update = buildUpdate();

}  // namespace

ChannelOwnerProfile::ChannelOwnerProfile(db::MasterDb& database) {
    orv::db::CachedStatement statement(database.m_database, st_select);
    orv::db::Executor executor(statement);
    if (!executor.nextRow()) {
        throw not_found("No ChannelOwnerProfile exists");
    }
    createdOnServer = executor.getOptionalBool();
    for (auto const& text : st_texts) {
        this->*text.member = executor.getOptionalString();
    }
}

bool ChannelOwnerProfile::isCreatedOnServer(db::MasterDb& database) {
    try {
        orv::db::CachedStatement statement(database.m_database, "select  CreatedOnServer from  ChannelOwnerProfile");
        orv::db::Executor executor(statement);
        if (!executor.nextRow()) {
            ORV_LOG(2) << "pav::data::ChannelOwnerProfile: No Channel Owner Profile exists";
            return false;
        }
        return executor.getBool();
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << "pav::data::ChannelOwnerProfile: Can't check if owner was created";
        return false;
    }
}

bool ChannelOwnerProfile::update(db::MasterDb& database, ChannelOwnerProfile const& profile) {
    try {
        orv::db::CachedStatement statement(database.m_database, st_update);
        orv::db::Executor executor(statement);
        orv::db::bindOptional(executor, "@createdOnServer", profile.createdOnServer);
        for (auto const& text : st_texts) {
            orv::db::bindOptional(executor, std::string("@") + text.name, profile.*text.member);
        }
        executor.run();
        return true;
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << "pav::data::ChannelOwnerProfile: Error updating ChannelOwnerProfile";
        return false;
    }
}

void ChannelOwnerProfile::writeJson(orv::json::Array& globals) const {
    auto global = globals.beginObject();
    global.addString("name", globalName);
    auto value = global.beginObject("value");
    for (std::size_t i = 0; i < st_addressStart; ++i) {
        value.addOptional(st_texts[i].name, this->*st_texts[i].member);
    }
    auto address = value.beginObject("address");
    for (std::size_t i = st_addressStart; i < std::size(st_texts); ++i) {
        address.addOptional(st_texts[i].name, this->*st_texts[i].member);
    }
}

}  // namespace pav::data
