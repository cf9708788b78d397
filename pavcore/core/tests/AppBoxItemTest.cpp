// Box items and their pictures: normalised texts, the three-item local limit, loaders, removal
// and the exact JSON of their elements.
#include "pavcore/core/data/AppBoxItem.h"

#include "pavcore/core/data/AppBoxItemIcon.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::AppBoxItem;
using data::AppBoxItemIcon;
using data::Uri;

class AppBoxItemTest : public AppStoreFixture {
protected:
    void SetUp() override {
        AppStoreFixture::SetUp();
        appId = addApp(30);
        profileAppId = addProfileApp(appId, "dn");
        userId = addContactUser(5, &contactId);
        contactAppId = addContactApp(contactId, appId);
    }
    AppBoxItem addLocal(std::string const& text = "t") {
        return AppBoxItem(database(), 30, text, boost::none, boost::none);
    }

    long long appId = 0;
    long long profileAppId = 0;
    long long userId = 0;
    long long contactId = 0;
    long long contactAppId = 0;
};

TEST_F(AppBoxItemTest, TextIsNormalised) {
    std::string const e = "\xc3\xa9";
    struct Case {
        std::string in;
        std::string out;
    } const cases[] = {
        {"one\r\ntwo\rthree\nfour", "one\ntwo\nthree"},
        {"a\n\nb\nc", "a\n\nb"},
        {std::string(150, 'x'), std::string(100, 'x')},
        {std::string(99, 'x') + e + "y", std::string(99, 'x') + e},
        {std::string(98, 'x') + e + e, std::string(98, 'x') + e + e},
        {"", ""},
    };
    for (Case const& c : cases) EXPECT_EQ(c.out, AppBoxItem::normalizeText(c.in)) << c.in;
}

TEST_F(AppBoxItemTest, LocalItemIsNumberedVersionedAndStored) {
    AppBoxItem const first(database(), 30, "hello", boost::none, std::string(200, 'c'));
    EXPECT_EQ(1, first.externalId);
    EXPECT_EQ(static_cast<std::uint64_t>(now * 1000 + 250), first.timestamp);
    EXPECT_EQ(128u, first.cookie->size());
    EXPECT_EQ(Uri(Uri::Type::ProfileAppBoxItem, first.itemId), first.uri);
    EXPECT_EQ(profileAppId, first.boxId);
    AppBoxItem const second = addLocal();
    EXPECT_EQ(2, second.externalId);
    EXPECT_EQ(1, count("ProfileApps", "LastAppBoxItemExternalId = 2 and AppBoxVersion = " + std::to_string(now)));
    EXPECT_EQ("{\"itemId\":\"" + first.uri.text() +
                  "\",\"read\":false,\"timestamp\":\"1700000000250\","
                  "\"parentBoxId\":\"pavpim://profile/box/" +
                  std::to_string(profileAppId) + "\",\"text\":\"hello\",\"tpaUri\":\"pavpim://app/pcid/30\"}",
              json(first));
}

TEST_F(AppBoxItemTest, AFourthLocalItemPushesOutTheOldest) {
    AppBoxItem const oldest = addLocal("1");
    addLocal("2");
    addLocal("3");
    AppBoxItem const fourth = addLocal("4");
    ASSERT_EQ(1u, fourth.trimmed.size());
    EXPECT_EQ(oldest.uri, fourth.trimmed[0]->uri);
    EXPECT_EQ(3, count("ProfileAppBoxItems"));
    EXPECT_EQ(0, count("ProfileAppBoxItems", "Text = '1'"));
}

TEST_F(AppBoxItemTest, AnOverfullLocalBoxKeepsItsTwoNewest) {
    for (int i = 1; i <= 5; ++i)
        exec(
            "insert into ProfileAppBoxItems (ProfileAppId, ExternalId, Timestamp, Text, Cookie, AppBoxItemIconId, "
            "Read) values (" +
            std::to_string(profileAppId) + ", " + std::to_string(100 + i) + ", 0, '" + std::to_string(i) +
            "', null, null, 0)");
    AppBoxItem const item = addLocal("new");
    ASSERT_EQ(3u, item.trimmed.size());
    EXPECT_EQ("3", item.trimmed[2]->text);
    EXPECT_EQ(3, count("ProfileAppBoxItems"));
    EXPECT_EQ(1, count("ProfileAppBoxItems", "Text = '4'"));
    EXPECT_EQ(1, count("ProfileAppBoxItems", "Text = '5'"));
}

TEST_F(AppBoxItemTest, ContactItemsHaveNoLimit) {
    for (int i = 1; i <= 4; ++i) AppBoxItem(database(), userId, 30, i, "c", 9, boost::none, boost::none);
    EXPECT_EQ(4, count("ContactAppBoxItems"));
    AppBoxItem const item = AppBoxItem::load(database(), 30, userId, 4);
    EXPECT_EQ(Uri(Uri::Type::ContactAppBoxItem, item.itemId), item.uri);
    EXPECT_EQ("pavpim://contact/box/" + std::to_string(contactAppId), item.boxUri().text());
    EXPECT_THROW(AppBoxItem(database(), userId, 30, 4, "dup", 9, boost::none, boost::none), orv::db::db_error);
    long long const stranger = addUser("8");
    try {
        AppBoxItem(database(), stranger, 30, 1, "c", 9, boost::none, boost::none);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: User exists but has no contact", e.what());
    }
}

