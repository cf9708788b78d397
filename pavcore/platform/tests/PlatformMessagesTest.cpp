// Contacts' platform messages as the server link delivers them: which applications a contact has
// (one table over the notification's flags), download invitations with their duplicates and
// refusals, failure notices and the refused connection invitation.
#include "pavcore/platform/tests/PlatformFixture.h"
#include "protocol/orv_im/ConnectionManageBlob.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/PluginState.h"
#include "protocol/orv_im/SubMessageEnvelope.h"

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Texts = std::vector<std::string>;

int const regGid = 2401;
std::string const annPin = "0a0a0a01";

// An application as a contact describes it; "ppid" or "name" leaves that member out.
std::unique_ptr<im::PluginInfo> info(std::int64_t pcid, std::string const& without = "",
                                     boost::optional<std::string> const& vendor = boost::none) {
    boost::optional<std::string> const name =
        without == "name" ? boost::none : boost::make_optional("Game" + std::to_string(pcid));
    boost::optional<std::string> const ppid = without == "ppid" ? boost::none : boost::make_optional(std::string("pp"));
    return std::make_unique<im::PluginInfo>(pcid, 5, std::string("900"), std::string("1.0"), name, vendor, ppid,
                                            boost::none, boost::none, 7u);
}

std::unique_ptr<im::PluginState> state(std::int64_t pcid, bool installed, std::string const& without = "") {
    return std::make_unique<im::PluginState>(installed ? 1 : 0, info(pcid, without));
}

im::PlatformNotification notification(std::uint32_t flags, std::vector<std::unique_ptr<im::PluginState>> states,
                                      boost::optional<std::string> const& ecoId = boost::none) {
    return im::PlatformNotification(std::move(states), flags, ecoId);
}

class PlatformMessagesTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "test applications take their group ids as root";
        link(regGid, "reg.app");
        allow("reg.app");
        m_phoneOptions.uiOverStore = true;
    }
    void startAll() {
        start();
        registered(regGid, "reg.app", 11);
        m_ann = m_phone->addContact(annPin, "Ann", 901, 1536);
        m_client = std::make_unique<AppClient>(regGid);
        ASSERT_TRUE(m_client->ok());
        waitFor("join", [this] { return application("reg.app") != nullptr; });
    }
    std::string contact(std::string const& columns) {
        return m_phone->rows("select " + columns + " from Contacts where UserId = " + std::to_string(m_ann), 3).at(0);
    }
    Texts contactApps() {
        return m_phone->rows(
            "select A.Pcid from ContactApps CA join Contacts C using (ContactId) join Apps A using (AppId) where "
            "C.UserId = " +
                std::to_string(m_ann) + " order by 1",
            1);
    }
    // The type codes of what the link sent, taken.
    Texts sentTypes() {
        Texts types;
        for (SentDatagram const& sent : m_phone->sends) {
            im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
            types.push_back(std::to_string(static_cast<std::uint8_t>(*frame.payloadBegin())));
        }
        m_phone->sends.clear();
        return types;
    }
    std::string annUri() const { return "pavpim://user/id/" + std::to_string(m_ann); }

    long long m_ann = 0;
    std::unique_ptr<AppClient> m_client;
};

