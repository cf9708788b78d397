// Values (PINs, addresses, keys) AES-CBC encrypted under a shared key with a zero IV, as base64 text.
#ifndef PAV_CRYPTO_ENCRYPTEDPIN_H
#define PAV_CRYPTO_ENCRYPTEDPIN_H

#include <string>

namespace orv::pin {
class Pin;
}

namespace pav::crypto {

// With the prefix flag, the value's length (16-bit big-endian) goes before it; the reader checks it.
// False when the key is not 16, 24 or 32 bytes or a step fails.
bool encryptPin(std::string const& key, std::string const& value, std::string& output, bool withLengthPrefix);
bool decryptPinData(std::string const& key, std::string const& text, std::string& output, bool withLengthPrefix);

// Throws pav::crypto::pin_encryption_error.
orv::pin::Pin decryptPin(std::string const& key, std::string const& text);

}  // namespace pav::crypto

#endif
