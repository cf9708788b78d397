// Members' public keys as the uncompressed points they name. Decompressing a key is a square root
// modulo the curve's prime, the dearest step of setting a key; every key wrap and signature check
// set one. Entries are keyed by the key's own bytes, so a member's new key is a new entry and never
// gets the old point; past the cap the least recently used entry goes.
#ifndef TUQ_CRYPTO_PUBLICPOINTCACHE_H
#define TUQ_CRYPTO_PUBLICPOINTCACHE_H

#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tuq::crypto {

class PublicPointCache {
public:
    using Bytes = std::vector<std::uint8_t>;
    // Fills the point of a key; false when the key names none (nothing is kept then).
    using Decompress = std::function<bool(Bytes const& key, Bytes& point)>;

    explicit PublicPointCache(std::size_t capacity);

    bool point(Bytes const& key, Bytes& point, Decompress const& decompress);
    std::size_t size() const;

private:
    using Entry = std::pair<std::string, Bytes>;

    std::size_t const m_capacity;
    mutable std::mutex m_mutex;
    // Most recently used first.
    std::list<Entry> m_entries;
    std::unordered_map<std::string, std::list<Entry>::iterator> m_index;
};

}  // namespace tuq::crypto

#endif