TEST_F(PlatformMessagesTest, WhatAContactsApplicationsNoticeChanges) {
    startAll();
    std::string const platform = std::to_string(im::PlatformNotification::st_typeCode);
    struct Case {
        char const* what;
        std::function<im::PlatformNotification()> make;
        char const* before;  // IsPlatformEnabled|IsUserBlocked|PlatformVersion set first
        char const* after;   // the same columns afterwards
        Texts apps;          // the contact's applications afterwards
        Texts sent;          // what went back to the contact
        Texts application;   // what the connected application heard
        std::string log;
    };
    std::string const add = R"({"listAdd":{"type":"platformContact","elements":[{"userId":")";
    std::string const remove = R"({"listRemove":{"type":"platformContact","elements":[{"userId":")";
    std::vector<Case> const cases = {
        {"installed",
         [] {
             std::vector<std::unique_ptr<im::PluginState>> s;
             s.push_back(state(11, true));
             s.push_back(state(41, true));
             return notification(0, std::move(s));
         },
         "1|0|0",
         "1|0|7",
         {"11", "41"},
         {},
         {add + annUri() + R"("}]}})"},
         ""},
        {"installed without ppId",
         [] {
             std::vector<std::unique_ptr<im::PluginState>> s;
             s.push_back(state(42, true, "ppid"));
             return notification(0, std::move(s));
         },
         "1|0|7",
         "1|0|7",
         {"11", "41"},
         {},
         {},
         "; missing required fields: ppId; skipping invalid PluginInfo"},
        {"plug-in states asked for",
         [] {
             std::vector<std::unique_ptr<im::PluginState>> s;
             s.push_back(state(43, true));
             return notification(1, std::move(s));
         },
         "0|0|7",
         "1|0|7",
         {"11", "41"},
         {platform},
         {},
         ""},
        {"disable and enable", [] { return notification(16 | 32, {}); }, "0|0|7", "1|0|7", {"11", "41"}, {}, {}, ""},
        {"block and unblock", [] { return notification(4 | 8, {}); }, "1|1|7", "1|0|7", {"11", "41"}, {}, {}, ""},
        {"block", [] { return notification(4, {}); }, "1|0|7", "1|1|7", {"11", "41"}, {}, {}, ""},
        {"no longer installed",
         [] {
             std::vector<std::unique_ptr<im::PluginState>> s;
             s.push_back(state(41, false));
             return notification(0, std::move(s));
         },
         "1|0|7",
         "1|0|7",
         {"11"},
         {},
         {},
         ""},
        {"refresh with nothing",
         [] { return notification(2, {}); },
         "1|0|7",
         "1|0|7",
         {},
         {},
         {remove + annUri() + R"("}]}})"},
         ": PlatformNotification refresh requested from "},
    };
    for (Case const& c : cases) {
        then([this, &c] {
            std::string const before = c.before;
            m_phone->exec("update Contacts set IsPlatformEnabled = " + before.substr(0, 1) +
                          ", IsUserBlocked = " + before.substr(2, 1) + ", PlatformVersion = " + before.substr(4) +
                          " where UserId = " + std::to_string(m_ann));
            m_log.clear();
            m_phone->sends.clear();
            m_phone->deliver(annPin, c.make());
            EXPECT_EQ(c.after, contact("IsPlatformEnabled, IsUserBlocked, PlatformVersion")) << c.what;
            EXPECT_EQ(c.apps, contactApps()) << c.what;
            EXPECT_EQ(c.sent, sentTypes()) << c.what;
            if (!c.log.empty()) {
                EXPECT_TRUE(m_log.contains(c.log)) << c.what;
            }
        });
        exchange(*m_client, "", [&c](Texts const& got) { EXPECT_EQ(c.application, got) << c.what; });
    }
    then([&] {
        // The UI learnt the contact's applications after each change, and of the new applications.
        EXPECT_TRUE(m_phone->uiSaw(R"({"listChange":{"type":"user","elements":[{"uri":")" + annUri() +
                                   R"(","installedApps":[]}]}})"));
        EXPECT_TRUE(
            m_phone->uiSaw(R"({"listAdd":{"type":"tpa","elements":[{"appName":"Game41","uri":"pavpim://app/pcid/41")"));
    });
    ASSERT_EQ("", run());
}

TEST_F(PlatformMessagesTest, AnEcoIdIsNeverTakenFromAnotherUser) {
    startAll();
    then([&] {
        long long const bob = m_phone->addContact("0a0a0a02", "Bob", 902, 1536);
        m_phone->exec("update Users set WmidEcoIdIdent = 'E-bob' where UserId = " + std::to_string(bob));
        m_phone->deliver(annPin, notification(0, {}, std::string("E-ann")));
        EXPECT_EQ("E-ann", m_phone->text("select WmidEcoIdIdent from Users where UserId = " + std::to_string(m_ann)));
        m_phone->deliver(annPin, notification(0, {}, std::string("E-bob")));
        EXPECT_EQ("E-ann", m_phone->text("select WmidEcoIdIdent from Users where UserId = " + std::to_string(m_ann)));
        EXPECT_EQ("E-bob", m_phone->text("select WmidEcoIdIdent from Users where UserId = " + std::to_string(bob)));
        EXPECT_TRUE(m_log.contains(": Failed to assign WMID ecoId; ignoring failure"));
        // Not a contact: not heard.
        m_phone->deliver("0f0f0f0f", notification(0, [] {
                             std::vector<std::unique_ptr<im::PluginState>> s;
                             s.push_back(state(44, true));
                             return s;
                         }()));
        EXPECT_EQ(0, m_phone->number("select count(*) from Apps where Pcid = 44"));
    });
    ASSERT_EQ("", run());
}

