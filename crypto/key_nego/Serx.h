// Serx, the server's answer: its short-term RSA public key with a validity period, signed with the
// key of the server certificate.
#ifndef PAV_KEY_NEGO_SERX_H
#define PAV_KEY_NEGO_SERX_H

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::key_nego {

struct Serx {
    std::string shortTermPublicKey;  // DER RSA public key
    bool packetIntegrity = false;
};

// Parses and verifies the Serx that fills [position, end): the validity period widened by the
// allowed skew must hold now (seconds since 1970), and the signature must verify with the configured
// server certificate (ServerCertificate.h) or the one given. On success the position equals end;
// on failure it is left alone. Throws pav::key_nego::invalid_message or public_key_expired.
Serx readSerx(char const*& position, char const* end, boost::posix_time::time_duration const& allowedSkew,
              std::int64_t now);
Serx readSerx(char const*& position, char const* end, boost::posix_time::time_duration const& allowedSkew,
              std::int64_t now, std::string const& certificate);

std::ostream& operator<<(std::ostream& out, Serx const& serx);

}  // namespace pav::key_nego

#endif
