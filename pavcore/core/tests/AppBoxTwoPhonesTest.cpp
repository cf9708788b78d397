// Application boxes between two phones whose datagrams are handed on by PIN, as the server
// forwards them: A shares a box with items and icons, B follows A's changes in its store and UI.
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/NotificationType.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
long long const pcid = 77;

class AppBoxTwoPhonesTest : public MasterDbFixture {
protected:
    void SetUp() override {
        PhoneOptions options;
        options.transport = false;
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, "0a000001", options);
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, "0b000002", options);
        m_bOnA = m_a->addContact(m_b->pin, "Bea");
        m_aOnB = m_b->addContact(m_a->pin, "Al");
        m_net.phones = {m_a.get(), m_b.get()};
        for (Phone* phone : {m_a.get(), m_b.get()}) {
            phone->exec(
                "insert into Apps (Pcid, Name, Vendor, BazaarlyId, IconHash, IsDownloadInvitationIgnored) values (77, "
                "'App', 'Vendor', null, null, 0)");
        }
        // A's registered application with its box, two items and an icon for one of them.
        m_a->exec("insert into AppIcons (AppId, Data) values ((select AppId from Apps), x'89504e47')");
        m_a->exec("update Apps set BazaarlyId = 'baz', IconHash = 'apphash'");
        m_a->exec(
            "insert into ProfileApps (AppId, AppVersion, Uuid, AppInstanceId, PackageId, PlatformAccessExpiry, "
            "PavServerRegStatus, Ppid, Handle, Gid, Dname, AppBoxVersion, LastAppBoxItemExternalId, "
            "IsOrvInternalApp, ApiType, Read) values ((select AppId from Apps), '1.0', 'uuid', 7, 'pkg', null, 0, "
            "'ppid', 'handle', 100, 'app', 3, 2, 0, null, 0)");
        m_a->exec(
            "insert into AppBoxItemIcons (ExternalId, AppId, IconHash, IconData) values (5, (select AppId from Apps), "
            "'iconhash', x'0102030405')");
        m_a->exec(
            "insert into ProfileAppBoxItems (ProfileAppId, ExternalId, Timestamp, Text, Cookie, AppBoxItemIconId, "
            "Read) values (1, 1, 100, 'first', 'c1', 1, 0), (1, 2, 200, 'second', null, null, 0)");
        // B knows A's application, without a box yet.
        m_b->exec(
            "insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, AppBoxVersion, Read) values "
            "((select ContactId from Contacts), (select AppId from Apps), '1.0', 'cppid', 'chandle', null, 0)");
    }
    void nowSharing() {
        m_b->deliver(m_a->pin, im::NotificationDataBlob(im::NotificationStatusCode::NotifNowSharingAppBox, boost::none,
                                                        m_a->pin, boost::none, nullptr, boost::none, boost::none,
                                                        boost::none, boost::none, boost::none, boost::none, boost::none,
                                                        im::NotificationType::User, boost::none, pcid));
    }
    // B asks A for what changed; the datagrams delivered.
    int update() {
        EXPECT_TRUE(m_b->link.sendAppBoxUpdateRequest(*m_b->user(m_aOnB)));
        return m_net.pump();
    }
    std::string boxVersionOnB() { return m_b->rows("select AppBoxVersion from ContactApps", 1).at(0); }
    std::vector<std::string> itemsOnB() {
        return m_b->rows(
            "select I.ExternalId, I.Text, case when I.AppBoxItemIconId is null then '-' when M.IconData is null "
            "then 'no data' else 'icon' end from ContactAppBoxItems I left join AppBoxItemIcons M on "
            "M.AppBoxItemIconId = I.AppBoxItemIconId order by I.ExternalId",
            3);
    }
    bool uiSawOnB(std::string const& kind, std::string const& list) {
        return m_b->uiSaw("{\"" + kind + "\":{\"type\":\"" + list + "\"");
    }

    orv::io::AsyncLoop m_loop;
    std::unique_ptr<Phone> m_a, m_b;
    long long m_bOnA = 0;
    long long m_aOnB = 0;
    PhoneNet m_net;
    zel::slog::SlogCapture m_log;
};

