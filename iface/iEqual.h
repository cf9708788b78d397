// Equality and hashing used by the hashed collections: operator== (identity for handles) and a
// boost hash for texts.
#ifndef IFACE_IEQUAL_H
#define IFACE_IEQUAL_H

#include <QtCore/QString>

#include <boost/functional/hash.hpp>

#include <cstddef>

namespace iface {

template <class T>
struct iEqual {
    bool operator()(const T& a, const T& b) const { return a == b; }
};

}  // namespace iface

// boost::hash<QString>: every UTF-16 code unit folded in with hash_combine, starting from 0.
inline std::size_t hash_value(const QString& text) {
    std::size_t seed = 0;
    for (const QChar c : text) boost::hash_combine(seed, c.unicode());
    return seed;
}

#endif
