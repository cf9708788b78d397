#include "crypto/pkcs7.h"

namespace pav::crypto {

void pkcs7Pad(std::string& bytes, std::size_t blockSize) {
    std::size_t n = blockSize - bytes.size() % blockSize;
    bytes.append(n, static_cast<char>(n));
}

bool pkcs7Unpad(std::string& bytes, std::size_t blockSize) {
    if (bytes.empty()) return false;
    std::size_t n = static_cast<unsigned char>(bytes.back());
    if (n < 1 || n > blockSize || n > bytes.size()) return false;
    for (std::size_t i = bytes.size() - n; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) != n) return false;
    bytes.resize(bytes.size() - n);
    return true;
}

}  // namespace pav::crypto
