// The key behind contacts' stored encryption keys, derived from the local account id and a salt.
// The salt is a setting: a built-in secret would be the same on every phone and in every build.
#ifndef PAV_DATA_CONTACTKEY_H
#define PAV_DATA_CONTACTKEY_H

#include <boost/optional/optional.hpp>

#include <string>

namespace pav::data {

struct ContactKey {
    // Configuration key of the salt, and its default.
    static std::string const saltConfigKey;
    static std::string const defaultSalt;

    // SHA-256 (32 bytes) of the account id followed by the salt; empty for an empty account id,
    // none when the digest fails.
    static boost::optional<std::string> derive(std::string const& wmidEcoId, std::string const& salt);
};

}  // namespace pav::data

#endif
