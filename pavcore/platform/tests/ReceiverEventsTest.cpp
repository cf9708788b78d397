// What the server link and the UI request service tell the platform, driven from those callers:
// contacts' changes reach the connected applications the contact has, removed contacts and box
// items are withdrawn, the UI's picker and choice of contacts send download invitations, and taps
// start an application or open its store page (the test plays the navigator). The service's setup
// and disabled states are driven from the link in the registration process test.
#include "pavcore/core/data/Contact.h"
#include "pavcore/platform/tests/PlatformFixture.h"
#include "platform/ccl/CclRecorder.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "testing/ScriptedService.h"

namespace pav::test {
namespace {

namespace im = orv::orv_im;

int const regGid = 2301;
int const blkGid = 2302;
int const stoGid = 2303;
int const newGid = 2304;
using Texts = std::vector<std::string>;

std::string const navigatorPath = "/pps/system/navigator/background";

class ReceiverEventsTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
        link(regGid, "reg.app");
        link(blkGid, "blk.app");
        link(stoGid, "sto.app");
        link(newGid, "new.app");
        link(2399, "off.app");
        allow("reg.app");
        allow("blk.app");
        allow("new.app");
        // sto.app is installed from the store under the id 4711.
        std::string const stored = catalogueRecord(stoGid, "Stored");
        std::string const head = "{\"gid\":" + std::to_string(stoGid) + ",";
        catalogue({{"sto.app", head + R"("extras":"source::Bazaarly,dat::{\"contentID\":\"4711\"}",)" +
                                   stored.substr(head.size())},
                   {"new.app", catalogueRecord(newGid, "New")}});
        m_phoneOptions.uiOverStore = true;
        zel::ccl::Recorder::reset();
    }
    // Applications: reg.app (pcid 11) registered; blk.app (pcid 12) refused by the server; pcid 13
    // registered but not connected; new.app connected, not registered.
    void startAll() {
        start();
        registered(regGid, "reg.app", 11);
        registered(blkGid, "blk.app", 12);
        m_phone->exec("update ProfileApps set PavServerRegStatus = 1 where Dname = 'blk.app'");
        registered(2399, "off.app", 13);
        m_reg = join(regGid, "reg.app");
        m_blk = join(blkGid, "blk.app");
        m_new = join(newGid, "new.app");
    }
    std::unique_ptr<AppClient> join(int gid, std::string const& dname) {
        auto client = std::make_unique<AppClient>(gid);
        EXPECT_TRUE(client->ok());
        waitFor("join " + dname, [this, dname] { return application(dname) != nullptr; });
        return client;
    }
    void ui(std::string const& request) { m_phone->ui.receive("ui", request); }
    // The UI's answers that hold the piece.
    Texts uiWith(std::string const& piece) {
        Texts found;
        for (std::string const& text : m_phone->uiSent)
            if (text.find(piece) != std::string::npos) found.push_back(text);
        return found;
    }
    // The ConnectionManageBlob datagrams the link sent: PIN, type, pcid and name.
    Texts invitationsSent() {
        Texts out;
        for (SentDatagram const& sent : m_phone->sends) {
            im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
            if (static_cast<std::uint8_t>(*frame.payloadBegin()) != im::ConnectionManageBlob::st_typeCode) continue;
            char const* position = frame.payloadBegin();
            im::ConnectionManageBlob const blob(position, frame.payloadEnd());
            out.push_back((sent.out.pins.empty() ? std::string("-") : sent.out.pins.front()) + " type=" +
                          std::to_string(blob.type()) + " pcid=" + std::to_string(blob.pluginInfo()->pcid()) +
                          " name=" + blob.pluginInfo()->appName().value_or("-"));
        }
        return out;
    }

    std::unique_ptr<AppClient> m_reg;
    std::unique_ptr<AppClient> m_blk;
    std::unique_ptr<AppClient> m_new;
};

