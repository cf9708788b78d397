// A phone of the process tests: its own zeld and wmgroups process in a sandbox home, the core's
// profile object, the UI's client of the service's PPS object and the core's side of its proxy object.
#ifndef TUQ_TESTS_PROCESSPHONE_H
#define TUQ_TESTS_PROCESSPHONE_H

#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "testing/Process.h"
#include "testing/ProxyPeer.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace tuq::test {

using pav::testing::readWhole;
using pav::testing::writeWhole;

// A client of the service's PPS object on the phone's zeld; none while it can't be opened.
inline std::unique_ptr<zel::test::RawPeer> openService(zel::testing::ZeldProcess& zeld) {
    zeld.use();
    auto peer = std::make_unique<zel::test::RawPeer>("/pps/services/wmgroups/tuq", O_RDWR);
    if (!peer->ok()) peer.reset();
    return peer;
}

// Adds the client's frames read so far to the replies; true when one reply holds every text.
inline bool repliedWith(zel::test::RawPeer& peer, std::vector<std::string>& replies,
                        std::vector<std::string> const& texts) {
    for (std::string frame = peer.read(0); frame != "<none>" && frame != "<end>"; frame = peer.read(0))
        replies.push_back(frame);
    for (std::string const& reply : replies) {
        bool all = true;
        for (std::string const& text : texts) all = all && reply.find(text) != std::string::npos;
        if (all) return true;
    }
    return false;
}

