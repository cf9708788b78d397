#include "pavcore/platform/makeHandle.h"

#include "runtime/string/base64.h"

#include <openssl/evp.h>

namespace pav::platform {

bool makeHandle(std::int64_t pcid, std::int64_t registrationId, std::string& handle) {
    std::string const input = std::to_string(pcid) + "/" + std::to_string(registrationId);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(input.data(), input.size(), digest, &size, EVP_sha256(), nullptr)) return false;
    std::string text;
    if (!orv::string::base64::encodeRange(text, reinterpret_cast<char const*>(digest),
                                          reinterpret_cast<char const*>(digest) + size))
        return false;
    handle = std::move(text);
    return true;
}

}  // namespace pav::platform
