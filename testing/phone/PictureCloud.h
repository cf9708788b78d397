// The picture cloud of the groups service's pictures, an HTTPS stand-in on 127.0.0.1: it keeps each
// upload under a file id of its own and serves a download the bytes kept under its id, as
// scripts/run's phones' cloud does.
#ifndef PAV_TESTING_PHONE_PICTURECLOUD_H
#define PAV_TESTING_PHONE_PICTURECLOUD_H

#include "testing/TestCa.h"
#include "testing/phone/Phone.h"
#include "testing/webservices/WebServices.h"

#include <algorithm>
#include <string>

namespace pav::testing::phone {

class PictureCloud {
public:
    PictureCloud() : m_cloud(ca().certificate(), ca().key()) { prv_routes(); }

    // Makes the phone trust the cloud's certificate; before the phone starts.
    static void trust(Phone& phone) { phone.addConfig(Service::Groups, "veridia.caPath=" + ca().caDir() + "\n"); }
    // The address a group token names.
    std::string host() const { return m_cloud.url("").substr(sizeof "https://" - 1); }
    // The bytes of the last upload the cloud took; empty before one.
    std::string lastUpload() {
        auto const journal = m_cloud.journal();
        for (auto at = journal.rbegin(); at != journal.rend(); ++at)
            if (at->path == "/arbor/FlashPutFile" && at->status == 200) return at->bytes;
        return {};
    }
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
        m_cloud.route(answer("POST", "/arbor/FlashSetAttribute", "<ok/>"));
        m_cloud.route(answer("POST", "/arbor/FlashGetAuthzToken", "<r><authHeader value=\"pertransfer\"/></r>"));
        WebServices::Route upload = answer("POST", "/arbor/FlashPutFile", "<file fileId=\"{id}\"/>");
        upload.keep = true;
        m_cloud.route(upload);
        WebServices::Route download = answer("GET", "/arbor/FlashGetFile", "");
        download.kept = "fileId";
        m_cloud.route(download);
    }
    static WebServices::Route answer(std::string const& method, std::string const& path, std::string const& body) {
        WebServices::Route r;
        r.method = method;
        r.path = path;
        r.body = body;
        return r;
    }

    WebServices m_cloud;
};

}  // namespace pav::testing::phone

#endif
