// Multiples of the public points a process meets again and again (its peers' keys), kept so that a
// multiplication by such a point runs as a multiplication by a fixed point does, by table. A point
// seen once (a message's own ephemeral key) gets no table: making one costs more than it saves.
#ifndef ZEL_SECTK_KNOWNPOINTS_H
#define ZEL_SECTK_KNOWNPOINTS_H

#include <openssl/ec.h>

#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zel::sectk {

class KnownPoints {
public:
    // At most `tables` points keep a table, and `seen` more are remembered as met once.
    KnownPoints(EC_GROUP const* curve, std::size_t tables, std::size_t seen);
    KnownPoints(KnownPoints const&) = delete;
    KnownPoints& operator=(KnownPoints const&) = delete;

    // out = u * q, by q's table once q came before. False when the arithmetic fails.
    bool multiply(EC_POINT* out, EC_POINT const* q, BIGNUM const* u, BN_CTX* ctx);

private:
    // The curve with the point as its generator, its multiples made. Shared: a table may leave the
    // list while another thread multiplies by it.
    using Table = std::shared_ptr<EC_GROUP const>;

    // Most recently used first, each with an index by the point's encoding.
    template <typename Item>
    struct Recent {
        std::list<std::pair<std::string, Item>> items;
        std::unordered_map<std::string, typename std::list<std::pair<std::string, Item>>::iterator> byKey;
        void add(std::string key, Item item, std::size_t most);
    };

    // The point's table, made on its second use; null while it has none.
    Table prv_tableFor(EC_POINT const* q, BN_CTX* ctx);

    EC_GROUP const* const m_curve;
    std::size_t const m_tables;
    std::size_t const m_seen;
    std::mutex m_mutex;
    Recent<Table> m_tabled;
    Recent<bool> m_once;
};

}  // namespace zel::sectk

#endif
