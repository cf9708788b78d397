// Equality and hashing used by the hashed collections: operator== (identity for handles) and a
// boost hash for texts.
#ifndef IFACE_IEQUAL_H
#define IFACE_IEQUAL_H

#include <QtCore/QString>

#include <boost/functional/hash.hpp>

#include <cstddef>
#include <cstdint>

namespace iface {

template <class T>
struct iEqual {
    bool operator()(const T& a, const T& b) const { return a == b; }
};

}  // namespace iface

// boost::hash<QString>: from 0, every UTF-16 code unit u folded in as
// h ^= u + 0x9e3779b9 + (h << 6) + (h >> 2), on unsigned 32-bit words.
inline std::size_t hash_value(const QString& text) {
    std::uint32_t h = 0;
    for (const QChar c : text) h ^= std::uint32_t(c.unicode()) + 0x9E3779B9u + (h << 6) + (h >> 2);
    return h;
}

#endif
