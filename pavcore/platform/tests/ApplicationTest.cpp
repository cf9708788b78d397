// The application objects the vazozizur builds for connecting clients: their names, descriptions
// and stored registration states, and the incoming streams of one application.
#include "pavcore/platform/exceptions.h"
#include "pavcore/platform/tests/ApplicationTestPeer.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "runtime/string/base64.h"

namespace pav::test {
namespace {

using State = platform::Application::Permission::RegistrationState;
using Progress = platform::Application::RegistrationProgress;

TEST(PlatformExceptionsTest, Texts) {
    EXPECT_STREQ("pav::platform::exception", platform::exception().what());
    platform::init_error const error("why");
    EXPECT_STREQ("pav::platform::init_error: why", error.what());
    platform::exception const& base = error;
    EXPECT_STREQ("pav::platform::init_error: why", base.what());
}

class ApplicationTest : public PlatformFixture {};

TEST_F(ApplicationTest, BuiltFromTheStoredRegistrationOrTheCatalogue) {
    start();
    struct Case {
        int gid;
        std::string dname;     // "" for no link
        std::string row;       // ProfileApps columns: status|expiry|vendor, or "" for none
        std::string expected;  // printed application, or the connection's log
    } const cases[] = {
        {3001, "", "",
         "Could not connect a new application: pav::platform::init_error: dname can't be empty for gid=3001"},
        {3002, "cat.app", "",
         "pav::platform::Application[gid=3002, regProg=NotStarted, regPerm=Unregistered] enterprise=0"},
        {3003, "ent.app.entr", "",
         "pav::platform::Application[gid=3003, regProg=NotStarted, regPerm=BlockedEnterprisePerimeter] enterprise=1"},
        {3004, "ent.app.entr.x", "",
         "pav::platform::Application[gid=3004, regProg=NotStarted, regPerm=Unregistered] enterprise=0"},
        {3005, "gone.app", "",
         "Could not connect a new application: pav::platform::init_error: App info for dname=gone.app could not be "
         "retrieved from app catalog"},
        {3006, "ok.app", "0|null|Vendor",
         "pav::platform::Application[gid=3006, regProg=Finished, regPerm=Success] enterprise=0"},
        {3007, "novendor.app", "0|null|",
         "Could not connect a new application: pav::platform::init_error: App info for dname=novendor.app retrieved "
         "from the database is invalid"},
        {3008, "old.app", "0|1000|Vendor",
         "pav::platform::Application[gid=3008, regProg=Finished, regPerm=Expired] enterprise=0"},
        {3009, "late.app", "0|4000000000|Vendor",
         "pav::platform::Application[gid=3009, regProg=Finished, regPerm=Success] enterprise=0"},
        {3010, "orv.app", "1|null|Vendor",
         "pav::platform::Application[gid=3010, regProg=Finished, regPerm=BlockedByOrv] enterprise=0"},
        {3011, "full.app", "3|null|Vendor",
         "pav::platform::Application[gid=3011, regProg=Finished, regPerm=MaximumUsersReached] enterprise=0"},
        {3012, "bad.app", "7|null|Vendor",
         "Could not connect a new application: pav::platform::init_error: Invalid PAV server registration status"},
        {3013, "denied.app", "",
         "pav::platform::Application[gid=3013, regProg=Finished, regPerm=BlockedByUser] enterprise=0"},
    };
    std::vector<std::pair<std::string, std::string>> records;
    for (Case const& c : cases) {
        if (c.dname.empty()) continue;
        link(c.gid, c.dname);
        allow(c.dname, c.dname == "denied.app" ? "Prompt" : "Allow");
        if (c.dname != "gone.app") records.emplace_back(c.dname, catalogueRecord(c.gid, "Cat"));
        if (c.row.empty()) continue;
        std::string const status = c.row.substr(0, c.row.find('|'));
        std::string const rest = c.row.substr(c.row.find('|') + 1);
        std::string const expiry = rest.substr(0, rest.find('|'));
        std::string const vendor = rest.substr(rest.find('|') + 1);
        std::string const pcid = std::to_string(c.gid + 100);
        m_phone->exec(
            "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values (" + pcid +
            ", 'Stored', '" + vendor + "', null, null, 0)");
        m_phone->exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values ((select AppId from Apps where Pcid = " +
            pcid + "), '1.0', 'uuid', 7, 'pkg', " + expiry + ", " + status + ", 'p', 'h', " + std::to_string(c.gid) +
            ", '" + c.dname + "', null, 0, 0, null, 0)");
    }
    catalogue(records);
    for (Case const& c : cases) {
        m_log.clear();
        std::string const clientId = "c" + std::to_string(c.gid);
        m_platform->clientConnected(clientId, c.gid, 77);
        auto const found = m_platform->clients().find(clientId);
        std::string got;
        if (found == m_platform->clients().end()) {
            for (std::string const& text : m_log.texts())
                if (text.find("Could not connect") != std::string::npos) got = text.substr(text.find("Could not"));
        } else {
            std::ostringstream out;
            out << *found->second << " enterprise=" << found->second->isEnterprise();
            got = out.str();
            EXPECT_EQ(77, found->second->pid());
            EXPECT_EQ(c.dname, found->second->dname());
        }
        EXPECT_EQ(c.expected, got) << c.gid;
    }
    // A stored registration describes the application from the store.
    EXPECT_EQ("Stored", m_platform->clients().at("c3006")->appInfo().name);
    EXPECT_EQ(3106, m_platform->clients().at("c3006")->pcid());
    EXPECT_EQ("Cat", m_platform->clients().at("c3002")->appInfo().name);
    m_platform->clientDisconnected("c3006");
    m_platform->clientDisconnected("unknown");
    EXPECT_EQ(0u, m_platform->clients().count("c3006"));
}

// One incoming stream whose end is recorded.
class RecordingStream : public platform::Application::Stream {
public:
    RecordingStream(std::string const& id, std::vector<std::string>& events)
        : Stream(id, platform::Application::maxStreamSize), m_events(events) {}
    void complete() override { m_events.push_back("complete " + m_id + " " + std::to_string(m_data.size())); }
    void cancel() override { m_events.push_back("cancel " + m_id); }
    std::string print() const override { return "RecordingStream[id=" + m_id + "]"; }

private:
    std::vector<std::string>& m_events;
};

std::string piece(std::string const& id, std::size_t bytes, char fill, char const* last = nullptr) {
    std::string base64;
    orv::string::base64::encode(base64, std::string(bytes, fill));
    return R"({"stream":{"id":")" + id + R"(","value":")" + base64 + "\"" +
           (last ? std::string(",\"last\":") + last : "") + "}}";
}

TEST_F(ApplicationTest, IncomingStreamsKeepTheirLimits) {
    if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
    link(2001, "reg.app");
    allow("reg.app");
    start();
    registered(2001, "reg.app", 11);
    AppClient client(2001);
    ASSERT_TRUE(client.ok());
    waitFor("join", [this] { return application("reg.app") != nullptr; });
    std::vector<std::string> events;
    std::string full, over, bad, pieces;
    then([&] {
        platform::Application& app = *application("reg.app");
        full = pav::platform::ApplicationTestPeer(app).nextStreamId();
        over = pav::platform::ApplicationTestPeer(app).nextStreamId();
        bad = pav::platform::ApplicationTestPeer(app).nextStreamId();
        pieces = pav::platform::ApplicationTestPeer(app).nextStreamId();
        EXPECT_EQ("pavpim://stream/core/1", full);
        for (std::string const& id : {full, over, bad, pieces})
            EXPECT_TRUE(
                pav::platform::ApplicationTestPeer(app).beginStream(std::make_unique<RecordingStream>(id, events)));
        // 32768 bytes complete; one more byte drops the stream.
        for (int i = 0; i < 4; ++i) client.send(piece(full, 8192, 'f', i == 3 ? "true" : nullptr));
        for (int i = 0; i < 4; ++i) client.send(piece(over, 8192, 'o'));
        client.send(piece(over, 1, 'o'));
        client.send(R"({"stream":{"id":")" + bad + R"(","value":"***"}})");
        client.send(piece(bad, 3, 'b', "true"));
        client.send(piece(pieces, 3, 'p'));
        client.send(piece(pieces, 3, 'p', "false"));
        client.send(piece(pieces, 3, 'p', "true"));
        client.send(piece(pieces, 3, 'p', "true"));
    });
    waitFor("streams", [&] { return m_log.contains("streamId = " + pieces + ", as it is not being requested"); });
    then([&] {
        EXPECT_EQ((std::vector<std::string>{"complete " + full + " 32768", "cancel " + over, "cancel " + bad,
                                            "complete " + pieces + " 9"}),
                  events);
        EXPECT_TRUE(
            m_log.contains(":RecordingStream[id=" + over + "] exceeded stream limit size of 32768 bytes. Canceling"));
        EXPECT_TRUE(m_log.contains(":RecordingStream[id=" + bad + "] failed to decode base64Value=<3 bytes>"));
        EXPECT_TRUE(m_log.contains("streamId = " + bad + ", as it is not being requested"));
        events.clear();

        // The sixth stream cancels the lowest id byte-wise: ".../10" sorts before ".../9".
        platform::Application& app = *application("reg.app");
        pav::platform::ApplicationTestPeer(app).nextStreamId();
        std::vector<std::string> ids;
        for (int i = 0; i < 6; ++i) ids.push_back(pav::platform::ApplicationTestPeer(app).nextStreamId());
        EXPECT_EQ("pavpim://stream/core/6", ids[0]);
        for (std::string const& id : ids)
            EXPECT_TRUE(
                pav::platform::ApplicationTestPeer(app).beginStream(std::make_unique<RecordingStream>(id, events)));
        EXPECT_EQ(std::vector<std::string>{"cancel pavpim://stream/core/10"}, events);
        EXPECT_TRUE(
            m_log.contains(": Maximum number of streams=5 reached. Canceling RecordingStream[id=pavpim://stream/"
                           "core/10], allowing RecordingStream[id=pavpim://stream/core/11] to begin"));
        EXPECT_EQ(5u, app.streamCount());
        // An id in use cancels both.
        EXPECT_FALSE(
            pav::platform::ApplicationTestPeer(app).beginStream(std::make_unique<RecordingStream>(ids[5], events)));
        EXPECT_EQ((std::vector<std::string>{"cancel pavpim://stream/core/10", "cancel pavpim://stream/core/11"}),
                  events);
        EXPECT_TRUE(
            m_log.contains("because the stream ID is already in use by RecordingStream[id=pavpim://stream/core/"
                           "11]. Canceling both streams"));
        EXPECT_EQ(4u, app.streamCount());
        events.clear();
        // Streams still open when the application goes end without a word.
        client.close();
    });
    waitFor("gone", [this] { return m_platform->clients().empty(); });
    then([&] { EXPECT_EQ(std::vector<std::string>{}, events); });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
