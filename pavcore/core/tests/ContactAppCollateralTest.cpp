// What happens to a contact's applications when the contact is deleted or its PINs are replaced.
#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pav::test {
namespace {

using data::CollateralChanges;
using data::Contact;
using data::ContactApp;
using data::User;
using orv::pin::Pin;

class ContactAppCollateralTest : public AppStoreFixture {
protected:
    void SetUp() override {
        AppStoreFixture::SetUp();
        userId = addContactUser(5, &contactId);
        addPin(userId, "00000051");
        addPin(userId, "00000052");
        shownBox = addContactApp(contactId, addApp(30), "3");
        hiddenBox = addContactApp(contactId, addApp(31));
        for (long long box : {shownBox, hiddenBox, hiddenBox}) addItem(box);
        // Another contact's application stays out of every result.
        long long otherContact = 0;
        addContactUser(6, &otherContact);
        addItem(addContactApp(otherContact, number("select AppId from Apps where Pcid = 30")));
    }
    void addItem(long long box) {
        exec(
            "insert into ContactAppBoxItems (ContactAppId, ExternalId, Timestamp, Text, Cookie, AppBoxItemIconId, "
            "Read) values (" +
            std::to_string(box) +
            ", (select count(*) from ContactAppBoxItems), 0, 't', null, "
            "null, 0)");
    }
    std::string const forContact(std::string const& column = "ContactId") const {
        return column + " = " + std::to_string(contactId);
    }
    std::string const ofContactItems() const {
        return "ContactAppId in (" + std::to_string(shownBox) + ", " + std::to_string(hiddenBox) + ")";
    }

    long long userId = 0;
    long long contactId = 0;
    long long shownBox = 0;
    long long hiddenBox = 0;
};

TEST_F(ContactAppCollateralTest, DeletingAContactKeepsItsApplicationsInTheChangeSet) {
    CollateralChanges changes;
    User user(database(), userId);
    user.deleteContact(false, changes);
    ASSERT_EQ(2u, changes.contactApps.size());
    std::vector<long long> ids;
    for (auto const& app : changes.contactApps) {
        EXPECT_EQ(contactId, app->contactId);
        ids.push_back(app->contactAppId);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<long long>{shownBox, hiddenBox}), ids);
    EXPECT_EQ(30, changes.contactApps[0]->pcid);
    EXPECT_FALSE(changes.empty());
    // The rows went with the contact.
    EXPECT_EQ(0, count("ContactApps", forContact()));
    EXPECT_EQ(0, count("ContactAppBoxItems", ofContactItems()));
    EXPECT_EQ(1, count("ContactApps"));
}

TEST_F(ContactAppCollateralTest, DeletingAContactWithoutApplicationsAddsNone) {
    long long otherContact = 0;
    long long const other = addContactUser(7, &otherContact);
    addPin(other, "00000071");
    CollateralChanges changes;
    User user(database(), other);
    user.deleteContact(false, changes);
    EXPECT_TRUE(changes.contactApps.empty());
    EXPECT_EQ(1u, changes.removedContacts.size());
}

TEST_F(ContactAppCollateralTest, ApplicationsThatCannotBeLoadedStopTheDeletion) {
    exec("alter table ContactApps rename to ContactAppsAway");
    CollateralChanges changes;
    User user(database(), userId);
    try {
        user.deleteContact(false, changes);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Failed to load ContactApps to be removed", e.what());
    }
    // Rolled back: the contact and its applications are still there.
    EXPECT_EQ(1, count("Contacts", forContact()));
    EXPECT_EQ(2, count("ContactAppsAway", forContact()));
    EXPECT_EQ(1, count("Users", "UserId = " + std::to_string(userId) + " and RegIdIdent = 5"));
}

TEST_F(ContactAppCollateralTest, ReplacingPinsRemovesTheApplicationsAndReportsBoxesAndItems) {
    CollateralChanges changes;
    Contact contact = Contact::loadById(database(), contactId);
    ASSERT_TRUE(contact.replacePins(Pin("00000053"), changes, false));
    EXPECT_EQ(contact.user().pins(), std::set<Pin>{Pin("00000053")});
    ASSERT_EQ(1u, changes.removedAppBoxes.size());
    EXPECT_EQ("boxId", changes.removedAppBoxes[0]->key);
    EXPECT_EQ("pavpim://contact/box/" + std::to_string(shownBox), changes.removedAppBoxes[0]->uri.text());
    ASSERT_EQ(3u, changes.removedAppBoxItems.size());
    for (auto const& item : changes.removedAppBoxItems) {
        EXPECT_EQ("itemId", item->key);
        EXPECT_EQ(data::Uri::Type::ContactAppBoxItem, item->uri.type());
    }
    EXPECT_EQ(0, count("ContactApps", forContact()));
    EXPECT_EQ(0, count("ContactAppBoxItems", ofContactItems()));
    EXPECT_EQ(1, count("ContactApps"));
    EXPECT_EQ(1, count("ContactAppBoxItems"));
}

TEST_F(ContactAppCollateralTest, KeepingTheOnlyPinLeavesTheApplications) {
    exec("delete from UserPins where UserId = " + std::to_string(userId) + " and Pin = '00000052'");
    CollateralChanges changes;
    Contact contact = Contact::loadById(database(), contactId);
    ASSERT_TRUE(contact.replacePins(Pin("00000051"), changes, false));
    EXPECT_TRUE(changes.removedAppBoxes.empty());
    EXPECT_TRUE(changes.removedAppBoxItems.empty());
    EXPECT_EQ(2, count("ContactApps", forContact()));
}

TEST_F(ContactAppCollateralTest, ApplicationsThatCannotBeRemovedDoNotStopThePinReplacement) {
    exec("alter table ContactAppBoxItems rename to ContactAppBoxItemsAway");
    CollateralChanges changes;
    Contact contact = Contact::loadById(database(), contactId);
    zel::slog::SlogCapture log;
    ASSERT_TRUE(contact.replacePins(Pin("00000053"), changes, false));
    EXPECT_EQ(contact.user().pins(), std::set<Pin>{Pin("00000053")});
    EXPECT_EQ(1, count("UserPins", "UserId = " + std::to_string(userId)));
    EXPECT_TRUE(changes.removedAppBoxes.empty());
    EXPECT_TRUE(changes.removedAppBoxItems.empty());
    EXPECT_EQ(2, count("ContactApps", forContact()));
    bool warned = false;
    for (auto const& record : log.records()) {
        warned |= record.severity == 4 &&
                  record.text.find(
                      ": Failed to replace existing PINs with pin=00000053; application list may be "
                      "inaccurate until refreshed via other mechanisms; continuing anyway") != std::string::npos;
    }
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace pav::test
