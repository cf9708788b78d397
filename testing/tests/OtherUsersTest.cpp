// The users the test server plays besides the phones, told over its control socket: listed on a
// phone's list under their names and ids, their phones taking what the phone sends them and
// answering its key exchange, their texts and personal messages reaching the phone from their PINs
// (held while the phone does not take them), and the control's answers to what it can't do.
#include "testing/server/Control.h"
#include "testing/server/ControlClient.h"
#include "testing/server/OtherUsers.h"

#include "crypto/keystead/Context.h"
#include "crypto/keystead/ecdh.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/string/base64.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"
#include "testing/server/Canned.h"
#include "testing/server/OrvImFrame.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/StandInServer.h"
#include "testing/tests/Phone.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

namespace im = orv::orv_im;
using pav::testing::Script;
using pav::testing::server::Control;
using pav::testing::server::ControlClient;
using pav::testing::server::controlCommand;
using pav::testing::server::OrvImFrame;
using pav::testing::server::OtherUsers;
using pav::testing::server::ServerPeer;
using pav::testing::server::StandInServer;
using pav::testing::test::DeliveryInfo;
using pav::testing::test::Phone;
using pav::testing::test::SendResult;

namespace {

std::string const pinA = "2A0000A1";
std::string const ada = "e0000001";
std::string const ben = "e0000002";

template <class Message>
Message read(std::string const& payload) {
    OrvImFrame const frame = OrvImFrame::decode(payload);
    EXPECT_EQ(Message::st_typeCode, frame.messageType) << frame.error;
    char const* position = frame.body.data();
    return Message(position, position + frame.body.size());
}

class OtherUsersTest : public ::testing::Test {
protected:
    OtherUsersTest()
        : m_peer(m_loop), m_server(m_peer), m_control(m_loop, m_server, m_dir.file("control")), m_a(m_loop, pinA) {
        m_server.registerPin(pinA, 41);
    }

    // What the control answers the command of those words.
    std::string answer(std::vector<std::string> const& words) { return m_control.answer(controlCommand(words)); }
    Script opened() {
        Script script;
        script.step(
            "open", [this] { ASSERT_TRUE(m_a.open()); }, [this] { return m_peer.connected(pinA); });
        return script;
    }
    void run(Script& script) { ASSERT_EQ("", script.run(m_loop)); }

    pav::testing::TempDir m_dir;
    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;  // before the phone: its zeld finds it through the environment
    StandInServer m_server;
    Control m_control;
    Phone m_a;
};

}  // namespace

TEST_F(OtherUsersTest, TheyJoinThePhonesListUnderTheirNamesAndIds) {
    EXPECT_EQ("ok 900001", answer({"other", ada, "Ada Abbott"}));
    EXPECT_EQ("ok 900002", answer({"other", ben, "Ben Berg"}));
    Script script = opened();
    script.step(
        "listed",
        [this] {
            EXPECT_EQ("ok", answer({"contacts", pinA, ada, ben}));
        },
        [this] { return m_a.inbound.size() == 1; });
    run(script);

    auto const update = read<im::ContactListUpdate>(m_a.inbound[0].payload);
    EXPECT_EQ(im::ActionId::Add, *update.action());
    ASSERT_EQ(1u, update.categories().size());
    auto const& contacts = update.categories()[0]->contacts();
    ASSERT_EQ(2u, contacts.size());
    struct Expected {
        std::string pin;
        std::string name;
        std::int64_t id;
    } const expected[] = {{ada, "Ada Abbott", 900001}, {ben, "Ben Berg", 900002}};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].pin);
        EXPECT_EQ(expected[i].pin, contacts[i]->pins());
        EXPECT_EQ(expected[i].name, *contacts[i]->displayName());
        EXPECT_EQ(expected[i].id, *contacts[i]->registrationId());
        EXPECT_EQ(OtherUsers::clientVersion(), std::uint32_t(*contacts[i]->clientVersion()));
    }
    EXPECT_EQ((std::vector<std::string>{ada, ben}), m_server.contactsOf(pinA));
}

// The phone's datagrams to a user are Delivered at once, its texts kept; its key exchange gets the
// user's key, which agrees with the phone's on a key, from the user's PIN and account.
TEST_F(OtherUsersTest, TheirPhonesTakeWhatThePhoneSendsAndAnswerItsKeyExchange) {
    auto const crypto = pav::crypto::keystead::makeContext();
    std::string privateKey;
    std::string publicKey;
    std::string encoded;
    ASSERT_TRUE(pav::crypto::keystead::deriveKeyPair(crypto, "PavContact", privateKey, publicKey));
    ASSERT_TRUE(orv::string::base64::encode(encoded, publicKey));
    ASSERT_EQ("ok 900001", answer({"other", ada, "Ada Abbott"}));
    Script script = opened();
    script.step(
        "to Ada",
        [&] {
            EXPECT_EQ(SendResult::Ok, m_a.send(ada, 1, "hello Ada"));
            EXPECT_EQ(SendResult::Ok,
                      m_a.send(ada, 2, pav::testing::server::canned::frameOf(im::ContactKeyExchange(1, encoded, 77))));
            EXPECT_EQ(
                SendResult::Ok,
                m_a.send(ada, 3, pav::testing::server::canned::frameOf(im::TextMessage(5, "Party at eight", "Al"))));
        },
        [this] { return m_a.finalReports().size() == 3 && m_a.inbound.size() == 1; });
    run(script);

    for (DeliveryInfo const& report : m_a.finalReports()) EXPECT_EQ(DeliveryInfo::Delivered, report.type);
    EXPECT_EQ("ok 3", answer({"received", ada}));
    // Of what she took, the text message's words are kept.
    EXPECT_EQ(std::vector<std::string>{"Party at eight"}, m_server.others().texts(ada));
    EXPECT_EQ(ada, m_a.inbound[0].from.qual);
    EXPECT_EQ("PAV_P2P", m_a.inbound[0].from.addr);
    OrvImFrame const frame = OrvImFrame::decode(m_a.inbound[0].payload);
    EXPECT_EQ("900001/" + ada, frame.source);
    auto const answered = read<im::ContactKeyExchange>(m_a.inbound[0].payload);
    EXPECT_EQ(0u, answered.isRequest());
    EXPECT_EQ(77u, answered.requestId());
    std::string theirs;
    ASSERT_TRUE(orv::string::base64::decode(theirs, answered.publicKey()));
    std::string shared;
    EXPECT_TRUE(pav::crypto::keystead::ecdhSharedSecret(privateKey, theirs, shared));
    EXPECT_FALSE(shared.empty());
}

