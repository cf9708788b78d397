// The SHA256_* calls are what the PPID is defined with; OpenSSL 3 marks them deprecated.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "crypto/ppid.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <openssl/sha.h>

namespace pav::crypto {

std::string makePpid(std::string const& first, std::string const& second) {
    static char const label[] = "ORV PPID";
    static char const platform[] = "PAV Platform";
    SHA256_CTX context;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    if (!SHA256_Init(&context) || !SHA256_Update(&context, label, sizeof label - 1) ||
        !SHA256_Update(&context, platform, sizeof platform - 1) ||
        !SHA256_Update(&context, second.data(), second.size()) ||
        !SHA256_Update(&context, first.data(), first.size()) || !SHA256_Final(digest, &context)) {
        ORV_LOG(3) << "pav::crypto::makePpid(): "
                   << "Can't hash PPID";
        return {};
    }
    std::string ppid;
    if (!orv::string::base64::encodeRange(ppid, reinterpret_cast<char const*>(digest),
                                          reinterpret_cast<char const*>(digest) + sizeof digest))
        ORV_LOG(3) << "pav::crypto::makePpid(): "
                   << "Can't base64 encode PPID";
    return ppid;
}

}  // namespace pav::crypto
