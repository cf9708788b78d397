// A user's part in a conversation.
#ifndef PAV_DATA_PARTICIPANT_H
#define PAV_DATA_PARTICIPANT_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

namespace orv::db {
class Executor;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Conversation;
class Uri;
class User;

class Participant {
public:
    // Prepared once by the master database.
    static char const* const sqlLookupById;
    static char const* const sqlLookupByUser;
    static char const* const sqlLoadAll;
    static char const* const sqlLoadAllInitial;
    static char const* const sqlEnforceMax;

    Participant(Participant&&) noexcept;
    ~Participant();

    // The local user's participant, inserted or made active.
    static Participant addLocalUser(db::MasterDb& database, Conversation const& conversation);
    // Inserted or updated to the given activity; a new one is initial while the conversation is new.
    static Participant addOrUpdate(db::MasterDb& database, Conversation const& conversation, User const& user,
                                   bool isActive);
    // not_found when the user has no row in the conversation.
    static Participant lookupByUser(db::MasterDb& database, Conversation const& conversation, User const& user);
    static Participant lookupByUser(db::MasterDb& database, std::int64_t conversationId, std::int64_t userId);
    // orv::db::db_error when missing.
    static Participant lookupById(db::MasterDb& database, std::int64_t id);
    // A new active participant for a contact; an existing row throws orv::db::db_error.
    static Participant fromUserUri(db::MasterDb& database, Conversation const& conversation, Uri const& uri);

    // False when the rows can't be read as participants; a store that fails to read raises
    // orv::db::db_error (never an empty or partial list).
    static bool loadAll(db::MasterDb& database, std::int64_t conversationId,
                        std::vector<std::unique_ptr<Participant>>& participants,
                        boost::optional<orv::pin::Pin> const& omitPin = boost::none);
    static bool loadAllInitial(db::MasterDb& database, std::int64_t conversationId,
                               std::vector<std::unique_ptr<Participant>>& participants);

    void activate();
    void deactivate();

    db::MasterDb& database;
    std::int64_t id = 0;
    std::int64_t conversationId = 0;
    std::unique_ptr<User> user;
    std::uint32_t timestamp = 0;
    bool isInitial = false;
    bool isNew = false;
    bool isActive = false;
    bool wasActive = false;

private:
    explicit Participant(db::MasterDb& database);
    void prv_readRow(orv::db::Executor& row);
    void prv_addOrUpdate(bool active, bool updatesPermitted);
    void prv_setActive(bool active);
};

std::ostream& operator<<(std::ostream& out, Participant const& participant);

}  // namespace pav::data

#endif