// Told over the socket, in order: a user's texts (a message id each) and new personal message; a
// text the phone does not take waits for it, held as the network holds.
TEST_F(OtherUsersTest, TheyWriteWhenToldAndWaitForAPhoneThatDoesNotTake) {
    m_peer.setHolding(50);
    ControlClient control(m_control.path());
    ASSERT_TRUE(control.ok());
    Script script = opened();
    script.step(
        "Ada writes while the phone takes nothing",
        [&] {
            m_a.taking = false;
            control.send(controlCommand({"other", ada, "Ada Abbott"}));
            control.send(controlCommand({"text", ada, pinA, "Hi,\nthere"}));
        },
        [&] { return control.poll() && control.answers().size() == 2 && m_a.inbound.size() >= 2; });
    script.step(
        "the phone takes again",
        [&] {
            m_a.taking = true;
            control.send(controlCommand({"text", ada, pinA, "Second"}));
            control.send(controlCommand({"status", ada, pinA, "At the harbour"}));
        },
        [&] { return control.poll() && control.answers().size() == 4 && m_a.taken.size() == 3; });
    run(script);

    EXPECT_EQ((std::vector<std::string>{"ok 900001", "ok", "ok", "ok"}), control.answers());
    auto const first = read<im::TextMessage>(m_a.taken[0]);
    EXPECT_EQ(1u, first.messageId());
    EXPECT_EQ("Hi,\nthere", first.message());
    EXPECT_EQ("Ada Abbott", first.displayName());
    EXPECT_EQ(2u, read<im::TextMessage>(m_a.taken[1]).messageId());
    auto const status = read<im::NotificationDataBlob>(m_a.taken[2]);
    EXPECT_EQ("At the harbour", *status.personalMessage());
    EXPECT_EQ(im::NotificationType::User, *status.notifType());
}

// Rounds of commands while the client reads no answer, more than the server's socket holds of
// their answers: the server keeps the client, waiting for room for each answer before it reads the
// next command, and answers every command the client could send once the client reads.
TEST_F(OtherUsersTest, AClientThatReadsLateGetsEveryAnswer) {
    int const fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, m_control.path().c_str());
    ASSERT_EQ(0, ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address));
    std::string const received = controlCommand({"received", ada});
    ASSERT_EQ("ok 900001", answer({"other", ada, "Ada Abbott"}));
    std::size_t sent = 0;
    std::vector<std::string> answers;
    bool ended = false;
    Script script;
    for (int round = 0; round < 8; ++round) {
        script.step("commands, no answer read", [&] {
            for (int i = 0; i < 150 && ::send(fd, received.data(), received.size(), MSG_DONTWAIT) > 0; ++i) ++sent;
        });
        script.pause(50);
    }
    script.step("the answers read", {}, [&] {
        char buffer[64];
        ssize_t n;
        while ((n = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0) answers.emplace_back(buffer, std::size_t(n));
        ended = n == 0;
        return answers.size() >= sent || ended;
    });
    run(script);
    ::close(fd);
    EXPECT_FALSE(ended);
    EXPECT_GT(sent, 300u);
    EXPECT_EQ(std::vector<std::string>(sent, "ok 0"), answers);
}

TEST_F(OtherUsersTest, TheControlSaysWhatItCannotDo) {
    ASSERT_EQ("ok 900001", answer({"other", ada, "Ada Abbott"}));
    struct Case {
        std::vector<std::string> command;
        char const* answer;
    } const cases[] = {
        {{"nonsense"}, "error unknown command nonsense"},
        {{"other", ben}, "error other takes 2 arguments"},
        {{"other", ada, "Again"}, "error the PIN e0000001 is no new one"},
        {{"other", pinA, "A phone"}, "error the PIN 2A0000A1 is no new one"},
        {{"other", "not a pin", "Who"}, "error the PIN not a pin is no new one"},
        {{"text", ben, pinA, "hi"}, "error no other user e0000002"},
        {{"status", ben, pinA, "away"}, "error no other user e0000002"},
        {{"received", ben}, "error no other user e0000002"},
        {{"contacts", pinA}, "error contacts takes a PIN and one more"},
        {{"contacts", pinA, ben}, "error no other user e0000002"},
        {{"contacts", pinA, ada}, "error no phone 2A0000A1 is attached"},
        {{"received", ada}, "ok 0"},
    };
    for (Case const& c : cases) EXPECT_EQ(c.answer, answer(c.command)) << controlCommand(c.command);
}
