// A text's hash as boost's hash_combine over its UTF-16 code units, from a seed of 0.
#ifndef PAV_QSTRINGHASH_H
#define PAV_QSTRINGHASH_H

#include <QtCore/QString>

#include <cstdint>

namespace pav {

inline std::uint32_t qstringHash(const QString& text) {
    std::uint32_t seed = 0;
    for (const QChar c : text) seed ^= std::uint32_t(c.unicode()) + 0x9E3779B9u + (seed << 6) + (seed >> 2);
    return seed;
}

}  // namespace pav

#endif