TEST_F(AppBoxItemTest, UnknownApplicationOrRegistrationStoresNothing) {
    EXPECT_THROW(AppBoxItem(database(), 31, "t", boost::none, boost::none), data::not_found);
    addApp(31);
    try {
        AppBoxItem(database(), 31, "t", boost::none, boost::none);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: Can not load ProfileApp pcid=31", e.what());
    }
    EXPECT_EQ(0, count("ProfileAppBoxItems"));
}

TEST_F(AppBoxItemTest, FailedLocalStoreRollsBackNumberingAndPicture) {
    exec("create trigger NoItems before insert on ProfileAppBoxItems begin select raise(abort, 'full'); end");
    EXPECT_THROW(AppBoxItem(database(), 30, "t", 6, boost::none), orv::db::db_error);
    EXPECT_EQ(1, count("ProfileApps", "LastAppBoxItemExternalId = 0 and AppBoxVersion is null"));
    EXPECT_EQ(0, count("AppBoxItemIcons"));
}

TEST_F(AppBoxItemTest, UnknownPictureNumberCreatesAnEmptyEntry) {
    zel::slog::SlogCapture log;
    AppBoxItem const item(database(), 30, "t", 6, boost::none);
    ASSERT_TRUE(item.iconId);
    EXPECT_FALSE(item.iconHash);
    EXPECT_EQ(std::string::npos, json(item).find("\"icon\""));
    EXPECT_TRUE(
        log.contains("pav::data::AppBoxItem:: AppBoxItemIcon not found: pav::data::not_found: AppBoxItemIcon "
                     "pcid=30, externalId=6. Creating new empty icon entry with appId=" +
                     std::to_string(appId) + ", externalId=6."));
    AppBoxItemIcon icon(database(), *item.iconId);
    EXPECT_EQ("{\"imageHash\":null,\"imageId\":\"6\"}", json(icon));
    EXPECT_EQ("{\"itemId\":\"" + item.uri.text() + "\",\"text\":\"t\",\"imageId\":\"6\"}",
              json(AppBoxItem::Platform(item)));
    ASSERT_TRUE(icon.update(std::string("png"), std::string("hh")));
    AppBoxItem const again(database(), 30, "u", 6, std::string("ck"));
    EXPECT_EQ(*item.iconId, *again.iconId);
    EXPECT_NE(std::string::npos, json(again).find(",\"icon\":\"hh\"}"));
    AppBoxItem::List showing;
    ASSERT_TRUE(AppBoxItem::loadAllByIcon(database(), *item.iconId, showing));
    EXPECT_EQ(2u, showing.size());
}

TEST_F(AppBoxItemTest, LoadsByUriElementAndBox) {
    AppBoxItem const local = addLocal();
    AppBoxItem const remote(database(), userId, 30, 1, "c", 9, boost::none, boost::none);
    EXPECT_EQ(remote.userId, AppBoxItem(database(), remote.uri).userId);
    EXPECT_EQ(local.itemId,
              AppBoxItem(database(), orv::json::parser::Object("{\"itemId\":\"" + local.uri.text() + "\"}")).itemId);
    struct Case {
        std::string element;
        std::string what;
    } const cases[] = {
        {"{\"itemId\":\"pavpim://profile/box/1\"}",
         "Error retrieving itemId from object={\"itemId\":\"pavpim://profile/box/1\"}"},
        {"{\"itemId\":\"pavpim://contact/item/999\"}",
         "pav::data::not_found: Error retrieving data for object={\"itemId\":\"pavpim://contact/item/999\"}"},
        {"{\"itemId\":\"pavpim://contact/item/x\"}",
         "Invalid object={\"itemId\":\"pavpim://contact/item/x\"}pav::data::invalid_uri: 'pavpim://contact/item/x': "
         "invalid integer value for type=ContactAppBoxItem"},
    };
    for (Case const& c : cases) {
        try {
            AppBoxItem(database(), orv::json::parser::Object(c.element));
            ADD_FAILURE() << c.element;
        } catch (std::exception const& e) {
            EXPECT_EQ(c.what, e.what());
        }
    }
    AppBoxItem::List items;
    ASSERT_TRUE(AppBoxItem::loadAll(database(), 30, 0, items));
    ASSERT_TRUE(AppBoxItem::loadAll(database(), 30, userId, items));
    EXPECT_EQ(2u, items.size());
    ASSERT_TRUE(AppBoxItem::loadAll(database(), items));
    EXPECT_EQ(2u, items.size());
    EXPECT_EQ("pav::data::AppBoxItem[pcid=30, userId=" + std::to_string(userId) + ", externalId=1]",
              orv::db::print(remote));
}

