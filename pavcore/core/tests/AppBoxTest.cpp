// Application boxes of the local user and of contacts: loading, listing, versions and read flags.
#include "pavcore/core/data/AppBox.h"

#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::AppBox;
using data::Uri;

class AppBoxTest : public AppStoreFixture {
protected:
    void SetUp() override {
        AppStoreFixture::SetUp();
        userId = addContactUser(5, &contactId);
        appId = addApp(30);
    }
    Uri user(long long id) { return Uri(Uri::Type::User, id); }
    AppBox::Filter const all = [](std::string const&) { return true; };

    long long userId = 0;
    long long contactId = 0;
    long long appId = 0;
};

TEST_F(AppBoxTest, BoxWithoutVersionIsFoundOnlyByPcidAndUser) {
    long long const id = addProfileApp(appId, "dn");
    Uri const uri(Uri::Type::ProfileAppBox, id);
    try {
        AppBox(database(), uri);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_EQ("pav::data::not_found: Not found AppBox for boxId=" + uri.text(), std::string(e.what()));
    }
    AppBox const box(database(), 30, user(0));
    EXPECT_FALSE(box.version);
    EXPECT_EQ(uri, box.uri);
    EXPECT_EQ(0, box.userId);
}

TEST_F(AppBoxTest, LoadsByUriAndElement) {
    long long const local = addProfileApp(appId, "dn", 1, "0", "null", "'ppid'", "12");
    long long const remote = addContactApp(contactId, appId, "13");
    AppBox const mine(database(), Uri(Uri::Type::ProfileAppBox, local));
    EXPECT_EQ(12u, *mine.version);
    EXPECT_EQ(30, mine.pcid);
    AppBox const theirs(database(), Uri(Uri::Type::ContactAppBox, remote));
    EXPECT_EQ(userId, theirs.userId);
    EXPECT_EQ("{\"userUri\":\"pavpim://user/id/" + std::to_string(userId) + "\",\"boxId\":\"pavpim://contact/box/" +
                  std::to_string(remote) + "\",\"tpaUri\":\"pavpim://app/pcid/30\",\"read\":false}",
              json(theirs));
    EXPECT_EQ("{\"userUri\":\"pavpim://user/id/0\",\"boxId\":\"pavpim://profile/box/" + std::to_string(local) +
                  "\",\"tpaUri\":\"pavpim://app/pcid/30\",\"read\":false}",
              json(mine));
    AppBox const byElement(
        database(), orv::json::parser::Object("{\"boxId\":\"pavpim://contact/box/" + std::to_string(remote) + "\"}"));
    EXPECT_EQ(theirs.uri, byElement.uri);
    EXPECT_EQ(theirs.pcid, AppBox(database(), 30, user(userId)).pcid);
}

TEST_F(AppBoxTest, WrongTypesAndMissingRowsFromElements) {
    try {
        AppBox(database(), Uri(Uri::Type::User, 1LL));
        FAIL();
    } catch (data::invalid_uri const& e) {
        EXPECT_STREQ("pav::data::invalid_uri: 'pavpim://user/id/1': Invalid URI type for boxId=pavpim://user/id/1",
                     e.what());
    }
    struct Case {
        char const* element;
        char const* what;
    } const cases[] = {
        {"{\"boxId\":\"pavpim://user/id/1\"}", "invalid URI type for json={\"boxId\":\"pavpim://user/id/1\"}"},
        {"{\"boxId\":\"pavpim://contact/box/9\"}",
         "pav::data::not_found: object={\"boxId\":\"pavpim://contact/box/9\"}"},
        {"{\"boxId\":\"bad\"}",
         "Invalid object={\"boxId\":\"bad\"}pav::data::invalid_uri: 'bad': expected at least 12 "
         "characters and 'pavpim://' prefix"},
    };
    for (Case const& c : cases) {
        try {
            AppBox(database(), orv::json::parser::Object(c.element));
            ADD_FAILURE() << c.element;
        } catch (std::exception const& e) {
            EXPECT_STREQ(c.what, e.what());
        }
    }
    EXPECT_THROW(AppBox(database(), orv::json::parser::Object("{}")), orv::json::parser::no_such_key);
    try {
        AppBox(database(), 30, Uri(Uri::Type::UserRegId, 1LL));
        FAIL();
    } catch (data::invalid_uri const& e) {
        EXPECT_STREQ("pav::data::invalid_uri: 'pavpim://user/regid/1': Invalid type=UserRegId", e.what());
    }
    try {
        AppBox(database(), 30, user(userId));
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_EQ("pav::data::not_found: pcid=30, uri=pavpim://user/id/" + std::to_string(userId),
                  std::string(e.what()));
    }
}

