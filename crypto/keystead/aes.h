// AES-CBC operations of the crypto wrapper. Each returns false (and logs) when the toolkit fails.
#ifndef PAV_CRYPTO_KEYSTEAD_AES_H
#define PAV_CRYPTO_KEYSTEAD_AES_H

#include <cstddef>
#include <string>

namespace pav::crypto::keystead {

// Encrypts the whole plaintext (a multiple of 16 bytes; the caller pads) into output, which holds
// at least as many bytes. Keys of 16, 24 or 32 bytes.
bool aesEncrypt(std::string const& key, std::string const& plaintext, std::string const& iv, char* output);

// Decrypts into output (already sized to length) and removes the PKCS#7 padding; false when the
// padding is not valid, which a wrong key or IV almost always gives.
bool aesDecrypt(std::string const& key, std::size_t length, char const* input, std::string const& iv,
                std::string& output);

// 16-byte key. Output: a 4-byte prefix, then the padded plaintext encrypted with the IV made of the
// prefix and 12 zero bytes. The prefix counts up from a random value drawn once per process, so IVs do
// not repeat under one key across restarts.
bool aesEncryptWithPrefix(std::string const& key, std::string const& plaintext, std::string& output);
bool aesDecryptWithPrefix(std::string const& key, std::string const& input, std::string& output);

}  // namespace pav::crypto::keystead

#endif
