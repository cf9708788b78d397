// Nego, the device's opening message of key negotiation: the serial number of the server
// certificate it trusts, and its client bundle.
#ifndef PAV_KEY_NEGO_NEGO_H
#define PAV_KEY_NEGO_NEGO_H

#include <iosfwd>
#include <string>

namespace pav::key_nego {

struct Nego {
    // With the configured server certificate (ServerCertificate.h), or the one given; a certificate
    // without a readable serial number throws pav::key_nego::invalid_message.
    explicit Nego(std::string const& clientBundle);
    Nego(std::string const& clientBundle, std::string const& certificate);

    std::string serialNumber;
    std::string clientBundle;
};

// Appends the message; throws pav::key_nego::invalid_message.
void writeNego(Nego const& nego, std::string& out);

std::ostream& operator<<(std::ostream& out, Nego const& nego);

}  // namespace pav::key_nego

#endif
