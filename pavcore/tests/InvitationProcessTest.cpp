// Contact invitations between two simulated phones, each a zeld with its own PIN and a pavcore
// process in its own sandbox, their compressed-MIME datagrams relayed by the test server by PIN. Test
// UI clients on each phone's UI object make and answer the invitations.
#include "pavcore/tests/Sandbox.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/Process.h"
#include "testing/server/Canned.h"
#include "testing/server/KeyNegoServer.h"
#include "testing/server/ServerPeer.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace pav::test {
namespace {

using pav::testing::Sandbox;
using pav::testing::server::Entry;
using pav::testing::server::KeyNegoServer;
using pav::testing::server::ServerPeer;
using zel::test::RawPeer;

std::string const uiPath = "/pps/services/pavcore/pav";

// A UI client on a phone's UI object and the JSON texts it got.
struct UiClient {
    explicit UiClient(std::unique_ptr<RawPeer> peer) : ui(std::move(peer)) {}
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

    std::unique_ptr<RawPeer> ui;
    std::vector<std::string> texts;
};

// One phone: its sandbox and zeld, the service process and its UI clients.
struct Phone {
    Phone(std::string const& pinText, std::string const& certificate) : pin(pinText), sandbox(pinText) {
        pav::testing::writeWhole(sandbox.home() + "/server.der", certificate);
        sandbox.config("keynego.serverCertificate = $HOME/server.der\n");
    }
    void start() { pid = sandbox.start({"-g", "6"}); }
    bool started() const { return sandbox.log().find("Startup complete; starting main loop") != std::string::npos; }
    std::unique_ptr<UiClient> openUi() {
        sandbox.zeld().use();
        auto peer = std::make_unique<RawPeer>(uiPath, O_RDWR);
        if (!peer->ok()) return nullptr;
        return std::make_unique<UiClient>(std::move(peer));
    }
    int stop() {
        ui.reset();
        ::kill(pid, SIGTERM);
        int const status = Sandbox::wait(pid);
        pid = -1;
        return status;
    }
    ~Phone() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            Sandbox::wait(pid);
        }
    }
    std::string query(std::string const& sql) const {
        std::string const out = sandbox.home() + "/query.txt";
        std::string const command = "sqlite3 " + sandbox.database() + " \"" + sql + "\" > " + out;
        if (std::system(command.c_str()) != 0) return "<failed>";
        return pav::testing::readWhole(out);
    }

    std::string pin;
    Sandbox sandbox;
    pid_t pid = -1;
    std::unique_ptr<UiClient> ui;
};

// The "id" of the first element of the last list message that holds the piece.
std::string firstElementId(UiClient& client, std::string const& piece) {
    std::string const text = client.find(piece);
    if (text.empty()) return std::string();
    orv::json::parser::Value const message(text);
    auto const& body = message.asObject().begin()->value->asObject();
    return body.get("elements").asArray()[0].asObject().get("id").asString();
}