TEST_F(AppBoxTwoPhonesTest, bFollowsTheBoxItsItemsAndIcons) {
    nowSharing();
    EXPECT_EQ("0", boxVersionOnB());
    EXPECT_TRUE(uiSawOnB("listAdd", "profileBox"));
    // A second notice leaves the box alone.
    m_b->exec("update ContactApps set AppBoxVersion = 2");
    nowSharing();
    EXPECT_EQ("2", boxVersionOnB());
    m_b->exec("update ContactApps set AppBoxVersion = 0");

    m_b->uiSent.clear();
    EXPECT_LE(4, update());  // request, app icon request, response, item icon request and answers
    EXPECT_EQ("3", boxVersionOnB());
    EXPECT_EQ((std::vector<std::string>{"1|first|icon", "2|second|-"}), itemsOnB());
    EXPECT_EQ(1, m_b->number("select count(*) from AppBoxItemIcons where hex(IconData) = '0102030405'"));
    EXPECT_EQ(1, m_b->number("select count(*) from AppIcons where hex(Data) = '89504E47'"));
    EXPECT_EQ(1, m_b->number("select count(*) from Apps where IconHash is not null"));
    EXPECT_TRUE(uiSawOnB("listAdd", "profileBoxItem"));
    EXPECT_TRUE(uiSawOnB("listChange", "profileBox"));
    EXPECT_TRUE(uiSawOnB("listChange", "profileBoxItem"));

    // Nothing changed on A: B's next request is answered with nothing.
    m_b->uiSent.clear();
    EXPECT_TRUE(m_b->link.sendAppBoxUpdateRequest(*m_b->user(m_aOnB)));
    ASSERT_EQ(1u, m_b->sends.size());
    m_net.pump();
    EXPECT_TRUE(m_a->sends.empty());
    EXPECT_TRUE(m_b->uiSent.empty());

    // A drops an item and changes the other.
    m_a->exec("delete from ProfileAppBoxItems where ExternalId = 1");
    m_a->exec("update ProfileAppBoxItems set Text = 'changed', Timestamp = 300 where ExternalId = 2");
    m_a->exec("update ProfileApps set AppBoxVersion = 4");
    m_b->uiSent.clear();
    update();
    EXPECT_EQ("4", boxVersionOnB());
    EXPECT_EQ((std::vector<std::string>{"2|changed|-"}), itemsOnB());
    EXPECT_TRUE(uiSawOnB("listRemove", "profileBoxItem"));
    EXPECT_TRUE(uiSawOnB("listAdd", "profileBoxItem"));

    // A stops sharing: the box goes from B.
    m_a->exec("update ProfileApps set AppBoxVersion = null");
    m_b->uiSent.clear();
    update();
    EXPECT_EQ("null", boxVersionOnB());
    EXPECT_TRUE(itemsOnB().empty());
    EXPECT_TRUE(uiSawOnB("listRemove", "profileBox"));
}

TEST_F(AppBoxTwoPhonesTest, boxesOfApplicationsThatMayNotConnectAreNotShared) {
    nowSharing();
    m_a->barredApps.insert("app");
    update();
    EXPECT_EQ("null", boxVersionOnB());
    EXPECT_TRUE(itemsOnB().empty());
    m_a->barredApps.clear();
    nowSharing();
    update();
    EXPECT_EQ("3", boxVersionOnB());
    EXPECT_EQ(2u, itemsOnB().size());
}

TEST_F(AppBoxTwoPhonesTest, requestsFromNonContactsAreDropped) {
    nowSharing();
    m_a->exec("delete from Contacts");
    update();
    EXPECT_EQ("0", boxVersionOnB());
    EXPECT_TRUE(m_log.contains("Ignoring AppBoxUpdateRequest from non-contact 0b000002"));
}

}  // namespace
}  // namespace pav::test
