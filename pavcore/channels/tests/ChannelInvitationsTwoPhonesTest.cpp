// Channel invitations between two phones: each its own zeld, master database and core objects
// with a channels client as the server link's channel receiver; the server peer forwards between
// their PINs and the web services' stand-in plays the channels service for both.
#include "pavcore/channels/ChannelVazozizur.h"
#include "pavcore/channels/ProfileVazozizur.h"
#include "pavcore/channels/tests/ChannelOpsFixture.h"
#include "pavcore/channels/tests/ChannelVazozizurTestPeer.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "testing/LoopRunner.h"
#include "testing/TestCa.h"
#include "testing/server/ServerPeer.h"
#include "testing/webservices/WebServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace pav::test {
namespace {

using pav::testing::WebServices;
using pav::testing::server::Entry;
using pav::testing::server::ServerPeer;

std::string const channelUri = "pavpim://channel/ex/Chan";

// One phone's core objects as the service wires them, with the channels client in place of a
// recording channel receiver.
struct ChannelPhone : PhoneStore {
    ChannelPhone(orv::io::AsyncLoop& loop, orv::db::Sqlite3& library, std::string const& path,
                 db::MasterDb::Config const& config, std::string const& pinText, orv::http::Multi& multi,
                 WebServices& server)
        : PhoneStore(library, path, config, pinText),
          ui(*database, *profile, [this](std::string const& text, std::string const&) { uiSent.push_back(text); }),
          profileClient(multi, boost::posix_time::seconds(30), 524288, server.url("/pavuser/resources/"), true,
                        *profile),
          // The link and the manager are built below; the client keeps their addresses only.
          channels(
              *database, *profile, multi, ui, &link, &manager, profileClient,
              [](std::string const&) {
                  errno = EACCES;
                  return -1;
              },
              ChannelVazozizur::Config{server.url("/pavchannels/"), server.url(""), boost::posix_time::seconds(30),
                                       524288, orv::os::Permissions(0644, -1, -1), 30, true, "Model 9", 204800},
              [](ChannelVazozizur::TokenCompletion const&) { return false; },
              [](ChannelVazozizur::TokenCompletion const&) { return false; }, boost::posix_time::minutes(5)),
          transferSetup(path + ".transfers"),
          fileTransfers(loop, *profile, *database, {}, link, ui, manager, *ids, transferSetup.images,
                        transferSetup.config),
          manager(
              *database, [](std::string const&, std::string const&, int) {}, link, ui, fileTransfers, *profile, *ids,
              false),
          link(
              loop, *database, crypto, *profile, ui, channels, platform, fileTransfers, manager, invitations, *ids,
              [] { return true; },
              [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const& dequeue,
                     bool allowQueue) { return limiter->send(out, dequeue, allowQueue); },
              [](orv::qmt::MessageOut const&) { return orv::qmt::SendResult::Ok; },
              [](unsigned char, orv::qmt::Endpoint const&, char const*, std::size_t) {},
              [](std::function<void(std::string const&)>) { return std::unique_ptr<core::EmailMigrationListener>(); },
              [](std::string const&) { return true; }, core::QmtVazozizur::Config()) {
        ui.setConversationManager(manager);
        ui.setFileTransferManager(fileTransfers);
        ui.setChannelReceiver(channels);
        clock = orv::io::Clock(orv::io::Clock::Wall(), [] { return orv::io::TimePoint(1000, 0); });
        pav::channels::ChannelVazozizurTestPeer(channels).handleChannelsToken(std::string("tok"), std::string("sec"));
        orv::qmt::wmio::Socket::Config socketConfig;
        socketConfig.deliveryFunction = [this](orv::qmt::DeliveryInfo const& info) {
            limiter->deliveryInfo(info);
            link.receiveOrvImDeliveryInfo(info);
        };
        socket = std::make_unique<orv::qmt::wmio::Socket>(
            loop, qmt::ContentType::OrvIm,
            [this](orv::qmt::MessageIn const& m) { return link.receive(m, qmt::ContentType::OrvIm); }, socketConfig);
        limiter = std::make_unique<orv::qmt::RateLimiter>(
            loop, [this](orv::qmt::MessageOut const& out) { return socket->send(out); },
            orv::qmt::RateLimiter::Config());
    }
    ~ChannelPhone() {
        limiter.reset();
        socket.reset();
    }