TEST_F(ReceiverEventsTest, ContactsChangesReachTheApplicationsTheContactHas) {
    startAll();
    long long ann = 0;
    then([&] {
        ann = contactWithApp("0a0a0a01", "Ann", 11);
        m_phone->exec(
            "insert into ContactApps (ContactId, AppId, Ppid, AppVersion, Handle, Read) select C.ContactId, A.AppId, "
            "'p', '1', 'h', 0 from Contacts C, Apps A where C.UserId = " +
            std::to_string(ann) + " and A.Pcid in (12, 13)");
        // The server link applies Ann's busy status.
        m_phone->deliver("0a0a0a01",
                         im::NotificationDataBlob(im::NotificationStatusCode::NotifBusy, boost::none, boost::none,
                                                  boost::none, nullptr, boost::none, boost::none, std::string("Busy")));
        // Then she drops her picture.
        m_phone->exec("update Contacts set AvatarHash = 'h' where UserId = " + std::to_string(ann));
        m_phone->deliver("0a0a0a01",
                         im::NotificationDataBlob(im::NotificationStatusCode::NotifAvatar, boost::none, boost::none,
                                                  boost::none, nullptr, boost::none, im::DisplayImageFlag::None));
        // And renames herself.
        m_phone->deliver("0a0a0a01", im::ChangeInfoBlob("0a0a0a01", {}, std::string("Annie"), boost::none, boost::none,
                                                        boost::none));
    });
    exchange(*m_reg, "", [&](Texts const& got) {
        std::string const user = std::to_string(ann);
        EXPECT_EQ((Texts{R"({"listChange":{"type":"platformUser","elements":[{"userId":"pavpim://user/id/)" + user +
                             R"(","currentStatus":"Busy","showBusy":true}]}})",
                         R"({"listChange":{"type":"platformUser","elements":[{"userId":"pavpim://user/id/)" + user +
                             R"(","avatarId":""}]}})",
                         R"({"listChange":{"type":"platformUser","elements":[{"userId":"pavpim://user/id/)" + user +
                             R"(","displayName":"Annie"}]}})"}),
                  got);
    });
    exchange(*m_blk, "", [](Texts const& got) { EXPECT_EQ(Texts{}, got) << "not registered"; });
    exchange(*m_new, "", [](Texts const& got) { EXPECT_EQ(Texts{}, got) << "not the contact's"; });
    // The UI removes Ann: each application she had hears of it, as far as it may.
    then([&] {
        m_log.clear();
        ui(R"({"contactRemove":{"uri":"pavpim://user/id/)" + std::to_string(ann) + R"("}})");
    });
    exchange(*m_reg, "", [&](Texts const& got) {
        EXPECT_EQ(Texts{R"({"listRemove":{"type":"platformContact","elements":[{"userId":"pavpim://user/id/)" +
                        std::to_string(ann) + R"("}]}})"},
                  got);
    });
    // The registered application may hear of it before the others' refusals are logged.
    waitFor("the refusals of pcid 12 and 13 logged", [&] {
        std::string const refused =
            ": Could not send listRemove of type=platformContact for pavpim://user/id/" + std::to_string(ann);
        return m_log.contains(refused + ": App with pcid=12 not currently allowed") &&
               m_log.contains(refused + ": App with pcid=13 not currently connected");
    });
    exchange(*m_blk, "", [](Texts const& got) { EXPECT_EQ(Texts{}, got); });
    ASSERT_EQ("", run());
}

