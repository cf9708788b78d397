// Random bytes from the long-lived crypto context; failures throw pav::crypto::random_error.
#ifndef PAV_CRYPTO_KEYSTEAD_RANDOM_H
#define PAV_CRYPTO_KEYSTEAD_RANDOM_H

#include "crypto/keystead/Context.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace pav::crypto::keystead {

void randomBytes(ContextHolder const& holder, void* buffer, std::size_t length);
// Four random bytes in native byte order.
uint32_t random32(ContextHolder const& holder);
// Grows the string by count random bytes.
void appendRandom(ContextHolder const& holder, std::string& bytes, std::size_t count);

}  // namespace pav::crypto::keystead

#endif
