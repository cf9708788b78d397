// The CA certificates the application's web requests (Qt's network access) trust: on a phone, those
// of the platform's folder below its root, as its services' requests do.
#ifndef WM_RILLWORK_TRUSTCERTIFICATES_H
#define WM_RILLWORK_TRUSTCERTIFICATES_H

#include <QString>

namespace wm::rillwork {

// From now on the application's requests trust the CA certificates (PEM) of that folder alone;
// false, changing nothing, when it holds none.
bool trustCertificates(QString const& folder);

// The platform's own folder, when the phone's root is not this machine's: the application's start.
void trustPlatformCertificates();

}  // namespace wm::rillwork

#endif
