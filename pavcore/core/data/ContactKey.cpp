#include "pavcore/core/data/ContactKey.h"

#include <openssl/evp.h>

#include <memory>

namespace pav::data {

std::string const ContactKey::saltConfigKey = "core.contactKeySalt";
std::string const ContactKey::defaultSalt = "7A4D0C85-39B2-4F61-9E07-D2C58B14A36F";

boost::optional<std::string> ContactKey::derive(std::string const& wmidEcoId, std::string const& salt) {
    if (wmidEcoId.empty()) return std::string();
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), wmidEcoId.data(), wmidEcoId.size()) != 1 ||
        EVP_DigestUpdate(context.get(), salt.data(), salt.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1) {
        return boost::none;
    }
    return std::string(reinterpret_cast<char const*>(digest), length);
}

}  // namespace pav::data