class InvitationProcessTest : public ::testing::Test {
protected:
    InvitationProcessTest() : m_peer(m_loop) {
        m_peer.respondContent("KEYNEGO", [this](Entry const& entry) {
            std::vector<std::string> answers = m_keyNego.answer(entry.pin, entry.payload());
            if (answers.empty() && m_keyNego.lastError().empty()) answers.push_back(std::string());
            return answers;
        });
        m_a = std::make_unique<Phone>("0a0b0c01", m_keyNego.certificate());
        m_b = std::make_unique<Phone>("0b0b0c02", m_keyNego.certificate());
        pav::testing::server::canned::registration(m_peer, {{m_a->pin, 8642}, {m_b->pin, 8643}});
        pav::testing::server::canned::contactListChanges(m_peer);
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;
    KeyNegoServer m_keyNego;
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
};

// A invites B by PIN with a question; B's first answer is wrong, the second right: both phones end
// with each other as contacts. A second UI client's unreported NFC invitation goes when it
// disconnects; an NFC invitation handed to B completes at once between the contacts; B's invitation
// to A is declined with an answer.
TEST_F(InvitationProcessTest, PinInvitationAnsweredTwiceThenNfcAndADeclinedInvitation) {
    std::string inviteOnB;
    std::string nfcId;
    std::unique_ptr<UiClient> second;
    orv::test::Script script;
    script.step(
        "start",
        [this] {
            m_a->start();
            m_b->start();
        },
        [this] { return m_a->started() && m_b->started(); });
    script.waitFor("attached", [this] { return m_peer.connected(m_a->pin) && m_peer.connected(m_b->pin); });
    script.waitFor("UI clients", [this] {
        if (!m_a->ui) m_a->ui = m_a->openUi();
        if (!m_b->ui) m_b->ui = m_b->openUi();
        return m_a->ui && m_b->ui;
    });
    // Each user's identity account: the store keeps contact keys under a key derived from it.
    script.step(
        "setupSkip",
        [this] {
            for (Phone* phone : {m_a.get(), m_b.get()}) {
                ASSERT_TRUE(phone->ui->request("{\"wmidCredentials\":{\"ecoId\":\"eco-" + phone->pin +
                                               "\",\"token\":\"token\",\"pin\":\"" + phone->pin + "\"}}"));
                ASSERT_TRUE(phone->ui->request("{\"setupSkip\":null}"));
            }
        },
        [this] { return m_a->ui->saw("\"state\":\"Success\"") && m_b->ui->saw("\"state\":\"Success\""); });
    script.step(
        "invite",
        [this] {
            ASSERT_TRUE(m_a->ui->request(
                "{\"contactInvitation\":{\"pin\":\"" + m_b->pin +
                "\",\"greeting\":\"Hello Bea\",\"securityQuestion\":\"Pet?\",\"securityAnswer\":\"Rex\"}}"));
        },
        [this] {
            return m_a->ui->saw("{\"listAdd\":{\"type\":\"pendingContact\"") &&
                   m_b->ui->saw("\"greeting\":\"Hello Bea\",\"securityQuestion\":\"Pet?\"");
        });
    script.step(
        "wrong answer",
        [&] {
            inviteOnB = firstElementId(*m_b->ui, "\"greeting\":\"Hello Bea\"");
            ASSERT_FALSE(inviteOnB.empty());
            ASSERT_TRUE(m_b->ui->request("{\"contactInvitationAccept\":{\"id\":\"" + inviteOnB +
                                         "\",\"securityAnswer\":\"Max\"}}"));
        },
        [this] { return m_a->ui->saw("\"status\":\"BadPassword\"") && m_b->ui->saw("\"status\":\"BadPassword\""); });
    script.step(
        "right answer",
        [&] {
            ASSERT_TRUE(m_b->ui->request("{\"contactInvitationAccept\":{\"id\":\"" + inviteOnB +
                                         "\",\"securityAnswer\":\"Rex\"}}"));
        },
        [this] {
            return m_a->ui->saw("{\"listAdd\":{\"type\":\"contact\"") &&
                   m_b->ui->saw("{\"listAdd\":{\"type\":\"contact\"") &&
                   m_a->ui->saw("{\"listRemove\":{\"type\":\"pendingContact\"") &&
                   m_b->ui->saw("{\"listRemove\":{\"type\":\"pendingContact\"");
        });
    // A second client's NFC invitation: the answer goes to it alone, and the record goes with it.
    script.step(
        "second client",
        [&] {
            second = m_a->openUi();
            ASSERT_TRUE(second);
            ASSERT_TRUE(second->request("{\"nfcInviteCreate\":{}}"));
        },
        [&] { return second->saw("{\"nfcInvite\":{\"id\":\""); });
    script.step(
        "NFC invitation",
        [&] {
            EXPECT_FALSE(m_a->ui->saw("{\"nfcInvite\":"));
            second.reset();
            ASSERT_TRUE(m_a->ui->request("{\"nfcInviteCreate\":{}}"));
        },
        [this] { return m_a->ui->saw("{\"nfcInvite\":{\"id\":\""); });
    // B already holds A as a contact: A's NFC invitation is accepted at once and completes on A.
    script.step(
        "NFC sent and received",
        [&] {
            orv::json::parser::Value const reply(m_a->ui->find("{\"nfcInvite\":"));
            auto const& body = reply.asObject().get("nfcInvite").asObject();
            nfcId = body.get("id").asString();
            ASSERT_TRUE(m_a->ui->request("{\"nfcInviteSent\":{\"id\":\"" + nfcId + "\"}}"));
            ASSERT_TRUE(m_b->ui->request("{\"nfcInviteReceived\":{\"invite\":\"" + body.get("invite").asString() +
                                         "\",\"autoAccept\":false}}"));
        },
        [&] {
            if (!m_a->ui->saw("{\"listRemove\":{\"type\":\"pendingContact\",\"elements\":[{\"id\":\"" + nfcId +
                              "\"}]}}"))
                return false;
            // B completes its side when A's acceptance message arrives.
            std::string const onB = firstElementId(*m_b->ui, "\"greeting\":\"\",\"securityQuestion\":\"\"");
            return !onB.empty() && m_b->ui->saw(
                                       "{\"listRemove\":{\"type\":\"pendingContact\",\"elements\":[{\"id\":"
                                       "\"" +
                                       onB + "\"}]}}");
        });
    // B invites A with a question; A declines and answers: B's invitation is Rejected.
    script.step(
        "B invites A",
        [this] {
            ASSERT_TRUE(m_b->ui->request(
                "{\"contactInvitation\":{\"pin\":\"" + m_a->pin +
                "\",\"greeting\":\"Hi Al\",\"securityQuestion\":\"Town?\",\"securityAnswer\":\"Rex\"}}"));
        },
        [this] { return m_a->ui->saw("\"greeting\":\"Hi Al\",\"securityQuestion\":\"Town?\""); });
    script.step(
        "declined",
        [this] {
            std::string const id = firstElementId(*m_a->ui, "\"greeting\":\"Hi Al\"");
            ASSERT_FALSE(id.empty());
            ASSERT_TRUE(m_a->ui->request("{\"contactInvitationDelete\":{\"id\":\"" + id +
                                         "\",\"ignore\":false,\"sendResponse\":true}}"));
        },
        [this] { return m_b->ui->saw("\"status\":\"Rejected\""); });
    ASSERT_EQ("", script.run(m_loop, 90000)) << m_a->sandbox.log() << "\n------\n" << m_b->sandbox.log();

    // The invitations crossed the server as CMIME datagrams addressed to the PINs.
    auto const sends = m_peer.journal().sends("CMIME");
    EXPECT_LE(5u, sends.size());
    for (auto const& sent : sends) EXPECT_EQ(sent.pin == m_a->pin ? m_b->pin : m_a->pin, sent.field("addr"));

    EXPECT_EQ(0, m_a->stop());
    EXPECT_EQ(0, m_b->stop());
    EXPECT_EQ(m_b->pin + "\n", m_a->query("select P.Pin from Contacts C join UserPins P on P.UserId = C.UserId"));
    EXPECT_EQ(m_a->pin + "\n", m_b->query("select P.Pin from Contacts C join UserPins P on P.UserId = C.UserId"));
    // The contact holds the other phone's registration id and a key.
    EXPECT_EQ("8643|1\n", m_a->query("select U.RegIdIdent, length(C.EncryptedEncryptionKey) > 0 from Contacts C "
                                     "join Users U on U.UserId = C.UserId"));
    EXPECT_EQ("8642|1\n", m_b->query("select U.RegIdIdent, length(C.EncryptedEncryptionKey) > 0 from Contacts C "
                                     "join Users U on U.UserId = C.UserId"));
    // Left: only B's rejected PIN invitation (direction 0, method 1, status 3).
    EXPECT_EQ("0\n", m_a->query("select count(*) from Invitations"));
    EXPECT_EQ("0|1|3\n", m_b->query("select Direction, InviteMethod, Status from Invitations"));
    for (Phone* phone : {m_a.get(), m_b.get()}) {
        std::string const log = phone->sandbox.log();
        EXPECT_NE(std::string::npos, log.find("with status=0")) << phone->pin;
        EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer")) << phone->pin;
        EXPECT_EQ(std::string::npos, log.find("runtime error:")) << phone->pin;
        // Answers never reach the log.
        EXPECT_EQ(std::string::npos, log.find("Rex")) << phone->pin;
    }
    EXPECT_NE(std::string::npos, m_a->sandbox.log().find("has disconnected; cleaning up cached NFC invitation"));
}

}  // namespace
}  // namespace pav::test
