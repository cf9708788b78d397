// A text's hash as a 32-bit number: the text hash of the hashed containers.
#ifndef PAV_QSTRINGHASH_H
#define PAV_QSTRINGHASH_H

#include "iface/iEqual.h"

#include <QtCore/QString>

#include <cstdint>

namespace pav {

inline std::uint32_t qstringHash(const QString& text) { return std::uint32_t(::hash_value(text)); }

}  // namespace pav

#endif
