// Test helper: simulated phones as processes. Each phone is a zeld with its own PIN and a pavcore
// process in its own sandbox, driven through test UI clients on its UI object; the test server is
// both phones' network peer and plays the server (key negotiation with its test certificate,
// registration).
#ifndef PAV_TESTS_PROCESSPHONES_H
#define PAV_TESTS_PROCESSPHONES_H

#include "pavcore/tests/Sandbox.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/Process.h"
#include "testing/server/Canned.h"
#include "testing/server/KeyNegoServer.h"
#include "testing/server/ServerPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pav::test {

// A UI client on a phone's UI object and the JSON texts it got.
struct UiClient {
    explicit UiClient(std::unique_ptr<zel::test::RawPeer> peer) : ui(std::move(peer)) {}
    bool request(std::string const& json) { return ui->write("msg::pav\ndat:json:" + json + "\n"); }
    std::vector<std::string> const& received() {
        std::string const head = "@pav\nmsg::pav\ndat:json:";
        for (std::string frame = ui->read(0); frame != "<none>" && frame != "<end>"; frame = ui->read(0))
            if (frame.rfind(head, 0) == 0) texts.push_back(frame.substr(head.size(), frame.size() - head.size() - 1));
        return texts;
    }
    bool saw(std::string const& text) { return !find(text).empty(); }
    // The last text that holds the piece.
    std::string find(std::string const& text) {
        // One read: a later one may grow the vector under the iterators.
        std::vector<std::string> const& all = received();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->find(text) != std::string::npos) return *it;
        return std::string();
    }

    std::unique_ptr<zel::test::RawPeer> ui;
    std::vector<std::string> texts;
};

// One phone: its sandbox and zeld, the service process and its first UI client.
struct ProcessPhone {
    ProcessPhone(std::string const& pinText, std::string const& certificate) : pin(pinText), sandbox(pinText) {
        pav::testing::writeWhole(sandbox.home() + "/server.der", certificate);
        sandbox.config("keynego.serverCertificate = $HOME/server.der\n");
    }
    // A test that ends early leaves no service behind.
    ~ProcessPhone() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            pav::testing::Sandbox::wait(pid);
        }
    }
    void start() { pid = sandbox.start({"-g", "6"}); }
    bool started() const { return sandbox.log().find("Startup complete; starting main loop") != std::string::npos; }
    // Another UI client, once the service serves its UI object.
    std::unique_ptr<UiClient> newUi() {
        sandbox.zeld().use();
        auto peer = std::make_unique<zel::test::RawPeer>("/pps/services/pavcore/pav", O_RDWR);
        if (!peer->ok()) return nullptr;
        return std::make_unique<UiClient>(std::move(peer));
    }
    // The first UI client, opened once.
    bool openUi() {
        if (!ui) ui = newUi();
        return ui != nullptr;
    }
    bool request(std::string const& json) { return ui->request(json); }
    std::vector<std::string> const& received() { return ui->received(); }
    bool saw(std::string const& text) { return ui->saw(text); }
    int stop() {
        ui.reset();
        ::kill(pid, SIGTERM);
        int const status = pav::testing::Sandbox::wait(pid);
        pid = -1;
        return status;
    }
    std::string query(std::string const& sql) const {
        std::string const out = sandbox.home() + "/query.txt";
        std::string const command = "sqlite3 " + sandbox.database() + " \"" + sql + "\" > " + out;
        if (std::system(command.c_str()) != 0) return "<failed>";
        return pav::testing::readWhole(out);
    }

    std::string pin;
    pav::testing::Sandbox sandbox;
    pid_t pid = -1;
    std::unique_ptr<UiClient> ui;
};

// Phones A and B and the test server between them.
class TwoProcessPhones : public ::testing::Test {
protected:
    TwoProcessPhones() : m_peer(m_loop) {
        // The server acknowledges a Devy with an empty datagram.
        m_peer.respondContent("KEYNEGO", [this](pav::testing::server::Entry const& entry) {
            std::vector<std::string> answers = m_keyNego.answer(entry.pin, entry.payload());
            if (answers.empty() && m_keyNego.lastError().empty()) answers.push_back(std::string());
            return answers;
        });
        m_a = std::make_unique<ProcessPhone>("0a0b0c01", m_keyNego.certificate());
        m_b = std::make_unique<ProcessPhone>("0b0b0c02", m_keyNego.certificate());
        pav::testing::server::canned::registration(m_peer, {{m_a->pin, 8642}, {m_b->pin, 8643}});
    }

    orv::io::AsyncLoop m_loop;
    pav::testing::server::ServerPeer m_peer;
    pav::testing::server::KeyNegoServer m_keyNego;
    std::unique_ptr<ProcessPhone> m_a;
    std::unique_ptr<ProcessPhone> m_b;
};

}  // namespace pav::test

#endif
