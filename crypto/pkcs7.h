// PKCS#7 padding of byte strings.
#ifndef PAV_CRYPTO_PKCS7_H
#define PAV_CRYPTO_PKCS7_H

#include <cstddef>
#include <string>

namespace pav::crypto {

// Appends 1 to blockSize bytes, each holding their count.
void pkcs7Pad(std::string& bytes, std::size_t blockSize);
// Removes valid padding and returns true; leaves the string as it is and returns false otherwise.
bool pkcs7Unpad(std::string& bytes, std::size_t blockSize);

}  // namespace pav::crypto

#endif
