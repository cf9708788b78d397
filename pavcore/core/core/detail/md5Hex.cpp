#include "pavcore/core/core/detail/md5Hex.h"

#include "runtime/string/hex.h"

#include <openssl/evp.h>

namespace pav::core::detail {

std::string md5Hex(std::string const& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return std::string();
    std::string hex;
    orv::string::hex::append(hex, digest, length);
    return hex;
}

}  // namespace pav::core::detail
