// An invitation to a channel sent to or received from a contact in a chat (table ChannelInvitations).
#ifndef PAV_DATA_CHANNELINVITATION_H
#define PAV_DATA_CHANNELINVITATION_H

#include <boost/optional.hpp>
#include "pavcore/core/data/ListContext.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::db {
class Executor;
}

namespace orv::json {
class Array;
}

namespace orv::orv_im {
class Address;
}

namespace orv::json::parser {
class Object;
}

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ChannelInvitation {
public:
    struct Status {
        enum type : std::int32_t { Pending = 0, Accepted = 1, FailedToSubscribe = 2 };
    };

    // A change of one invitation's status.
    struct Update {
        static std::string const listType;

        Update(std::int64_t id, Status::type status) : id(id), status(status) {}
        void writeJson(orv::json::Array& elements) const;

        std::int64_t id;
        Status::type status;
    };

    static std::string const listType;

    // Stores a new pending, unread invitation created now; throws orv::db::db_error.
    ChannelInvitation(db::MasterDb& database, std::string const& externalChannelId, std::int32_t externalId,
                      boost::optional<std::string> const& caption, bool incoming);
    // Throws not_found.
    ChannelInvitation(db::MasterDb& database, std::int64_t id);
    // The invitation named by the request's "id"; throws the JSON reader's errors and not_found.
    ChannelInvitation(ListContext const& context, orv::json::parser::Object const& request);
    ChannelInvitation(db::MasterDb& database, orv::db::Executor& row);

    static bool loadAll(ListContext const& context, std::vector<ChannelInvitation>& invitations);
    static bool loadAllIncoming(db::MasterDb& database, std::string const& externalChannelId,
                                std::vector<ChannelInvitation>& invitations);
    // Every received invitation to the channel with the chat address of its sender; invitations
    // whose chat message is gone are left out. Shared, so a caller can keep them while it waits.
    using WithSender = std::pair<std::shared_ptr<ChannelInvitation>, orv::orv_im::Address>;
    static bool loadIncomingWithSenders(db::MasterDb& database, std::string const& externalChannelId,
                                        std::vector<WithSender>& invitations);
    static bool update(db::MasterDb& database, Update const& update);
    static bool remove(db::MasterDb& database, std::int64_t id);

    db::MasterDb& database() const { return *m_database; }
    std::int64_t id() const { return m_id; }
    std::string const& externalChannelId() const { return m_externalChannelId; }
    boost::optional<std::int32_t> const& externalId() const { return m_externalId; }
    boost::optional<std::string> const& caption() const { return m_caption; }
    bool incoming() const { return m_incoming; }
    std::uint64_t timestamp() const { return m_timestamp; }
    bool isRead() const { return m_isRead; }
    Status::type status() const { return m_status; }

    void writeJson(orv::json::Array& elements) const;

private:
    db::MasterDb* m_database;
    std::int64_t m_id;
    std::string m_externalChannelId;
    boost::optional<std::int32_t> m_externalId;
    boost::optional<std::string> m_caption;
    bool m_incoming;
    std::uint64_t m_timestamp;
    bool m_isRead;
    Status::type m_status;
};

std::ostream& operator<<(std::ostream& out, ChannelInvitation::Status::type status);
std::ostream& operator<<(std::ostream& out, ChannelInvitation const& invitation);

}  // namespace pav::data

#endif
