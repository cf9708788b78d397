// A channel the local user owns or follows (table Channels), and transient channels from
// search and featured results.
#ifndef PAV_DATA_CHANNEL_H
#define PAV_DATA_CHANNEL_H

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/detail/channelColumns.h"

#include <boost/optional.hpp>

#include <bitset>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}

namespace orv::json {
class Array;
}

namespace orv::json::parser {
class Object;
}

namespace pav::db {
class MasterDb;
}

namespace pav::data {

class User;
struct RemovedUri;

class Channel {
public:
    struct Status {
        enum type : std::int32_t { Created = 0, Pending = 1, Failed = 2, Remote = 3 };
    };
    struct Error {
        enum type : std::int32_t {
            NetworkFailure = 0,
            ImageTooLarge = 1,
            ImageInvalidPath = 2,
            AuthorizationFailure = 3
        };
    };

    // Values of a new row, or the attributes to change in one: each setter marks its attribute.
    class Fields {
    public:
        using Text = boost::optional<std::string>;
        using StatusValue = Status::type;
        using ErrorValue = boost::optional<Error::type>;
        using Flag = bool;
        using OptionalFlag = boost::optional<bool>;
        using Number = boost::optional<double>;
        using Count = boost::optional<std::uint64_t>;

        static std::size_t const attributeCount = 35;
        enum Attribute : std::size_t {
#define PAV_CHANNEL_ATTRIBUTE(bit, Column, name, Type, Update) Column##Attribute = bit,
            PAV_CHANNEL_COLUMNS(PAV_CHANNEL_ATTRIBUTE)
#undef PAV_CHANNEL_ATTRIBUTE
                IsOwnerAttribute = 3,
        };

        Fields();

#define PAV_CHANNEL_SETTER(bit, Column, name, Type, Update) \
    void set##Column(Type const& value) {                   \
        m_##name = value;                                   \
        m_changes.set(bit);                                 \
    }                                                       \
    Type const& name() const { return m_##name; }
        PAV_CHANNEL_COLUMNS(PAV_CHANNEL_SETTER)
#undef PAV_CHANNEL_SETTER

        void setIsOwner(bool value) {
            m_isOwner = value;
            m_changes.set(IsOwnerAttribute);
        }
        bool isOwner() const { return m_isOwner; }

        // Selects the row that apply changes; no marker.
        void setId(std::int64_t id) { m_id = id; }
        boost::optional<std::int64_t> const& id() const { return m_id; }

        bool isSet(Attribute attribute) const { return m_changes.test(attribute); }
        std::bitset<attributeCount> const& changes() const { return m_changes; }

    private:
#define PAV_CHANNEL_MEMBER(bit, Column, name, Type, Update) Type m_##name;
        PAV_CHANNEL_COLUMNS(PAV_CHANNEL_MEMBER)
#undef PAV_CHANNEL_MEMBER
        bool m_isOwner;
        boost::optional<std::int64_t> m_id;
        std::bitset<attributeCount> m_changes;

        friend class Channel;
    };

    static std::string const listType;
    static std::string const featuredChannelListType;

    // Loaders; throw not_found.
    Channel(db::MasterDb& database, std::int64_t id);
    Channel(db::MasterDb& database, std::string const& externalId);
    // The channel named by the request's "uri".
    Channel(db::MasterDb& database, orv::json::parser::Object const& request);
    // A row of the base query.
    explicit Channel(orv::db::Executor& row);
    // A transient channel from server data; never stored. Throws invalid_remote_channel.
    explicit Channel(Fields const& remote);
    // Stores a new channel with its owner and data directory; a user made to own it goes to
    // ownerUser when given. Throws orv::db::db_error.
    Channel(db::MasterDb& database, Fields const& fields, std::unique_ptr<User>* ownerUser);

    static bool loadAll(db::MasterDb& database, std::vector<Channel>& channels);
    // Writes the marked attributes to the row named by the Fields' id, else by its external id.
    static bool apply(db::MasterDb& database, Fields const& fields, std::unique_ptr<User>* ownerUser = nullptr,
                      boost::optional<RemovedUri>* removedUser = nullptr);
    static bool existsByExternalId(db::MasterDb& database, std::string const& externalId);
    static bool isOwnedByLocalUser(db::MasterDb& database, std::string const& externalId);
    static std::int64_t idForExternalId(db::MasterDb& database, std::string const& externalId);
    static std::string externalIdForId(db::MasterDb& database, std::int64_t id);
    static bool remove(db::MasterDb& database, std::int64_t id);
    static bool removeByExternalId(db::MasterDb& database, std::string const& externalId);
    static bool removeIfFailed(db::MasterDb& database, std::int64_t id);
    static std::uint64_t unreadChannelCount(db::MasterDb& database);
    static std::uint64_t unreadPushedChannelCount(db::MasterDb& database);
    static void removeOrphanedDirectories(db::MasterDb& database);

    Uri const& uri() const { return m_uri; }
    boost::optional<std::int64_t> const& id() const { return m_id; }
    bool created() const { return m_created; }
    boost::optional<std::int64_t> const& ownerId() const { return m_ownerId; }
    // True when the local user owns the channel.
    bool isOwner() const;

#define PAV_CHANNEL_ACCESSOR(bit, Column, name, Type, Update) \
    Fields::Type const& name() const { return m_values.name(); }
    PAV_CHANNEL_COLUMNS(PAV_CHANNEL_ACCESSOR)
#undef PAV_CHANNEL_ACCESSOR

    // Empty without a row id.
    std::string dataDirectory(db::MasterDb const& database) const;
    // One element of the list "channel" or "featuredChannel".
    void writeJson(orv::json::Array& elements) const;

private:
    void prv_setUri();

    Uri m_uri;
    boost::optional<std::int64_t> m_id;
    bool m_created;
    boost::optional<std::int64_t> m_ownerId;
    Fields m_values;
};

std::ostream& operator<<(std::ostream& out, Channel::Status::type status);
std::ostream& operator<<(std::ostream& out, Channel::Error::type error);
std::ostream& operator<<(std::ostream& out, Channel const& channel);

}  // namespace pav::data

#endif
