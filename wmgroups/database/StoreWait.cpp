#include "wmgroups/database/StoreWait.h"

#include "runtime/db/Database.h"

namespace tuq::database {

StoreWait::Attempt::Attempt(StoreWait& wait) : m_wait(wait), m_try(wait.m_said) { m_wait.prv_look(); }

StoreWait::Attempt::~Attempt() { m_wait.prv_look(); }

void StoreWait::prv_look() {
    orv::db::Database const* const store = m_store.get();
    if (!store) return;
    std::uint64_t const failures = store->storeFailures();
    std::int64_t const changes = store->totalChanges();
    // Work of a batch's transaction counts once it committed.
    bool const committed = store->isAutocommit();
    if (store != m_seen) {
        // A store opened anew owes nothing to the old one's wait.
        m_seen = store;
        m_waiting = false;
        m_said.clear();
    } else if (failures != m_failures) {
        m_waiting = true;
    } else if (!m_waiting || (changes != m_changes && committed)) {
        m_waiting = false;
        m_said.clear();
    }
    m_failures = failures;
    if (committed) m_changes = changes;
}

}  // namespace tuq::database
