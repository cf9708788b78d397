// An open master database with the local user's row and the channels data directory, for the
// channel records' tests.
#ifndef PAV_CORE_TESTS_CHANNELFIXTURE_H
#define PAV_CORE_TESTS_CHANNELFIXTURE_H

#include "pavcore/core/tests/MasterDbFixture.h"
#include "runtime/json/Array.h"

#include <boost/filesystem/operations.hpp>
#include <boost/optional/optional_io.hpp>

#include <string>

namespace pav::test {

class ChannelFixture : public MasterDbFixture {
protected:
    ChannelFixture() {
        boost::filesystem::create_directory(m_config.channelsDataDirectory);
        open();
        exec(
            "insert or ignore into Users (UserId, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored)"
            " values (0, 0, '', '', '', '', 0)");
    }

    db::MasterDb& database() { return *m_master; }

    // The one element a record writes, as text.
    template <typename Record>
    static std::string element(Record const& record) {
        std::string out;
        {
            orv::json::Array elements(out);
            record.writeJson(elements);
        }
        return out.substr(1, out.size() - 2);
    }

    // A channel row written directly, with its owner.
    long long insertChannel(std::string const& externalId, int status = 0, std::string const& owner = "0") {
        exec(
            "insert into Channels (ExternalId, Status, OwnerId, IsSubscriber, HasNewPost, IsNewPushedChannel)"
            " values (" +
            (externalId.empty() ? std::string("null") : "'" + externalId + "'") + ", " + std::to_string(status) + ", " +
            owner + ", 1, 0, 0)");
        return m_master->m_database.lastInsertRowId();
    }
};

}  // namespace pav::test

#endif
