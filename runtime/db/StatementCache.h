// The prepared statements of one connection, kept by their text so that a fixed statement compiles
// once. Emptied when the connection compiles a change of the schema; closed with the connection.
#ifndef ORV_DB_STATEMENTCACHE_H
#define ORV_DB_STATEMENTCACHE_H

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orv::db {

class Database;
class Statement;

class StatementCache {
public:
    struct Entry;
    // One statement taken from the cache (or made for the occasion); goes back with give().
    struct Lease {
        Statement* statement = nullptr;
        // Set when the statement belongs to the cache; else the lease owns it.
        Entry* entry = nullptr;
        std::unique_ptr<Statement> owned;
    };

    explicit StatementCache(std::size_t capacity = st_capacity);
    ~StatementCache();
    StatementCache(StatementCache const&) = delete;
    StatementCache& operator=(StatementCache const&) = delete;

    // The cached statement for the text when it is free, else a new one; throws as Statement's
    // constructor. The least recently used free statements go beyond the capacity.
    Lease take(Database& database, std::string_view sql);
    void give(Lease& lease);

    // Finalizes every free statement; those in use go when given back.
    void clear();
    // Called when the connection compiles a change of the schema: the next take() starts afresh.
    void schemaChanging() { m_stale = true; }

    std::size_t size() const { return m_entries.size(); }

    // Each kept statement holds a few KiB of SQLite memory.
    static constexpr std::size_t st_capacity = 64;

private:
    void prv_erase(Entry& entry);
    void prv_evict();

    std::size_t m_capacity;
    // Keys view the entries' own texts.
    std::unordered_map<std::string_view, std::unique_ptr<Entry>> m_entries;
    // Most recently used first.
    std::list<Entry*> m_order;
    std::uint64_t m_generation = 0;
    bool m_stale = false;
};

}  // namespace orv::db

#endif
