// The errors of the service's work while its store refuses it (a full or failing disk): each text is
// said once for the whole wait, at its first, and as a debug line after (orv::log::SaidOnce). A wait
// starts at a failure of the store and ends once a write went through with none since: the next one
// says its errors again. Each piece of work that may use the store (an input, a timer's) runs inside
// an Attempt; what the store did between attempts counts at the next one.
#ifndef TUQ_DATABASE_STOREWAIT_H
#define TUQ_DATABASE_STOREWAIT_H

#include "runtime/log/SaidOnce.h"

#include <cstdint>
#include <memory>

namespace orv::db {
class Database;
}

namespace tuq::database {

class StoreWait {
public:
    class Attempt {
    public:
        explicit Attempt(StoreWait& wait);
        ~Attempt();
        Attempt(Attempt const&) = delete;
        Attempt& operator=(Attempt const&) = delete;

    private:
        StoreWait& m_wait;
        orv::log::SaidOnce::Try m_try;
    };

    // The store of the owner, which may open it again (or none while it has none).
    explicit StoreWait(std::unique_ptr<orv::db::Database> const& store) : m_store(store) {}
    StoreWait(StoreWait const&) = delete;
    StoreWait& operator=(StoreWait const&) = delete;

    bool waiting() const { return m_waiting; }

private:
    // What the store did since the last look: a failure starts (or goes on with) the wait, a write
    // committed with none ends it.
    void prv_look();

    std::unique_ptr<orv::db::Database> const& m_store;
    orv::db::Database const* m_seen = nullptr;
    std::uint64_t m_failures = 0;
    std::int64_t m_changes = 0;
    bool m_waiting = false;
    orv::log::SaidOnce m_said;
};

}  // namespace tuq::database

#endif