TEST_F(PlatformMessagesTest, DownloadInvitationsOnceEachAndTheirRefusals) {
    startAll();
    std::string const envelope = std::to_string(im::SubMessageEnvelope::st_typeCode);
    std::string const platform = std::to_string(im::PlatformNotification::st_typeCode);
    std::string const blob = std::to_string(im::ConnectionManageBlob::st_typeCode);
    auto const invite = [](std::int64_t pcid, std::string const& without = "",
                           boost::optional<std::string> const& vendor = boost::none) {
        return im::ConnectionManageBlob(im::ConnectionManageType::DownloadInvite, boost::none, boost::none, boost::none,
                                        boost::none, info(pcid, without, vendor));
    };
    then([&] {
        m_phone->deliver(annPin, invite(51));
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations where Incoming = 1"));
        EXPECT_TRUE(
            m_phone->uiSaw(R"({"listAdd":{"type":"tpa","elements":[{"appName":"Game51","uri":"pavpim://app/pcid/51")"));
        EXPECT_TRUE(m_phone->uiSaw(R"({"listAdd":{"type":"tpaDownloadInvitation","elements":[{"status":"Pending")"));
        EXPECT_TRUE(m_phone->uiSaw(R"({"name":"hasNewInvite","value":true})"));
        EXPECT_EQ(Texts{envelope}, sentTypes()) << "the icon is asked for";
        // Again, now with a vendor: the application learns it, the invitation stays one.
        m_phone->uiSent.clear();
        m_phone->deliver(annPin, invite(51, "", std::string("Acme")));
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations where Incoming = 1"));
        EXPECT_EQ("Acme", m_phone->text("select Vendor from Apps where Pcid = 51"));
        EXPECT_TRUE(m_phone->uiSaw(R"({"listChange":{"type":"tpa")"));
        EXPECT_FALSE(m_phone->uiSaw("tpaDownloadInvitation"));
        EXPECT_TRUE(m_log.contains(": Ignoring duplicate download invitation for application pcid=51 from "));
        EXPECT_EQ(Texts{}, sentTypes());
        // Installed here: the contact learns our applications instead.
        m_phone->deliver(annPin, invite(11));
        EXPECT_TRUE(m_log.contains("; user already has application installed"));
        EXPECT_EQ(Texts{platform}, sentTypes());
        // Refusals.
        m_phone->deliver(annPin, invite(52, "name"));
        EXPECT_TRUE(m_log.contains(": Unable to accept download invitation for application pcid=52 from "));
        EXPECT_TRUE(m_log.contains("; application name was not provided"));
        m_phone->deliver(annPin, im::ConnectionManageBlob(im::ConnectionManageType::DownloadInvite));
        EXPECT_TRUE(m_log.contains("; due to missing required fields: pluginInfo"));
        m_phone->exec("update Contacts set IsBlockedByUser = 1 where UserId = " + std::to_string(m_ann));
        m_phone->deliver(annPin, invite(53));
        EXPECT_TRUE(m_log.contains("; user is ignoring platform messages from this contact"));
        m_phone->exec("update Contacts set IsBlockedByUser = 0 where UserId = " + std::to_string(m_ann));
        m_phone->exec(
            "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values "
            "(54, 'Ignored', 'V', null, 'h', 1)");
        m_phone->deliver(annPin, invite(54));
        EXPECT_TRUE(m_log.contains("; user is ignoring invitations for this application"));
        EXPECT_EQ(1, m_phone->number("select count(*) from DownloadInvitations"));
        EXPECT_EQ(Texts{}, sentTypes());
        // Failure notices: the download one is expected, any other not understood.
        m_phone->deliver(annPin, im::ConnectionManageBlob(im::ConnectionManageType::InviteFailed, boost::none,
                                                          boost::none, boost::none, 515u, info(51)));
        EXPECT_TRUE(
            m_log.contains(": Ignoring download invitation failure in ConnectionManageBlob for application "
                           "pcid=51 from "));
        m_phone->deliver(annPin, im::ConnectionManageBlob(im::ConnectionManageType::InviteFailed, boost::none,
                                                          boost::none, boost::none, 1u, info(51)));
        EXPECT_TRUE(m_log.contains(": Can't process ConnectionManageBlob type=InviteFailed from "));
        // A connection invitation is refused with a notice of our own; an incomplete one is dropped.
        m_phone->deliver(annPin, im::ConnectionManageBlob(im::ConnectionManageType::JoinInvite, boost::none, 8u,
                                                          boost::none, boost::none, info(51)));
        EXPECT_EQ(Texts{}, sentTypes());
        m_phone->deliver(annPin, im::ConnectionManageBlob(im::ConnectionManageType::JoinInvite, boost::none, 8u, 9u,
                                                          boost::none, info(51)));
        ASSERT_EQ(1u, m_phone->sends.size());
        im::Deserializer const frame(m_phone->sends[0].frame.data(),
                                     m_phone->sends[0].frame.data() + m_phone->sends[0].frame.size());
        char const* position = frame.payloadBegin();
        im::ConnectionManageBlob const refusal(position, frame.payloadEnd());
        EXPECT_EQ(im::ConnectionManageType::InviteFailed, refusal.type());
        EXPECT_EQ(516u, refusal.reasonCode().value_or(0));
        EXPECT_EQ(8u, refusal.invitationId().value_or(0));
        EXPECT_EQ(9u, refusal.legacyLinkId().value_or(0));
        EXPECT_EQ(51, refusal.pluginInfo()->pcid());
        EXPECT_FALSE(refusal.pluginInfo()->appName());
        EXPECT_EQ(Texts{blob}, sentTypes());
    });
    ASSERT_EQ("", run());
}

}  // namespace
}  // namespace pav::test
