// A test application on the messaging core's "platform" object. Installed on a phone, its group id
// is linked to its name under the sysroot's /apps/gid2app/ and the user allows it every capability;
// it connects as that group id (the test runs as root) and keeps the frames the core sent it.
#ifndef PAV_TESTING_PHONE_TESTAPP_H
#define PAV_TESTING_PHONE_TESTAPP_H

#include <memory>
#include <string>

namespace pav::testing {
class RawPeer;
}

namespace pav::testing::phone {

class Phone;

class TestApp {
public:
    // With a name, the installer's catalogue lists the application too, with an icon.
    static void install(Phone& phone, int gid, std::string const& dname, std::string const& name = "");

    // Connects to the phone's core; not ok() when it can't.
    TestApp(Phone const& phone, int gid);
    ~TestApp();
    TestApp(TestApp const&) = delete;
    TestApp& operator=(TestApp const&) = delete;

    bool ok() const;
    // Writes one request (a JSON text); false when it could not be written.
    bool send(std::string const& json);
    // True when the frames received so far hold the piece (reads what has arrived).
    bool saw(std::string const& piece);
    // Reads, waiting for each frame, until the frames received hold the piece or nothing more
    // comes; the frames received.
    std::string const& readUntil(std::string const& piece);
    std::string const& received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

private:
    std::unique_ptr<pav::testing::RawPeer> m_peer;
    std::string m_received;
};

}  // namespace pav::testing::phone

#endif
