// The picture cloud of the groups service's pictures, an HTTPS stand-in on 127.0.0.1: it takes the
// uploads and serves one JPEG for every download (its own, or the one a test gives it).
#ifndef PAV_TESTING_PHONE_PICTURECLOUD_H
#define PAV_TESTING_PHONE_PICTURECLOUD_H

#include "testing/Pictures.h"
#include "testing/TestCa.h"
#include "testing/phone/Phone.h"
#include "testing/webservices/WebServices.h"

#include <algorithm>
#include <string>
#include <utility>

namespace pav::testing::phone {

class PictureCloud {
public:
    PictureCloud()
        : m_cloud(ca().certificate(), ca().key()), m_served(encodePicture(makePicture(1600, 1200, true), "jpeg", 70)) {
        prv_routes();
    }

    // Serves that JPEG for every download from now on (the calls counted so far are forgotten).
    void serve(std::string jpeg) {
        m_served = std::move(jpeg);
        m_cloud.reset();
        prv_routes();
    }

    // Makes the phone trust the cloud's certificate; before the phone starts.
    static void trust(Phone& phone) { phone.addConfig(Service::Groups, "veridia.caPath=" + ca().caDir() + "\n"); }
    // The address a group token names.
    std::string host() const { return m_cloud.url("").substr(sizeof "https://" - 1); }
    std::string const& served() const { return m_served; }
    // How many calls the cloud took on the path.
    long calls(std::string const& path) {
        auto const journal = m_cloud.journal();
        return std::count_if(journal.begin(), journal.end(), [&](auto const& entry) { return entry.path == path; });
    }

private:
    static TestCa& ca() {
        static TestCa authority;
        return authority;
    }
    void prv_routes() {
        route("POST", "/arbor/FlashSetAttribute", "<ok/>");
        route("POST", "/arbor/FlashGetAuthzToken", "<r><authHeader value=\"pertransfer\"/></r>");
        route("POST", "/arbor/FlashPutFile", "<file fileId=\"8080\"/>");
        route("GET", "/arbor/FlashGetFile", m_served);
    }
    void route(std::string const& method, std::string const& path, std::string const& body) {
        WebServices::Route r;
        r.method = method;
        r.path = path;
        r.bytes = body;
        m_cloud.route(r);
    }

    WebServices m_cloud;
    std::string m_served;
};

}  // namespace pav::testing::phone

#endif
