#include "crypto/keystead/random.h"

#include "crypto/exceptions.h"
#include "platform/sectk/Rng.h"

#include <cstring>

namespace pav::crypto::keystead {

void randomBytes(ContextHolder const& holder, void* buffer, std::size_t length) {
    if (!holder) throw random_error("Can't generate random data", 0);
    uint32_t rc = hu_RngGetBytes(holder->rngCtx(), static_cast<uint32_t>(length), static_cast<uint8_t*>(buffer),
                                 holder->globalCtx());
    if (rc != 0) throw random_error("Can't generate random data", rc);
}

uint32_t random32(ContextHolder const& holder) {
    uint8_t bytes[4];
    randomBytes(holder, bytes, sizeof bytes);
    uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void appendRandom(ContextHolder const& holder, std::string& bytes, std::size_t count) {
    std::size_t old = bytes.size();
    bytes.resize(old + count);
    try {
        randomBytes(holder, &bytes[old], count);
    } catch (...) {
        bytes.resize(old);
        throw;
    }
}

}  // namespace pav::crypto::keystead
