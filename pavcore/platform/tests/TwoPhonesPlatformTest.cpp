// Two phones, each with its platform and a test application, their sends handed on by PIN as the
// server forwards them: A tells B which applications it has, A's application invites B to
// download it (as a ConnectionManageBlob, or as a text while B's vazozizur is too old), B's
// application and UI see it, a duplicate makes no second invitation, and a refusal comes back.
#include "pavcore/core/data/Contact.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "pavcore/platform/tests/PlatformVazozizurTestPeer.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/PluginInfo.h"

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Texts = std::vector<std::string>;

int const regGid = 2501;  // on both phones: the application of pcid 11
int const invGid = 2502;  // on A only: the application of pcid 22
int const bGid = 2503;
std::string const bPath = "/pps/services/pavcoreb/platform";
std::string const bPin = "0c0d0e0f";

class TwoPhonesPlatformTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
        link(regGid, "reg.app");
        link(invGid, "inv.app");
        link(bGid, "regb.app");
        allow("reg.app");
        allow("inv.app");
        allow("regb.app");
        m_phoneOptions.uiOverStore = true;
    }
    // Phone A is the fixture's; phone B is built the same way beside it.
    void startBoth() {
        start();
        registered(regGid, "reg.app", 11);
        registered(invGid, "inv.app", 22);
        // B's application is listed too, or B's vazozizur unregisters it as removed.
        catalogue({{"regb.app", catalogueRecord(bGid, "App", "2.5")}});
        PhoneOptions options = m_phoneOptions;
        options.platform = &m_bForward;
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, bPin, options);
        m_bPlatform = std::make_unique<platform::PlatformVazozizur>(
            *m_b->database, m_metrics,
            [this](std::string const& clientId, std::string const& json) {
                return m_bServer->send(json, clientId) == device::PpsServer::SendResult::Sent;
            },
            *m_b->profile, m_b->ui, m_b->link, m_b->manager, m_dialogs, *m_authman, m_navigator, *m_b->ids, m_loop,
            m_b->transferSetup.images, "/apps",
            [this](std::string const& dname) { return m_authman->canAppConnect(dname); }, [] { return true; },
            boost::posix_time::seconds(300), &device::getAppDname, [] { return false; }, cataloguePath);
        m_bForward.target = m_bPlatform.get();
        m_b->ui.setApplicationPlatform(m_metrics, *m_bPlatform);
        orv::pps::ConnectionOptions ppsOptions;
        ppsOptions.deltaBufferSize = 2048;
        m_bServer = std::make_unique<device::PpsServer>(
            m_loop, [this](std::string const& id, std::string const& json) { m_bPlatform->receive(id, json); }, bPath,
            orv::os::Permissions(0666, geteuid(), getegid()), ppsOptions,
            [this](std::string const& id, int gid, int pid) { m_bPlatform->clientConnected(id, gid, pid); },
            [this](std::string const& id) { m_bPlatform->clientDisconnected(id); });
        m_b->exec(
            "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values "
            "(11, 'App', 'Vendor', null, null, 0)");
        m_b->exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values ((select AppId from Apps where Pcid = 11), '2.5', 'uuid', 7, "
            "'pkg', null, 0, 'cHBpZA==', 'handleB', " +
            std::to_string(bGid) + ", 'regb.app', null, 0, 0, null, 0)");
        m_phone->exec("update ProfileApps set Ppid = 'cHBpZA=='");
        // Each is the other's contact; B's vazozizur understands download invitations.
        m_bOnA = m_phone->addContact(bPin, "Bea", 8702, 1536);
        m_aOnB = m_b->addContact(m_phone->pin, "Al", 8701, 1536);
        m_net.phones = {m_phone.get(), m_b.get()};

        m_appA = std::make_unique<AppClient>(invGid);
        m_appB = std::make_unique<AppClient>(bGid, bPath);
        ASSERT_TRUE(m_appA->ok());
        ASSERT_TRUE(m_appB->ok());
        waitFor("joined", [this] {
            return application("inv.app") &&
                   pav::platform::PlatformVazozizurTestPeer(*m_bPlatform).findApplication("regb.app") != nullptr;
        });
    }
    void TearDown() override {
        m_appA.reset();
        m_appB.reset();
        m_bServer.reset();
        m_bPlatform.reset();
        m_b.reset();
        PlatformFixture::TearDown();
    }
    void pickOnA(long long user) {
        m_phone->ui.receive(
            "ui", R"({"contactPickerChoiceSelected":{"tpaUri":"pavpim://app/pcid/22","choices":["pavpim://user/id/)" +
                      std::to_string(user) + R"("]}})");
        m_net.pump();
    }
    long long invitationsOnB() { return m_b->number("select count(*) from DownloadInvitations where Incoming = 1"); }

    ForwardingPlatformReceiver m_bForward;
    std::unique_ptr<Phone> m_b;
    std::unique_ptr<platform::PlatformVazozizur> m_bPlatform;
    std::unique_ptr<device::PpsServer> m_bServer;
    std::unique_ptr<AppClient> m_appA;
    std::unique_ptr<AppClient> m_appB;
    PhoneNet m_net;
    long long m_bOnA = 0;
    long long m_aOnB = 0;
};

