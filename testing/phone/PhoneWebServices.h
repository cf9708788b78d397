// The web services' stand-in as the kit's phones reach it, and scripts/run's: over https alone, with
// a certificate for 127.0.0.1 of a test CA that the phone's platform trusts, so that its core checks
// the certificate and downloads the pictures the channels name.
#ifndef PAV_TESTING_PHONE_PHONEWEBSERVICES_H
#define PAV_TESTING_PHONE_PHONEWEBSERVICES_H

#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/TestCa.h"
#include "testing/phone/Phone.h"
#include "testing/webservices/WebServices.h"

#include <boost/filesystem/operations.hpp>

#include <string>

namespace pav::testing::phone {

class PhoneWebServices : public WebServices {
public:
    PhoneWebServices() : WebServices(ca().certificate(), ca().key()) {}
    // Playing the push gateway too, as scripts/run's: what the channels mode pushes reaches the
    // phones linked() in that folder through their zelds' push agents.
    explicit PhoneWebServices(std::string const& pushFolder)
        : WebServices(ca().certificate(), ca().key(),
                      {"--push-dir", pushFolder, "--zelpps", pav::testing::ZeldProcess::zelppsPath()}),
          m_pushFolder(pushFolder) {}

    // The phone's core reaches these web services (channels, promoted content, profile) as a run's
    // phone does; before it starts. Further lines of its configuration come after.
    // Playing the push gateway, they reach the phone's zeld, linked by its PIN in their folder as
    // a run links it.
    void serve(Phone& phone) const {
        phone.reachWebServices(port(), authority());
        if (!m_pushFolder.empty())
            boost::filesystem::create_symlink(phone.zeld().folder(), m_pushFolder + "/" + phone.pin());
    }
    // The hashed folder of the CA their certificate is of: what a phone's platform trusts, and a
    // test's own UI (wm::rillwork::trustCertificates) when it downloads what they serve.
    static std::string authority() { return ca().caDir(); }
    // The promoted-content service's shared secret of a phone they serve.
    static std::string hypeSharedSecret() { return Sandbox::hypeSharedSecret(); }

private:
    std::string m_pushFolder;

    static TestCa& ca() {
        static TestCa authority;
        return authority;
    }
};

}  // namespace pav::testing::phone

#endif