TEST_F(ReceiverEventsTest, AnItemTheUserRemovesIsWithdrawnFromItsApplication) {
    startAll();
    exchange(*m_reg, R"({"createProfileBoxItem":{"text":"mine"}})",
             [](Texts const& got) { EXPECT_EQ(1u, got.size()); });
    then([&] {
        ui(R"({"requestListRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/1"}]}})");
    });
    exchange(*m_reg, "", [&](Texts const& got) {
        EXPECT_EQ(
            Texts{R"({"listRemove":{"type":"profileBoxItem","elements":[{"itemId":"pavpim://profile/item/1"}]}})"},
            got);
        EXPECT_EQ(0, m_phone->number("select count(*) from ProfileAppBoxItems"));
    });
    ASSERT_EQ("", run());
}

TEST_F(ReceiverEventsTest, PickedContactsAreInvitedToDownloadTheApplication) {
    startAll();
    long long off = 0;
    long long recent = 0;
    long long older = 0;
    then([&] {
        off = m_phone->addContact("0c0c0c01", "Off", boost::none, 1536);
        m_phone->exec("update Contacts set IsPlatformEnabled = 0 where UserId = " + std::to_string(off));
        recent = m_phone->addContact("0c0c0c02", "Recent", boost::none, 1536);
        older = m_phone->addContact("0c0c0c03", "Older", boost::none, 1535);
        // The UI asks for the picker of each application.
        for (int pcid : {11, 12, 14})
            ui(R"({"requestPicker":{"tpaUri":"pavpim://app/pcid/)" + std::to_string(pcid) +
               R"(","payload":{"DownloadContactPicker":{}}}})");
        EXPECT_EQ(1u, uiWith(R"("success":true,"tpaUri":"pavpim://app/pcid/11")").size());
        EXPECT_EQ(1u, uiWith(R"("success":false,"tpaUri":"pavpim://app/pcid/12")").size());
        EXPECT_EQ(1u, uiWith(R"("success":false,"tpaUri":"pavpim://app/pcid/14")").size());
        EXPECT_TRUE(m_log.contains(
            ": Denying request to send download invitation for application, pcid=14; application is not currently "
            "connected"));
        auto const uri = [](long long id) { return "\"pavpim://user/id/" + std::to_string(id) + "\""; };
        ui(R"({"contactPickerChoiceSelected":{"tpaUri":"pavpim://app/pcid/11","choices":[)" + uri(off) + "," +
           uri(recent) + "," + uri(older) + "]}}");
        // The older contact is not asked twice.
        ui(R"({"contactPickerChoiceSelected":{"tpaUri":"pavpim://app/pcid/11","choices":[)" + uri(older) + "]}}");
        ui(R"({"contactPickerChoiceSelected":{"tpaUri":"pavpim://app/pcid/11","choices":[]}})");
    });
    exchange(*m_reg, "", [&](Texts const& got) {
        EXPECT_EQ((Texts{
                      R"({"contactPickerResponse":{"success":true}})",
                      R"({"contactPickerResponse":{"success":true}})",
                      R"({"contactPickerResponse":{"success":false,"errorCode":"No users are selected"}})",
                  }),
                  got);
        EXPECT_EQ((Texts{"0c0c0c02 type=4 pcid=11 name=App"}), invitationsSent());
        EXPECT_TRUE(m_log.contains("Unable to send download invitation to "));
        EXPECT_TRUE(m_log.contains("; contact is not platform enabled"));
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations where Incoming = 0"));
        Texts const texts = m_phone->rows("select Content from TextMessages", 1);
        ASSERT_EQ(1u, texts.size());
        EXPECT_EQ(std::string("Download invitation:\n0b0b0c02 would like you to download App.\n") +
                      "-----------------------\nA new version of PAV is needed before you can accept this "
                      "invitation. You can download the latest version of PAV at: " +
                      platform::PlatformVazozizur::downloadPage,
                  texts[0]);
    });
    exchange(*m_blk, "", [](Texts const& got) {
        EXPECT_EQ(Texts{R"({"contactPickerResponse":{"success":false,"errorCode":"Access is not allowed"}})"}, got);
    });
    // The older contact tells of its new client: the waiting invitation goes out as a message of its own.
    then([&] {
        m_phone->sends.clear();
        m_phone->deliver("0c0c0c03", im::ChangeInfoBlob("0c0c0c03", {}, boost::none, boost::none,
                                                        im::ClientVersion::Version6_0, boost::none));
        EXPECT_EQ(1536, m_phone->number("select ClientVersion from Users where UserId = " + std::to_string(older)));
        EXPECT_EQ((Texts{"0c0c0c03 type=4 pcid=11 name=App"}), invitationsSent());
        EXPECT_EQ(0, m_phone->number("select count(*) from DownloadInvitations"));
    });
    then([&] {
        Texts got;
        for (zel::ccl::Emitted const& event : zel::ccl::Recorder::instance().emitted)
            if (event.name == "txInviteDownload") got.push_back(event.keys.at(0).value + "/" + event.keys.at(1).value);
        EXPECT_EQ((Texts{"11/3", "11/1"}), got);
    });
    ASSERT_EQ("", run());
}

TEST_F(ReceiverEventsTest, APendingInvitationStaysUntilItsResendIsTaken) {
    startAll();
    then([&] {
        long long const older = m_phone->addContact("0c0c0c03", "Older", boost::none, 1535);
        ui(R"({"contactPickerChoiceSelected":{"tpaUri":"pavpim://app/pcid/11","choices":["pavpim://user/id/)" +
           std::to_string(older) + R"("]}})");
        ASSERT_EQ(1, m_phone->number("select count(*) from DownloadInvitations"));
        data::Contact const contact(*m_phone->database, older);
        // A version below the new client's changes nothing.
        m_platform->contactClientVersionChanged(contact, im::ClientVersion::type(1535));
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations"));
        // A send that fails keeps the invitation for a later change.
        m_phone->sends.clear();
        m_phone->sendResult = orv::qmt::RateLimiter::SendResult::PermanentFailure;
        m_platform->contactClientVersionChanged(contact, im::ClientVersion::Version6_0);
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations"));
        EXPECT_TRUE(m_log.contains(": Ignoring failure to re-send download invitation to "));
        m_phone->sendResult = orv::qmt::RateLimiter::SendResult::Queued;
        m_platform->contactClientVersionChanged(contact, im::ClientVersion::Version6_0);
        EXPECT_EQ(0, m_phone->number("select count(*) from DownloadInvitations"));
    });
    ASSERT_EQ("", run());
}

class LaunchTest : public ReceiverEventsTest {
protected:
    pav::testing::WithoutStandIns m_without{"navigator"};
};

TEST_F(LaunchTest, ATapStartsTheApplicationOrOpensItsStorePage) {
    startAll();
    pav::testing::ScriptedService navigator(m_loop, navigatorPath);
    m_navigator.connect();
    waitFor("navigator", [&] { return navigator.m_clients.size() == 1; });
    then([&] {
        m_phone->exec(
            "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values "
            "(31, 'Stored', 'V', '4711', null, 0), (32, 'Elsewhere', 'V', '815', null, 0), "
            "(33, 'Nowhere', 'V', null, null, 0), (34, 'Odd', 'V', '1/../x', null, 0)");
        for (int pcid : {11, 31, 32, 33, 34, 35})
            ui(R"({"tagClicked":{"tpaUri":"pavpim://app/pcid/)" + std::to_string(pcid) + R"("}})");
    });
    waitFor("requests", [&] { return navigator.m_received.size() >= 3; });
    pause();
    then([&] {
        ASSERT_EQ(3u, navigator.m_received.size());
        EXPECT_EQ("launchApp", navigator.m_received[0].msg);
        EXPECT_EQ("reg.app", navigator.m_received[0].dat);
        EXPECT_EQ("launchApp", navigator.m_received[1].msg);
        EXPECT_EQ("sto.app", navigator.m_received[1].dat);
        EXPECT_EQ("invokeTarget", navigator.m_received[2].msg);
        EXPECT_NE(std::string::npos, navigator.m_received[2].dat.find("bazaarly://content/815"));
        EXPECT_TRUE(m_log.contains(": Unable to launch application pcid=33; neither dname or BazaarlyId known"));
        EXPECT_TRUE(m_log.contains(": Refusing to launch Bazaarly for an invalid id='1/../x'"));
        EXPECT_TRUE(m_log.contains(": Unable to launch application pcid=35; failed to retrieve dname or BazaarlyId: "));
        Texts clicks;
        for (zel::ccl::Emitted const& event : zel::ccl::Recorder::instance().emitted)
            if (event.name == "clickTpaTag") clicks.push_back(event.keys.at(0).value + "/" + event.keys.at(1).value);
        EXPECT_EQ((Texts{"11/1", "31/1", "32/0"}), clicks);
    });
    ASSERT_EQ("", run());
}

TEST_F(ReceiverEventsTest, ServiceStateReachesEveryApplication) {
    startAll();
    then([&] {
        m_platform->setupStateChanged(data::SetupState::Ongoing);
        EXPECT_TRUE(m_log.contains(": Nothing to do for profile SetupState change to state="));
        m_platform->setupStateChanged(data::SetupState::Success);
        EXPECT_TRUE(m_log.contains(": PAV setup completed. isSuccess=1, lastPausedApplication=-1"));
        m_platform->disabledChanged(true);
    });
    exchange(*m_reg, "", [](Texts const& got) {
        EXPECT_EQ(
            Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"permission","value":{"registrationState":"PavDisabled","showAppBox":false,"pavInvites":false}}]}})"},
            got);
    });
    then([&] { m_platform->disabledChanged(false); });
    exchange(*m_reg, "", [](Texts const& got) {
        EXPECT_EQ(
            Texts{
                R"({"listChange":{"type":"global","elements":[{"name":"permission","value":{"registrationState":"Success","showAppBox":true,"pavInvites":true}}]}})"},
            got);
    });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
