#include "pavcore/channels/detail/md5Hex.h"

#include "runtime/string/hex.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace pav::channels::detail {

std::string md5Hex(std::string const& text) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), text.data(), text.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 16)
        throw std::runtime_error("MD5 digest failure");
    std::string out;
    orv::string::hex::append(out, digest, length);
    return out;
}

}  // namespace pav::channels::detail
