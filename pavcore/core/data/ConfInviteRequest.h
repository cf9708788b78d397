// A conference member's request to add somebody, waiting for the local user (list "conferenceInvitation").
#ifndef PAV_DATA_CONFINVITEREQUEST_H
#define PAV_DATA_CONFINVITEREQUEST_H

#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Uri.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Executor;
}
namespace orv::json {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class Participant;
class User;
struct RemovedUri;

class ConfInviteRequest {
public:
    struct State {
        enum type : std::int32_t { Pending = 0, Accepted = 1, Denied = 2 };
    };
    using List = std::vector<std::unique_ptr<ConfInviteRequest>>;

    static std::string const listType;

    ConfInviteRequest(ConfInviteRequest&&) noexcept;
    ~ConfInviteRequest();

    // A new Pending request; takes the invitee.
    static ConfInviteRequest create(db::MasterDb& database, Participant const& invitor, std::unique_ptr<User> invitee);
    // not_found when missing.
    static ConfInviteRequest loadById(db::MasterDb& database, std::int64_t id);
    static ConfInviteRequest setState(db::MasterDb& database, std::int64_t id, bool accepted);
    static bool loadAll(ListContext const& context, List& requests);
    static bool collectForConversation(db::MasterDb& database, std::int64_t conversationId,
                                       std::vector<std::int64_t>& requestIds,
                                       std::vector<std::int64_t>* invitedUserIds = nullptr);
    static bool remove(db::MasterDb& database, std::int64_t id, boost::optional<RemovedUri>& removed);
    static bool removeAllForConversation(db::MasterDb& database, std::int64_t conversationId,
                                         std::vector<std::int64_t>& removedIds, std::vector<RemovedUri>& removedUsers);

    void writeJson(orv::json::Object& element) const;

    std::int64_t id = 0;
    std::int64_t conversationId = 0;
    Uri conferenceUri;
    std::unique_ptr<Participant> invitor;
    std::unique_ptr<User> invitee;
    State::type state = State::Pending;
    std::uint32_t timestamp = 0;

private:
    ConfInviteRequest();
    static std::unique_ptr<ConfInviteRequest> prv_fromRow(db::MasterDb& database, orv::db::Executor& row);
};

std::ostream& operator<<(std::ostream& out, ConfInviteRequest const& request);
std::ostream& operator<<(std::ostream& out, ConfInviteRequest::State::type state);

}  // namespace pav::data

#endif
