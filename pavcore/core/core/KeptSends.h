// What waits in a transport's queue for a sender that keeps nothing of it once the core took it
// (the groups service's requests through the proxy object, the core's invitations by PIN): stored
// while the queue holds it, forgotten as it leaves the queue (sent or given up), and queued again
// at the next start, in the order it was kept, ahead of anything new. A store that refuses it
// leaves it in the queue alone, as before: it goes while the core runs. The queues' hand-off
// (handOff) forgets each before it goes, and it goes only once that is committed: a core that ends
// between the two has either not sent it (kept) or forgotten it, never both. A sender that had not
// heard the earlier run took a request sends it again: it goes once (takenBefore).
//
// Its table is not a schema version: it is made at the first start that needs it, and an older
// reader ignores it.
#ifndef PAV_CORE_KEPTSENDS_H
#define PAV_CORE_KEPTSENDS_H

#include "protocol/qmt/RateLimiter.h"

#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::db {
class Batch;
}
namespace pav::db {
class MasterDb;
}

namespace pav::core {

class KeptSends {
public:
    // The socket it waits for: the server link's ORV_IM, or CMIME.
    enum class Kind { OrvIm = 1, Cmime = 2 };
    struct Kept {
        std::int64_t id = 0;
        Kind kind = Kind::OrvIm;
        std::vector<std::string> pins;
        std::string payload;
    };
    using Dequeue = orv::qmt::RateLimiter::DequeueFunction;
    // Sends with the dequeue function given; true when the queue took it (Queued).
    using Send = std::function<bool(Dequeue const& dequeue)>;

    // Makes the table when the file has none; throws orv::db::db_error.
    explicit KeptSends(db::MasterDb& database);
    KeptSends(KeptSends const&) = delete;
    KeptSends& operator=(KeptSends const&) = delete;

    // Sends the payload for the PINs (none: to the server) and keeps it while the queue holds it.
    void send(Kind kind, std::vector<std::string> const& pins, std::string const& payload, Send const& send);
    // What an earlier run kept, each given to send again in the order kept; what the queue takes
    // again stays kept in its place, the rest is forgotten. How many went again.
    using Resend = std::function<bool(Kept const& kept, Dequeue const& dequeue)>;
    std::size_t resume(Resend const& resend);

    // A request its sender sends again that this run sent again at its start from what an earlier
    // run kept (the sender had not heard that the earlier run took it): true once for each, and it
    // is not sent twice.
    bool takenBefore(Kind kind, std::vector<std::string> const& pins, std::string const& payload);

    // What is kept, in order; empty when the store can't be read.
    std::vector<Kept> load() const;

    // For the transports' queues (RateLimiter::setHandOff): a kept datagram is forgotten as it leaves,
    // committed before it goes (what the batch holds commits first). Forgotten inside a transaction
    // of its own that can't commit yet, it is forgotten once it went, as without the hand-off.
    orv::qmt::RateLimiter::HandOff handOff();
    void setBatch(orv::db::Batch* batch) { m_batch = batch; }

private:
    // The row a datagram in the queue is kept in: its id none until it is stored, or once it is
    // forgotten (left: the id it had, while it may be kept again in its place).
    struct Entry {
        Kept kept;
        boost::optional<std::int64_t> id;
        boost::optional<std::int64_t> left;
    };
    using Row = std::shared_ptr<Entry>;
    // The dequeue function of a kept datagram, which the hand-off knows it by.
    struct Forget;
    Dequeue prv_dequeue(Row const& row);
    void prv_keep(Row const& row);
    // True when the row was forgotten now.
    bool prv_forget(Row const& row);
    // The row forgotten as its datagram left, which the transport refused for now, in its place again.
    void prv_restore(Row const& row);

    db::MasterDb& m_database;
    orv::db::Batch* m_batch = nullptr;
    // What the start sent again from what an earlier run kept, until its sender sends it again.
    std::multiset<std::string> m_resumed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace pav::core

#endif