    // "incoming|status|caption|externalId" per invitation row, by local id.
    std::vector<std::string> invitationRows() {
        return rows(
            "select Incoming, Status, coalesce(Caption, '-'), ExternalId from ChannelInvitations order by "
            "ChannelInvitationId",
            4);
    }
    long long accepted() { return number("select count(*) from ChannelInvitations where Status = 1"); }
    std::vector<std::string> uiStarting(std::string const& prefix) const {
        std::vector<std::string> out;
        for (auto const& text : uiSent)
            if (text.compare(0, prefix.size(), prefix) == 0) out.push_back(text);
        return out;
    }

    crypto::keystead::ContextHolder crypto = crypto::keystead::makeContext();
    std::vector<std::string> uiSent;
    core::UiVazozizur ui;
    channels::ProfileVazozizur profileClient;
    ChannelVazozizur channels;
    RecordingPlatformReceiver platform;
    FileTransferSetup transferSetup;
    core::FileTransferManager fileTransfers;
    RecordingInvitationManager invitations;
    core::ConversationManager manager;
    core::QmtVazozizur link;
    std::unique_ptr<orv::qmt::wmio::Socket> socket;
    std::unique_ptr<orv::qmt::RateLimiter> limiter;
};

class ChannelInvitationsTwoPhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        // Over HTTPS, as the phones reach the web services, their CA trusted.
        static pav::testing::TestCa const st_ca;
        m_server = std::make_unique<WebServices>(st_ca.certificate(), st_ca.key());
        orv::http::Multi::Options options;
        options.m_defaultCaPath = st_ca.caDir();
        m_multi = std::make_unique<orv::http::Multi>(m_curl, m_loop, options);
        m_peer = std::make_unique<ServerPeer>(m_loop);
        m_a = startPhone("0a0b0c01", m_zeldA);
        m_b = startPhone("0b0b0c02", m_zeldB);
        m_bOnA = m_a->addContact(m_b->pin, "Bea");
        m_b->addContact(m_a->pin, "Al");
        for (auto const& [method, path, body] : std::vector<std::tuple<char const*, char const*, std::string>>{
                 {"PUT", "/pavchannels/channels/Chan/subscriptions/asserted", ""},
                 {"GET", "/pavchannels/channels/Chan", document("Chan", "The channel")}}) {
            WebServices::Route route;
            route.method = method;
            route.path = path;
            route.body = body;
            route.digest = WebServices::Digest{"Device", "sec", "channels", "n0nce"};
            m_server->route(route);
        }
        // The loop forgets its watches when it stops: each test runs one script from here.
        openOnNetwork(m_script, "both phones on the network", *m_peer,
                      {{*m_zeldA, *m_a->socket, m_a->pin}, {*m_zeldB, *m_b->socket, m_b->pin}});
    }
    void TearDown() override {
        m_a.reset();
        m_b.reset();
        m_zeldA.reset();
        m_zeldB.reset();
        m_peer.reset();
        m_multi.reset();
    }
    std::unique_ptr<ChannelPhone> startPhone(std::string const& pin, std::unique_ptr<pav::testing::ZeldProcess>& zeld) {
        zeld = startZeldOf(pin);
        // Each phone keeps its channel files apart.
        db::MasterDb::Config config = m_config;
        config.channelsDataDirectory = m_dir.file(pin + ".channels");
        boost::filesystem::create_directories(config.channelsDataDirectory);
        return std::make_unique<ChannelPhone>(m_loop, m_library, m_dir.file(pin + ".db"), config, pin, *m_multi,
                                              *m_server);
    }
    void run() {
        std::string const failed = m_script.run(m_loop, 60000);
        if (!failed.empty())
            for (auto const& line : m_log.texts()) std::cout << line << "\n";
        ASSERT_EQ("", failed);
    }
    // "channelInvitationSend" from A's UI to B.
    void invite(std::string const& caption) {
        m_a->ui.receive("ui", R"({"channelInvitationSend":{"channelUri":")" + channelUri + R"(","to":[")" +
                                  data::Uri(data::Uri::Type::User, m_bOnA).text() + R"("],"inviteMessage":")" +
                                  caption + R"("}})");
    }
    // The invitation ids of the ORV_IM frames of a type the peer saw, each with its sender's PIN.
    template <typename Blob>
    std::vector<std::string> frames(std::uint32_t type) {
        std::vector<std::string> out;
        for (auto const& entry : m_peer->journal().orvIm(type)) {
            std::string const& body = entry.orvIm->body;
            char const* position = body.data();
            Blob const blob(position, body.data() + body.size());
            std::string to;
            for (auto const& pin : entry.to()) to += pin;
            out.push_back(entry.pin + ">" + to + ":" + std::to_string(blob.invitationId()));
        }
        return out;
    }
    std::string externalIdOnA(int row) {
        return m_a->text("select ExternalId from ChannelInvitations where ChannelInvitationId = " +
                         std::to_string(row));
    }

    zel::slog::SlogCapture m_log;
    orv::io::AsyncLoop m_loop;
    orv::http::Curl m_curl;
    std::unique_ptr<WebServices> m_server;
    std::unique_ptr<orv::http::Multi> m_multi;
    std::unique_ptr<ServerPeer> m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldB;
    std::unique_ptr<ChannelPhone> m_a;
    std::unique_ptr<ChannelPhone> m_b;
    long long m_bOnA = 0;
    pav::testing::Script m_script;
};

