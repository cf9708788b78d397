// A table for a point other than the generator has no call but EC_GROUP_precompute_mult on a curve
// made with that point as generator; OpenSSL 3 marks the call deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "platform/sectk/KnownPoints.h"

#include <openssl/bn.h>

#include <memory>

namespace zel::sectk {

namespace {

struct PointFree {
    void operator()(EC_POINT* p) const { EC_POINT_free(p); }
};

}  // namespace

template <typename Item>
void KnownPoints::Recent<Item>::add(std::string key, Item item, std::size_t most) {
    items.emplace_front(std::move(key), std::move(item));
    byKey.emplace(items.front().first, items.begin());
    if (items.size() <= most) return;
    byKey.erase(items.back().first);
    items.pop_back();
}

KnownPoints::KnownPoints(EC_GROUP const* curve, std::size_t tables, std::size_t seen)
    : m_curve(curve), m_tables(tables), m_seen(seen) {}

KnownPoints::Table KnownPoints::prv_tableFor(EC_POINT const* q, BN_CTX* ctx) {
    unsigned char encoded[1 + 2 * 66];
    std::size_t const length =
        EC_POINT_point2oct(m_curve, q, POINT_CONVERSION_COMPRESSED, encoded, sizeof encoded, ctx);
    if (length == 0) return nullptr;
    std::string key(reinterpret_cast<char const*>(encoded), length);

    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto const tabled = m_tabled.byKey.find(key); tabled != m_tabled.byKey.end()) {
        m_tabled.items.splice(m_tabled.items.begin(), m_tabled.items, tabled->second);
        return m_tabled.items.front().second;
    }
    auto const once = m_once.byKey.find(key);
    if (once == m_once.byKey.end()) {
        m_once.add(std::move(key), true, m_seen);
        return nullptr;
    }
    m_once.items.erase(once->second);
    m_once.byKey.erase(once);
    std::shared_ptr<EC_GROUP> table(EC_GROUP_dup(m_curve), &EC_GROUP_free);
    if (!table ||
        !EC_GROUP_set_generator(table.get(), q, EC_GROUP_get0_order(m_curve), EC_GROUP_get0_cofactor(m_curve)) ||
        !EC_GROUP_precompute_mult(table.get(), ctx))
        return nullptr;
    m_tabled.add(std::move(key), table, m_tables);
    return table;
}

bool KnownPoints::multiply(EC_POINT* out, EC_POINT const* q, BIGNUM const* u, BN_CTX* ctx) {
    Table const table = prv_tableFor(q, ctx);
    if (!table) return EC_POINT_mul(m_curve, out, nullptr, q, u, ctx) == 1;
    std::unique_ptr<EC_POINT, PointFree> result(EC_POINT_new(table.get()));
    return result && EC_POINT_mul(table.get(), result.get(), u, nullptr, nullptr, ctx) == 1 &&
           EC_POINT_copy(out, result.get()) == 1;
}

}  // namespace zel::sectk
