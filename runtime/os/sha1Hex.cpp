#include "runtime/os/sha1Hex.h"

#include "runtime/db/exceptions.h"
#include "runtime/string/hex.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace orv::os {

std::string& sha1Hex(std::string& out, char const* const* texts, std::size_t count) {
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha1(), nullptr) != 1)
        throw db::db_error("SHA-1 hash failure");
    for (std::size_t i = 1; i < count; ++i) {
        if (EVP_DigestUpdate(context.get(), texts[i], std::strlen(texts[i])) != 1)
            throw db::db_error("SHA-1 hash failure");
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1 || length != 20)
        throw db::db_error("SHA-1 hash failure");
    out.clear();
    string::hex::append(out, digest, length);
    return out;
}

}  // namespace orv::os
