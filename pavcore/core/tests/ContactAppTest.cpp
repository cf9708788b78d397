// Contacts' applications: storing and rewriting, loading, and removal with what the UI must drop.
#include "pavcore/core/data/ContactApp.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::ContactApp;

class ContactAppTest : public AppStoreFixture {
protected:
    void SetUp() override {
        AppStoreFixture::SetUp();
        userId = addContactUser(5, &contactId);
        appId = addApp(30);
    }
    long long userId = 0;
    long long contactId = 0;
    long long appId = 0;
};

TEST_F(ContactAppTest, StoringTwiceRewritesTheIdsAndKeepsTheBoxState) {
    ContactApp const first(database(), contactId, 30, "1.0", "p1", "h1");
    EXPECT_EQ(userId, first.userId);
    EXPECT_FALSE(first.read);
    EXPECT_EQ(1, count("ContactApps", "AppBoxVersion is null and Read = 0"));
    exec("update ContactApps set AppBoxVersion = 8, Read = 1");
    ContactApp const second(database(), contactId, 30, "2.0", "p2", "h2");
    EXPECT_EQ(first.contactAppId, second.contactAppId);
    EXPECT_TRUE(second.read);
    EXPECT_EQ(1, count("ContactApps",
                       "AppVersion = '2.0' and Ppid = 'p2' and Handle = 'h2' and AppBoxVersion = 8 and "
                       "Read = 1"));
}

TEST_F(ContactAppTest, StoringForAnUnknownApplicationOrContactWritesNothing) {
    try {
        ContactApp(database(), contactId, 31, "1", "p", "h");
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: Can't load App for pcid=31", e.what());
    }
    EXPECT_THROW(ContactApp(database(), 999, 30, "1", "p", "h"), orv::db::db_error);
    EXPECT_EQ(0, count("ContactApps"));
}

TEST_F(ContactAppTest, Loaders) {
    ContactApp const stored(database(), contactId, 30, "1.0", "p1", "h1");
    EXPECT_EQ(stored.contactAppId, ContactApp(database(), contactId, 30).contactAppId);
    EXPECT_EQ("h1", ContactApp::loadByUser(database(), userId, 30).handle);
    EXPECT_EQ(30, ContactApp::loadById(database(), stored.contactAppId).pcid);
    EXPECT_EQ("pav::data::ContactApp[Id=" + std::to_string(stored.contactAppId) +
                  " ContactId=" + std::to_string(contactId) + " Pcid=30]",
              orv::db::print(stored));
    try {
        ContactApp(database(), contactId, 31);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_EQ("pav::data::not_found: Can't load ContactApp for contactId=" + std::to_string(contactId) + " pcid=31",
                  std::string(e.what()));
    }
    EXPECT_THROW(ContactApp::loadById(database(), 999), data::not_found);
    long long const stranger = addUser("6");
    zel::slog::SlogCapture log;
    try {
        ContactApp::loadByUser(database(), stranger, 30);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: User exists but has no contact", e.what());
    }
    EXPECT_TRUE(log.contains("pav::data::ContactApp: Can't load contact app for app PCID=30 and userId=" +
                             std::to_string(stranger) + "; user has no contact."));
}

TEST_F(ContactAppTest, ExistsAndLoadAllFilterByContactAndPcid) {
    long long otherContact = 0;
    addContactUser(6, &otherContact);
    addApp(31);
    ContactApp(database(), contactId, 30, "1", "p", "h");
    ContactApp(database(), contactId, 31, "1", "p", "h");
    ContactApp(database(), otherContact, 30, "1", "p", "h");
    EXPECT_FALSE(ContactApp::exists(database(), boost::none, boost::none));
    EXPECT_TRUE(ContactApp::exists(database(), boost::none, 31LL));
    EXPECT_TRUE(ContactApp::exists(database(), otherContact, boost::none));
    EXPECT_FALSE(ContactApp::exists(database(), otherContact, 31LL));
    ContactApp::List apps;
    struct Case {
        boost::optional<std::int64_t> contact, pcid;
        std::size_t size;
    } const cases[] = {{boost::none, boost::none, 3},
                       {contactId, boost::none, 2},
                       {boost::none, 30, 2},
                       {otherContact, 30, 1},
                       {otherContact, 31, 0}};
    for (Case const& c : cases) {
        ASSERT_TRUE(ContactApp::loadAll(database(), apps, c.contact, c.pcid));
        EXPECT_EQ(c.size, apps.size());
    }
}

TEST_F(ContactAppTest, RemoveReportsPcidsShownBoxesAndEveryItem) {
    long long const shown = addContactApp(contactId, appId, "3");
    long long const hidden = addContactApp(contactId, addApp(31));
    for (long long box : {shown, hidden, hidden})
        exec(
            "insert into ContactAppBoxItems (ContactAppId, ExternalId, Timestamp, Text, Cookie, AppBoxItemIconId, "
            "Read) values (" +
            std::to_string(box) +
            ", (select count(*) from ContactAppBoxItems), 0, 't', null, "
            "null, 0)");
    std::vector<std::int64_t> pcids;
    std::vector<data::RemovedUri> boxes, items;
    ASSERT_TRUE(ContactApp::remove(database(), contactId, pcids, boxes, items));
    EXPECT_EQ((std::vector<std::int64_t>{30, 31}), pcids);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("boxId", boxes[0].key);
    EXPECT_EQ("pavpim://contact/box/" + std::to_string(shown), boxes[0].uri.text());
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ("itemId", items[0].key);
    EXPECT_EQ(data::Uri::Type::ContactAppBoxItem, items[0].uri.type());
    EXPECT_EQ(0, count("ContactApps"));
    EXPECT_EQ(0, count("ContactAppBoxItems"));
}

TEST_F(ContactAppTest, RemoveOneApplication) {
    addContactApp(contactId, appId);
    addContactApp(contactId, addApp(31));
    std::vector<std::int64_t> pcids{99};
    std::vector<data::RemovedUri> boxes, items;
    ASSERT_TRUE(ContactApp::remove(database(), contactId, pcids, boxes, items, 31LL));
    EXPECT_EQ(std::vector<std::int64_t>{31}, pcids);
    EXPECT_EQ(1, count("ContactApps", "AppId = " + std::to_string(appId)));
}

}  // namespace
}  // namespace pav::test
