#include "runtime/db/StatementCache.h"

#include "runtime/db/Statement.h"

namespace orv::db {

struct StatementCache::Entry {
    std::string sql;
    std::unique_ptr<Statement> statement;
    bool inUse = false;
    // The cache's generation when it was made: an older entry is dropped when given back.
    std::uint64_t generation = 0;
    std::list<Entry*>::iterator place;
};

StatementCache::StatementCache(std::size_t capacity) : m_capacity(capacity) {}

StatementCache::~StatementCache() = default;

StatementCache::Lease StatementCache::take(Database& database, std::string_view sql) {
    if (m_stale) {
        m_stale = false;
        clear();
    }
    Lease lease;
    auto found = m_entries.find(sql);
    if (found != m_entries.end()) {
        Entry& entry = *found->second;
        if (entry.inUse) {
            // A nested use of the same text (a row handler running it again): a statement of its own.
            lease.owned = std::make_unique<Statement>(database, std::string(sql));
            lease.statement = lease.owned.get();
            return lease;
        }
        entry.inUse = true;
        m_order.splice(m_order.begin(), m_order, entry.place);
        lease.statement = entry.statement.get();
        lease.entry = &entry;
        return lease;
    }
    auto entry = std::make_unique<Entry>();
    entry->sql = std::string(sql);
    entry->statement = std::make_unique<Statement>(database, entry->sql);
    entry->inUse = true;
    entry->generation = m_generation;
    m_order.push_front(entry.get());
    entry->place = m_order.begin();
    lease.statement = entry->statement.get();
    lease.entry = entry.get();
    std::string_view key = entry->sql;
    m_entries.emplace(key, std::move(entry));
    prv_evict();
    return lease;
}

void StatementCache::give(Lease& lease) {
    if (!lease.entry) {
        lease.owned.reset();
        lease.statement = nullptr;
        return;
    }
    Entry* entry = lease.entry;
    lease.entry = nullptr;
    lease.statement = nullptr;
    entry->inUse = false;
    if (entry->generation != m_generation) {
        prv_erase(*entry);
        return;
    }
    prv_evict();
}

void StatementCache::prv_erase(Entry& entry) {
    m_order.erase(entry.place);
    m_entries.erase(m_entries.find(std::string_view(entry.sql)));
}

void StatementCache::clear() {
    ++m_generation;
    for (auto it = m_order.begin(); it != m_order.end();) {
        Entry* entry = *it++;
        if (!entry->inUse) prv_erase(*entry);
    }
}

void StatementCache::prv_evict() {
    for (auto it = m_order.end(); m_entries.size() > m_capacity && it != m_order.begin();) {
        Entry* entry = *--it;
        if (entry->inUse) continue;
        ++it;
        prv_erase(*entry);
    }
}

}  // namespace orv::db