TEST_F(AppBoxItemTest, ApplySetsReadOnTheItemsTable) {
    AppBoxItem item = addLocal();
    AppBoxItem::Update update(item.uri);
    EXPECT_EQ("{\"itemId\":\"" + item.uri.text() + "\",\"read\":null}", json(update));
    update.read = true;
    ASSERT_TRUE(item.apply(update));
    EXPECT_TRUE(item.read);
    EXPECT_EQ(1, count("ProfileAppBoxItems", "Read = 1"));
    EXPECT_EQ("{\"itemId\":\"" + item.uri.text() + "\",\"read\":true}", json(update));
    zel::slog::SlogCapture log;
    EXPECT_FALSE(item.apply(AppBoxItem::Update(Uri(Uri::Type::ProfileAppBoxItem, 999LL))));
    EXPECT_TRUE(
        log.contains("pav::data::AppBoxItem: Error updating AppBoxItem for uri=pavpim://profile/item/999; "
                     "AppBoxItem not found"));
}

TEST_F(AppBoxItemTest, Removal) {
    AppBoxItem const local = addLocal();
    EXPECT_THROW(AppBoxItem::remove(database(), Uri(Uri::Type::ProfileAppBox, 1LL)), data::invalid_uri);
    EXPECT_TRUE(AppBoxItem::remove(database(), local.uri));
    zel::slog::SlogCapture log;
    EXPECT_FALSE(AppBoxItem::remove(database(), local.uri));
    EXPECT_TRUE(log.contains("pav::data::AppBoxItem::remove(): Error removing AppBoxItems uri=" + local.uri.text()));
    AppBoxItem(database(), userId, 30, 1, "c", 9, boost::none, boost::none);
    AppBoxItem(database(), userId, 30, 2, "c", 9, boost::none, boost::none);
    std::vector<data::RemovedUri> removed;
    ASSERT_TRUE(AppBoxItem::remove(database(), 30, userId, removed));
    EXPECT_EQ(2u, removed.size());
    EXPECT_EQ("itemId", removed[0].key);
    EXPECT_EQ(0, count("ContactAppBoxItems"));
    long long const stranger = addUser("8");
    EXPECT_FALSE(AppBoxItem::remove(database(), 30, stranger, removed));
    EXPECT_TRUE(log.contains("pav::data::AppBoxItem: Can't remove app box item for App PCID=30 and userId=" +
                             std::to_string(stranger) + "; user has no contact."));
    AppBoxItem::List items;
    items.emplace_back(new AppBoxItem(addLocal()));
    items.emplace_back(new AppBoxItem(addLocal()));
    AppBoxItem::remove(database(), items[0]->uri);
    removed.clear();
    AppBoxItem::remove(database(), items, removed);
    ASSERT_EQ(1u, removed.size());
    EXPECT_EQ(items[1]->uri, removed[0].uri);
    EXPECT_TRUE(
        log.contains("pav::data::AppBoxItem::remove(): Error removing pav::data::AppBoxItem[pcid=30, "
                     "userId=0, externalId=2]; continuing"));
}

TEST_F(AppBoxItemTest, PicturesAreStoredOncePerNumberAndUpdated) {
    AppBoxItemIcon const icon(database(), appId, 4, std::string("img"), std::string("h"));
    EXPECT_TRUE(AppBoxItemIcon::exists(database(), 30, 4));
    EXPECT_FALSE(AppBoxItemIcon::exists(database(), 30, 5));
    EXPECT_THROW(AppBoxItemIcon(database(), appId, 4, boost::none, boost::none), orv::db::db_error);
    AppBoxItemIcon loaded = AppBoxItemIcon::load(database(), 30, 4);
    EXPECT_EQ(icon.iconId, loaded.iconId);
    EXPECT_EQ("img", *loaded.data);
    EXPECT_EQ("{\"imageHash\":\"h\",\"imageId\":\"4\"}", json(loaded));
    EXPECT_EQ("pav::data::AppBoxItemIcon[AppId=" + std::to_string(appId) + ", ExternalId=4, Hash=h]",
              orv::db::print(loaded));
    try {
        AppBoxItemIcon(database(), 999LL);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: AppBoxItemIcon id=999", e.what());
    }
    AppBoxItemIcon::List icons;
    ASSERT_TRUE(AppBoxItemIcon::loadAll(database(), appId, icons));
    EXPECT_EQ(1u, icons.size());
    exec("delete from AppBoxItemIcons");
    zel::slog::SlogCapture log;
    EXPECT_FALSE(loaded.update(std::string("x"), std::string("h2")));
    EXPECT_TRUE(log.contains(
        "pav::data::AppBoxItemIcon: Unable to update pav::data::AppBoxItemIcon[AppId=" + std::to_string(appId) +
        ", ExternalId=4, Hash=h] with iconHash=h2 and iconData (omitted)"));
    EXPECT_EQ("h", *loaded.hash);
}

}  // namespace
}  // namespace pav::test