TEST_F(TwoPhonesPlatformTest, AInvitesBToDownloadItsApplication) {
    startBoth();
    // A tells B its applications: B's copy of the shared one learns that A has it.
    then([&] {
        m_phone->link.sendProfileApps(m_phone->user(m_bOnA)->address(), 0);
        EXPECT_LE(1, m_net.pump());
        EXPECT_EQ((Texts{"11", "22"}),
                  m_b->rows("select A.Pcid from ContactApps join Apps A using (AppId) order by 1", 1));
        EXPECT_TRUE(
            m_b->uiSaw(R"({"listAdd":{"type":"tpa","elements":[{"appName":"App","uri":"pavpim://app/pcid/22")"));
    });
    exchange(*m_appB, "", [&](Texts const& got) {
        EXPECT_EQ(Texts{R"({"listAdd":{"type":"platformContact","elements":[{"userId":"pavpim://user/id/)" +
                        std::to_string(m_aOnB) + R"("}]}})"},
                  got);
    });
    // A's application invites B: B's UI shows the invitation and asks A for the icon.
    then([&] {
        m_b->uiSent.clear();
        pickOnA(m_bOnA);
        EXPECT_EQ(1, invitationsOnB());
        EXPECT_TRUE(m_b->uiSaw(R"({"listAdd":{"type":"tpaDownloadInvitation","elements":[{"status":"Pending")"));
        EXPECT_TRUE(m_b->uiSaw(R"({"name":"hasNewInvite","value":true})"));
        EXPECT_TRUE(m_log.contains("Received AppIconRequest from " + bPin));
        // Again: no second invitation.
        m_b->uiSent.clear();
        pickOnA(m_bOnA);
        EXPECT_EQ(1, invitationsOnB());
        EXPECT_FALSE(m_b->uiSaw("tpaDownloadInvitation"));
        EXPECT_TRUE(m_log.contains(": Ignoring duplicate download invitation for application pcid=22 from "));
    });
    exchange(*m_appA, "",
             [](Texts const& got) { EXPECT_EQ(Texts(2, R"({"contactPickerResponse":{"success":true}})"), got); });
    // A connection invitation from A is refused, and the refusal comes back to A.
    then([&] {
        m_phone->link.sendToContacts(im::ConnectionManageBlob(im::ConnectionManageType::JoinInvite, boost::none, 3u, 4u,
                                                              boost::none, std::make_unique<im::PluginInfo>(22, 5)),
                                     {m_phone->user(m_bOnA)->address()}, false, true, core::QmtVazozizur::Dequeue());
        m_net.pump();
        EXPECT_TRUE(
            m_log.contains(": Refusing to accept connection invitation in ConnectionManageBlob for "
                           "application pcid=22 from "));
        EXPECT_TRUE(m_log.contains(": Can't process ConnectionManageBlob type=InviteFailed from "));
    });
    ASSERT_EQ("", run());
}

TEST_F(TwoPhonesPlatformTest, AnOlderVazozizurGetsATextUntilItsNewClient) {
    startBoth();
    then([&] {
        m_phone->exec("update Users set ClientVersion = 1535 where UserId = " + std::to_string(m_bOnA));
        pickOnA(m_bOnA);
        pickOnA(m_bOnA);
        // One text reached B, and A keeps the invitation for B's new client.
        Texts const texts = m_b->rows("select Content from TextMessages where IsInbound = 1", 1);
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(0u, texts[0].find("Download invitation:\n0b0b0c02 would like you to download App.\n"));
        EXPECT_EQ(0, invitationsOnB());
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations where Incoming = 0"));
        // B's new client: the invitation goes out as B now understands it.
        m_phone->exec("update Users set ClientVersion = 1536 where UserId = " + std::to_string(m_bOnA));
        m_platform->contactClientVersionChanged(data::Contact(*m_phone->database, m_bOnA),
                                                im::ClientVersion::Version6_0);
        m_net.pump();
        EXPECT_EQ(1, invitationsOnB());
        EXPECT_EQ(0, m_phone->number("select count(*) from DownloadInvitations"));
    });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