class ProcessPhone {
public:
    // emailLink: the folder that links the phones' e-mail services; the phone's address is its PIN
    // at "example.org".
    ProcessPhone(std::string pin, std::string name, std::string registrationId, std::string const& emailLink = "")
        : m_pin(std::move(pin)), m_name(std::move(name)), m_registrationId(std::move(registrationId)) {
        ::setenv(zel::wmio::peer::pinEnvironmentName, m_pin.c_str(), 1);
        if (!emailLink.empty()) {
            ::setenv("ZEL_EMAIL_LINK", emailLink.c_str(), 1);
            ::setenv("ZEL_EMAIL_ADDRESS", email().c_str(), 1);
        }
        m_zeld = std::make_unique<zel::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        ::unsetenv("ZEL_EMAIL_LINK");
        ::unsetenv("ZEL_EMAIL_ADDRESS");
        boost::filesystem::create_directories(home() + "/data");
        boost::filesystem::create_directories(m_dir.file("appdata/app/native"));
        boost::filesystem::create_directories(m_dir.file("appdata/app/META-INF"));
        writeWhole(m_dir.file("appdata/app/META-INF/MANIFEST.MF"),
                   "Manifest-Version: 1.0\nPackage-Version: 1.4.0.27\n");
        // Retries come quickly so that what a killed phone lost arrives again within the test.
        writeWhole(m_dir.file("appdata/app/native/wmgroups.cfg"),
                   "data.dir=$HOME/data\nconnections.unackedRetryTimeout=500\nconnections.sentQMTRetryTimeout=1500\n"
                   "connections.unsentRetryTimeout=1500\nconnections.maxUnackedRetries=20\nqmt.reopenDelay=1\n"
                   "pps.private.dir=/pps/services/wmgroups/private\n");
        m_zeld->use();
        m_profile = std::make_unique<zel::test::RawPeer>("/pps/services/pavcore/profile", O_RDWR | O_CREAT);
        m_profile->write("registrationId::" + m_registrationId + "\nsetupState::Success\ndisplayName::" + m_name +
                         "\nencryptedRegistrationKey::key-" + m_pin + "\n");
    }
    ~ProcessPhone() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            pav::testing::waitExit(m_pid);
        }
        m_ui.reset();
        m_profile.reset();
    }

    std::string home() const { return m_dir.file("appdata/data"); }
    // More configuration lines, before the start.
    void addConfig(std::string const& lines) {
        writeWhole(m_dir.file("appdata/app/native/wmgroups.cfg"),
                   readWhole(m_dir.file("appdata/app/native/wmgroups.cfg")) + lines);
    }
    // Makes this phone's zeld the one that PPS clients made next reach.
    void useZeld() { m_zeld->use(); }
    std::string database() const { return home() + "/data/wmgroups.db"; }
    std::string log() const { return readWhole(m_dir.file("slog")); }
    // What the program wrote to its standard output and error (sanitizer reports among them).
    std::string output() const { return readWhole(m_dir.file("stdout")); }
    // Lines of this run only: an earlier run of the same phone left its own start-up lines.
    bool logged(std::string const& text) const { return log().find(text, m_logOffset) != std::string::npos; }
    // The group sync and queue lines of the log, for failure messages.
    std::string syncLines() const {
        std::istringstream in(log());
        std::string line, out;
        while (std::getline(in, line))
            if ((line.find("TUQ::sync") != std::string::npos || line.find("TUQ::qmt") != std::string::npos ||
                 line.find("TUQ::core::RequestManager <") != std::string::npos) &&
                line.find("resumeSending") == std::string::npos)
                out += line.substr(0, 200) + "\n";
        return out.size() > 6000 ? out.substr(out.size() - 6000) : out;
    }
    std::string const& pin() const { return m_pin; }
    std::string email() const { return m_pin + "@example.org"; }
    // The messaging core's side of the phone's proxy object.
    std::unique_ptr<orv::test::ProxyPeer> proxyPeer(orv::io::AsyncLoop& loop) {
        m_zeld->use();
        return std::make_unique<orv::test::ProxyPeer>(loop, "/pps/services/wmgroups/private/proxy");
    }
    // The first capture of the pattern in the replies so far, "" when none matches.
    std::string find(std::string const& pattern) {
        replied({});
        std::regex const expression(pattern);
        std::smatch match;
        for (std::string const& reply : m_replies)
            if (std::regex_search(reply, match, expression)) return match[1].str();
        return std::string();
    }
    // The picture transfer lines of the log, for failure messages.
    std::string pictureLines() const {
        std::istringstream in(log());
        std::string line, out;
        while (std::getline(in, line))
            if (line.find("Picture") != std::string::npos || line.find("veridia") != std::string::npos ||
                line.find("TUQ::image") != std::string::npos || line.find("Proxy") != std::string::npos)
                out += line.substr(0, 300) + "\n";
        return out.size() > 8000 ? out.substr(out.size() - 8000) : out;
    }

    void start() {
        m_logOffset = log().size();
        m_zeld->use();
        m_pid = pav::testing::spawn(
            WMGROUPS_PROGRAM, {"--logThreshold=5"},
            {"HOME=" + home(), "ZEL_SLOG_FILE=" + m_dir.file("slog"), "LANG=C", "ZEL_RUNTIME_DIR=" + m_zeld->folder()},
            m_dir.file("stdout"));
        m_ui.reset();
    }
    // A first start learns the registration id from the profile object, a later one from its database.
    bool started() const {
        return logged("Startup complete; starting main loop") &&
               (logged("registrationId changed to " + m_registrationId) ||
                logged("regstration id (key=11): 0 -> " + m_registrationId));
    }
    bool uiOpen() {
        if (!m_ui) m_ui = openService(*m_zeld);
        return m_ui != nullptr;
    }
    void request(std::string const& json) {
        ASSERT_TRUE(uiOpen());
        ASSERT_TRUE(m_ui->write("msg::tuq-pps\ndat:json:" + json + "\n"));
    }
    // Reads what the UI link sent so far; true when a reply holds every text.
    bool replied(std::vector<std::string> const& texts) {
        if (!uiOpen()) return false;
        return repliedWith(*m_ui, m_replies, texts);
    }
    int stop(int signal = SIGTERM) {
        ::kill(m_pid, signal);
        int const status = pav::testing::waitExit(m_pid);
        m_pid = -1;
        m_ui.reset();
        return status;
    }

    std::vector<std::string> m_replies;

    // Another client of the service's PPS object, as the phone's calendar is one.
    class Client {
    public:
        explicit Client(ProcessPhone& phone) : m_phone(phone) {}
        bool open() {
            if (!m_peer) m_peer = openService(*m_phone.m_zeld);
            return m_peer != nullptr;
        }
        void request(std::string const& json) {
            ASSERT_TRUE(open());
            ASSERT_TRUE(m_peer->write("msg::tuq-pps\ndat:json:" + json + "\n"));
        }
        // True when a frame read so far holds every text.
        bool replied(std::vector<std::string> const& texts) {
            if (!open()) return false;
            return repliedWith(*m_peer, m_replies, texts);
        }
        std::vector<std::string> m_replies;

    private:
        ProcessPhone& m_phone;
        std::unique_ptr<zel::test::RawPeer> m_peer;
    };

private:
    std::string m_pin;
    std::string m_name;
    std::string m_registrationId;
    pav::testing::TempDir m_dir;
    std::unique_ptr<zel::testing::ZeldProcess> m_zeld;
    std::unique_ptr<zel::test::RawPeer> m_profile;
    std::unique_ptr<zel::test::RawPeer> m_ui;
    pid_t m_pid = -1;
    std::size_t m_logOffset = 0;
};

}  // namespace tuq::test

#endif