TEST_F(AppBoxTest, LocalListLeavesOutUnregisteredExpiredAndFilteredBoxes) {
    addProfileApp(appId, "shown", 1, "0", "null", "'p'", "1");
    addProfileApp(addApp(31), "rejected", 2, "1", "null", "'p'", "1");
    addProfileApp(addApp(32), "expired", 3, "0", std::to_string(now), "'p'", "1");
    addProfileApp(addApp(33), "filtered", 4, "0", "null", "'p'", "1");
    addProfileApp(addApp(34), "hidden", 5, "0", "null", "'p'", "null");
    addContactApp(contactId, appId, "5");
    addContactApp(contactId, addApp(35), "6");
    addContactApp(contactId, addApp(36));
    AppBox::Filter const filter = [](std::string const& dname) { return dname != "filtered"; };
    AppBox::List boxes;
    ASSERT_TRUE(AppBox::loadAll(database(), filter, boxes, 0));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(30, boxes[0]->pcid);
    ASSERT_TRUE(AppBox::loadAll(
        database(), [](std::string const&) { return false; }, boxes, userId));
    EXPECT_EQ(2u, boxes.size());
    ASSERT_TRUE(AppBox::loadAll(database(), filter, boxes));
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ(0, boxes[0]->userId);
    EXPECT_EQ(userId, boxes[2]->userId);
}

TEST_F(AppBoxTest, SetVersionSetsAndClearsOneRow) {
    addProfileApp(appId, "dn");
    addContactApp(contactId, appId);
    ASSERT_TRUE(AppBox::setVersion(database(), 30, user(0), 77ULL));
    EXPECT_EQ(77, number("select AppBoxVersion from ProfileApps"));
    ASSERT_TRUE(AppBox::setVersion(database(), 30, user(userId), 78ULL));
    EXPECT_EQ(78, number("select AppBoxVersion from ContactApps"));
    ASSERT_TRUE(AppBox::setVersion(database(), 30, user(0), boost::none));
    ASSERT_TRUE(AppBox::setVersion(database(), 30, user(0), boost::none));
    EXPECT_EQ(1, count("ProfileApps", "AppBoxVersion is null"));
    zel::slog::SlogCapture log;
    long long const stranger = addUser("9");
    EXPECT_FALSE(AppBox::setVersion(database(), 30, user(stranger), 1ULL));
    EXPECT_TRUE(
        log.contains("pav::data::AppBox::setVersion(): Failed to update the version; expected to update "
                     "only one row; updated 0 rows; pcid=30, uri=pavpim://user/id/" +
                     std::to_string(stranger) + ", version=1"));
    EXPECT_FALSE(AppBox::setVersion(database(), 30, Uri(Uri::Type::UserRegId, 5LL), 1ULL));
    EXPECT_TRUE(
        log.contains("pav::data::AppBox::setVersion(): Cannot set version to 1; invalid uri type=UserRegId; "
                     "expecting type=User"));
    EXPECT_FALSE(AppBox::setVersion(database(), 30, Uri(Uri::Type::User, std::string("x")), 1ULL));
    EXPECT_TRUE(log.contains("pav::data::AppBox::setVersion(): Cannot update AppBoxVersion; reason: "));
}

TEST_F(AppBoxTest, ApplyWritesReadAndVersionOfTheNamedBox) {
    long long const local = addProfileApp(appId, "dn", 1, "0", "null", "'p'", "3");
    AppBox box(database(), Uri(Uri::Type::ProfileAppBox, local));
    AppBox::Update update(box.uri);
    update.read = true;
    ASSERT_TRUE(box.apply(update));
    EXPECT_TRUE(box.read);
    EXPECT_EQ(1, count("ProfileApps", "Read = 1 and AppBoxVersion = 3"));
    EXPECT_TRUE(box.apply(AppBox::Update(box.uri)));
    EXPECT_EQ("{\"boxId\":\"" + box.uri.text() + "\",\"read\":true}", json(update));
    EXPECT_EQ("{\"boxId\":\"" + box.uri.text() + "\"}", json(AppBox::Update(box.uri)));
    long long const remote = addContactApp(contactId, appId);
    AppBox::Update contactUpdate(Uri(Uri::Type::ContactAppBox, remote));
    contactUpdate.version = 9ULL;
    ASSERT_TRUE(box.apply(contactUpdate));
    EXPECT_EQ(9, number("select AppBoxVersion from ContactApps"));
    zel::slog::SlogCapture log;
    EXPECT_FALSE(box.apply(AppBox::Update(Uri(Uri::Type::ContactAppBox, 999LL))));
    EXPECT_TRUE(
        log.contains("pav::data::AppBox::apply(): Failed to update the AppBox; expected to update only one "
                     "row; updated 0 rows; , uri=pavpim://contact/box/999"));
}

// Only the two box types name a row: an item or user Uri with a matching number changes nothing.
TEST_F(AppBoxTest, ApplyRefusesOtherUriTypes) {
    long long const remote = addContactApp(contactId, appId);
    AppBox box(database(), 30, user(userId));
    zel::slog::SlogCapture log;
    for (Uri::Type::type type : {Uri::Type::ContactAppBoxItem, Uri::Type::User, Uri::Type::Application}) {
        AppBox::Update update(Uri(type, remote));
        update.read = true;
        EXPECT_FALSE(box.apply(update));
    }
    EXPECT_EQ(0, count("ContactApps", "Read = 1"));
    EXPECT_FALSE(box.read);
    EXPECT_TRUE(log.contains("pav::data::AppBox::apply(): Error updating AppBox for uri=pavpim://user/id/"));
    EXPECT_EQ("pav::data::AppBox[pcid=30, userId=" + std::to_string(userId) + "]", orv::db::print(box));
}

}  // namespace
}  // namespace pav::test
