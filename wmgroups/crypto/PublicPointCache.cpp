#include "wmgroups/crypto/PublicPointCache.h"

namespace tuq::crypto {

PublicPointCache::PublicPointCache(std::size_t capacity) : m_capacity(capacity) {}

bool PublicPointCache::point(Bytes const& key, Bytes& point, Decompress const& decompress) {
    std::string name(key.begin(), key.end());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_index.find(name);
        if (found != m_index.end()) {
            m_entries.splice(m_entries.begin(), m_entries, found->second);
            point = found->second->second;
            return true;
        }
    }
    // Outside the lock: two threads may both decompress a new key, and both get the same point.
    Bytes made;
    if (!decompress(key, made)) return false;
    point = made;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_index.count(name) || m_capacity == 0) return true;
    m_entries.emplace_front(name, std::move(made));
    m_index.emplace(std::move(name), m_entries.begin());
    if (m_entries.size() > m_capacity) {
        m_index.erase(m_entries.back().first);
        m_entries.pop_back();
    }
    return true;
}

std::size_t PublicPointCache::size() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.size();
}

}  // namespace tuq::crypto
