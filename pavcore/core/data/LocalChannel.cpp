#include "pavcore/core/data/LocalChannel.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Array.h"
#include "runtime/log/SlogHelper.h"

#include <sstream>

namespace pav::data {

std::string const LocalChannel::listType = "localChannel";

LocalChannel::LocalChannel(Uri const& uri) : m_uri(uri) {
    if (uri.type() != Uri::Type::ChannelExternal && uri.type() != Uri::Type::ChannelInternal) {
        std::ostringstream reason;
        reason << "LocalChannel cannot be constructed with a URI of type=" << uri.type();
        throw invalid_uri(uri.text(), reason.str());
    }
}

bool LocalChannel::loadAll(ListContext const& context, std::vector<LocalChannel>& channels) {
    db::MasterDb& database = context.database;
    channels.clear();
    try {
        orv::db::CachedStatement statement(database.m_database, "select ChannelId, ExternalId from Channels");
        orv::db::Executor executor(statement);
        while (executor.nextRow()) {
            long long const id = executor.getInt64();
            auto const externalId = executor.getOptionalString();
            try {
                channels.emplace_back(externalId ? Uri(Uri::Type::ChannelExternal, *externalId)
                                                 : Uri(Uri::Type::ChannelInternal, id));
            } catch (invalid_uri const& e) {
                ORV_LOG(2) << "pav::data::LocalChannel: Skipping invalid URI: " << e.what();
            }
        }
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::LocalChannel: Error retrieving channel URIs: " << e.what();
        return false;
    }
}

void LocalChannel::writeJson(orv::json::Array& elements) const {
    auto element = elements.beginObject();
    element.addString("uri", m_uri.text());
}

}  // namespace pav::data
