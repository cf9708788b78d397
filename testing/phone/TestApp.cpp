#include "testing/phone/TestApp.h"

#include "platform/authman/device.h"
#include "platform/zeld/tests/RawPeer.h"
#include "testing/Process.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

namespace pav::testing::phone {

namespace {

// A 1x1 24-bit BMP.
std::string const st_icon(
    "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
    "\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\x20\x40\x60\0",
    58);

// The installer's catalogue entry of the application.
std::string catalogueLine(int gid, std::string const& dname, std::string const& name) {
    auto const section = [](char const* kind, std::initializer_list<Json::Member> attributes) {
        return Json::object({{"kind", kind}, {"_", Json::object({{"attributes", Json::object(attributes)}})}});
    };
    Json const sections =
        Json::array({section("Package", {{"Package-Author", "V"}}),
                     section("Application", {{"Application-Name", name}, {"Application-Version", "1.0"}}),
                     section("Entry-Point", {{"Entry-Point-Icon", "icon.bmp"}})});
    return dname + ":json:" +
           Json::object({{"gid", gid}, {"Package-Id", "pkg"}, {"_", Json::object({{"sections", sections}})}}).text() +
           "\n";
}

}  // namespace

void TestApp::install(Phone& phone, int gid, std::string const& dname, std::string const& name) {
    std::string const root = phone.root();
    boost::filesystem::create_directories(root + "/apps/gid2app");
    boost::filesystem::create_symlink("/apps/" + dname, root + "/apps/gid2app/" + std::to_string(gid));
    phone.useZeld();
    for (char const* capability : {"pav_connect", "pav_connect_post_activities", "pav_connect_allow_pav_invites"}) {
        std::string reason;
        ASSERT_TRUE(zel::authman::set(capability, dname, "Allow", &reason)) << reason;
    }
    if (name.empty()) return;
    boost::filesystem::create_directories(root + "/apps/" + dname + "/public");
    writeWhole(root + "/apps/" + dname + "/public/icon.bmp", st_icon);
    pav::testing::RawPeer catalogue("/pps/system/installer/appdetails/.all", O_WRONLY | O_CREAT, 0644);
    ASSERT_TRUE(catalogue.write(catalogueLine(gid, dname, name)));
}

TestApp::TestApp(Phone const& phone, int gid) {
    phone.useZeld();
    if (::setegid(gid_t(gid)) != 0) return;
    m_peer = std::make_unique<pav::testing::RawPeer>("/pps/services/pavcore/platform", O_RDWR);
    static_cast<void>(::setegid(0));
}

TestApp::~TestApp() = default;

bool TestApp::ok() const { return m_peer && m_peer->ok(); }

bool TestApp::send(std::string const& json) { return ok() && m_peer->write("msg::pav\ndat:json:" + json + "\n"); }

bool TestApp::saw(std::string const& piece) {
    if (ok())
        for (std::string frame = m_peer->read(0); frame != "<none>" && frame != "<end>"; frame = m_peer->read(0))
            m_received += frame;
    return m_received.find(piece) != std::string::npos;
}

std::string const& TestApp::readUntil(std::string const& piece) {
    while (ok() && m_received.find(piece) == std::string::npos) {
        std::string const frame = m_peer->read();
        if (frame == "<none>" || frame == "<end>") break;
        m_received += frame;
    }
    return m_received;
}

}  // namespace pav::testing::phone
