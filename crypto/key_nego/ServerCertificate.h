// The key-negotiation server's certificate (DER X.509): its serial number goes into every Nego and
// its key verifies every Serx. A setting of the deployment, filled at start-up from configuration;
// empty until then, so no negotiation can succeed against an unknown server.
#ifndef PAV_KEY_NEGO_SERVERCERTIFICATE_H
#define PAV_KEY_NEGO_SERVERCERTIFICATE_H

#include <string>

namespace pav::key_nego {

std::string const& serverCertificate();
void setServerCertificate(std::string const& der);

// Reads a DER or PEM certificate file into the setting; false (setting unchanged) when the file
// cannot be read or holds no certificate.
bool loadServerCertificate(std::string const& path);

}  // namespace pav::key_nego

#endif