TEST_F(ChannelInvitationsTwoPhonesTest, BAcceptsSubscribesAndTheAcknowledgementReachesA) {
    m_script.step(
        "B records the invitation", [this] { invite("Join us"); },
        [this] { return !m_b->uiStarting(R"({"listAdd":{"type":"channelInvitation")").empty(); });
    m_script.step("B's record", [this] {
        std::string const id = externalIdOnA(1);
        EXPECT_EQ(std::vector<std::string>{"0|0|Join us|" + id}, m_a->invitationRows());
        EXPECT_EQ(std::vector<std::string>{"1|0|Join us|" + id}, m_b->invitationRows());
        // The chat message in B's one-to-one conversation with A, and B's UI list element.
        EXPECT_EQ(1, m_b->number("select count(*) from TextMessages T join Participants P on P.ParticipantId = "
                                 "T.ParticipantId join UserPins U on U.UserId = P.UserId where T.ChannelInvitationId "
                                 "= 1 and T.IsInbound = 1 and U.Pin = '" +
                                 m_a->pin + "'"));
        auto const added = m_b->uiStarting(R"({"listAdd":{"type":"channelInvitation")");
        ASSERT_EQ(1u, added.size());
        EXPECT_EQ(0u, added[0].find(R"({"listAdd":{"type":"channelInvitation","elements":[{"id":"1","incoming":true,)"
                                    R"("channelUri":"pavpim://channel/ex/Chan","timestamp":")"));
        EXPECT_NE(std::string::npos, added[0].find(R"(","status":"Pending","inviteMessage":"Join us"}]}})"));
        EXPECT_EQ(1u, m_b->uiStarting(R"({"listAdd":{"type":"message")").size());
    });
    m_script.step(
        "A learns of the acceptance", [this] { m_b->ui.receive("ui", R"({"channelInvitationAccept":{"id":"1"}})"); },
        [this] {
            return m_a->accepted() == 1 && m_b->accepted() == 1 &&
                   m_b->number("select count(*) from Channels where DisplayName = 'The channel'") == 1;
        });
    run();

    std::string const id = externalIdOnA(1);
    // B subscribed through the service, then fetched the channel's details.
    std::vector<std::string> asked;
    for (auto const& request : m_server->journal())
        if (request.header("Authorization")) asked.push_back(request.method + " " + request.path + " " + request.body);
    ASSERT_LE(2u, asked.size());
    EXPECT_EQ(
        R"(PUT /pavchannels/channels/Chan/subscriptions/asserted {"devices":[{"pin":"0b0b0c02"}],"joinMethod":"socialInvitation"})",
        asked[0]);
    EXPECT_EQ("GET /pavchannels/channels/Chan ", asked[1]);
    EXPECT_EQ(1, m_b->number("select count(*) from Channels where ExternalId = 'Chan' and IsSubscriber = 1"));
    // One invitation from A to B, one acknowledgement from B to A.
    EXPECT_EQ(std::vector<std::string>{m_a->pin + ">" + m_b->pin + ":" + id},
              frames<orv::orv_im::ChannelInvitationBlob>(3));
    EXPECT_EQ(std::vector<std::string>{m_b->pin + ">" + m_a->pin + ":" + id},
              frames<orv::orv_im::ChannelInvitationAcceptedBlob>(4));
    std::string const change =
        R"({"listChange":{"type":"channelInvitation","elements":[{"id":"1","status":"Accepted"}]}})";
    EXPECT_EQ(std::vector<std::string>{change}, m_a->uiStarting(R"({"listChange":{"type":"channelInvitation")"));
    EXPECT_EQ(std::vector<std::string>{change}, m_b->uiStarting(R"({"listChange":{"type":"channelInvitation")"));
}

TEST_F(ChannelInvitationsTwoPhonesTest, ThreeInvitationsThreeAcknowledgementsThenOneForASubscribedChannel) {
    m_script.step(
        "B records three invitations",
        [this] {
            for (auto caption : {"one", "two", "three"}) invite(caption);
        },
        [this] { return m_b->invitationRows().size() == 3; });
    m_script.step(
        "A learns of three acceptances", [this] { m_b->ui.receive("ui", R"({"channelInvitationAccept":{"id":"2"}})"); },
        [this] { return m_a->accepted() == 3; });
    m_script.step("three acknowledgements", [this] {
        EXPECT_EQ(3, m_b->accepted());
        std::vector<std::string> acknowledged;
        for (int row : {1, 2, 3}) acknowledged.push_back(m_b->pin + ">" + m_a->pin + ":" + externalIdOnA(row));
        auto sent = frames<orv::orv_im::ChannelInvitationAcceptedBlob>(4);
        std::sort(sent.begin(), sent.end());
        std::sort(acknowledged.begin(), acknowledged.end());
        EXPECT_EQ(acknowledged, sent);
        EXPECT_EQ(3u, m_a->uiStarting(R"({"listChange":{"type":"channelInvitation")").size());
        m_b->uiSent.clear();
    });
    // B follows the channel now: a further invitation is accepted on arrival and acknowledged.
    m_script.step(
        "the fourth is acknowledged at once", [this] { invite("four"); }, [this] { return m_a->accepted() == 4; });
    run();

    auto const rows = m_b->invitationRows();
    ASSERT_EQ(4u, rows.size());
    EXPECT_EQ("1|1|four|" + externalIdOnA(4), rows.back());
    auto const added = m_b->uiStarting(R"({"listAdd":{"type":"channelInvitation")");
    ASSERT_EQ(1u, added.size());
    EXPECT_NE(std::string::npos, added[0].find(R"("status":"Accepted","inviteMessage":"four")"));
    EXPECT_EQ(4u, frames<orv::orv_im::ChannelInvitationAcceptedBlob>(4).size());
    // Only the one subscription reached the service.
    int puts = 0;
    for (auto const& request : m_server->journal()) puts += request.method == "PUT" && request.header("Authorization");
    EXPECT_EQ(1, puts);
}

}  // namespace
}  // namespace pav::test
