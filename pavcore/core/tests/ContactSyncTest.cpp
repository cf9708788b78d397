#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "runtime/db/exceptions.h"

#include <boost/optional/optional_io.hpp>

#include <sstream>

namespace pav::test {
namespace {

using data::CollateralChanges;
using data::Contact;
using data::Invitation;
using orv::orv_im::Address;
using orv::orv_im::ClientVersion;
using orv::pin::Pin;

class ContactSyncTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        exec("insert into Categories (CategoryId, Name, IsDefault) values (2, 'Work', 0)");
    }

    Contact fromAddress(std::string const& address, long long category, CollateralChanges& changes, bool& created,
                        boost::optional<std::string> const& displayName = std::string("A:li,ce")) {
        return Contact(database(), Address(address), std::string("S1"), ClientVersion::Version10_0, displayName,
                       boost::none, "key", "password", category, created, changes);
    }
};

TEST_F(ContactSyncTest, aNewContactFromTheServersList) {
    long long const known = addUser("null", {"00000050"});
    addInvitation(known, "00000050", 4);
    CollateralChanges changes;
    bool created = false;
    Contact contact = fromAddress("500/00000050", 1, changes, created);
    EXPECT_TRUE(created);
    EXPECT_EQ(contact.user().id(), known);
    EXPECT_EQ(contact.user().displayName(), "Alice");
    EXPECT_EQ(contact.user().clientVersion(), ClientVersion::Version10_0);
    EXPECT_EQ(contact.user().contactId().value_or(-1), contact.id);
    EXPECT_EQ(contact.serverPin, std::string("S1"));
    EXPECT_EQ(text("select RegistrationPassword from Contacts"), "password");
    EXPECT_EQ(count("ContactListRequests", "Type = 0 and RegistrationId = 500 and Pin = '00000050'"), 1);
    EXPECT_EQ(count("Invitations"), 0);
    EXPECT_EQ(changes.removedInvitations.size(), 1u);
    // A new contact is announced as an addition, not as a change of its user.
    EXPECT_TRUE(changes.updatedUsers.empty());
    std::ostringstream printed;
    printed << contact;
    EXPECT_EQ(printed.str(), "pav::data::Contact[id=" + std::to_string(contact.id) +
                                 " userId=" + std::to_string(known) + " address=500/00000050]");
}

TEST_F(ContactSyncTest, resynchronisingMovesTheContactAndUnblocksIt) {
    CollateralChanges first;
    bool created = false;
    Contact contact = fromAddress("500/00000050", 1, first, created);
    exec("update Contacts set IsOutgoingTrafficBlocked = 1, PersonalMessage = 'kept'");
    exec("delete from ContactListRequests");

    CollateralChanges changes;
    Contact again = fromAddress("500/00000050", 2, changes, created, std::string("Alicia"));
    EXPECT_FALSE(created);
    EXPECT_EQ(again.id, contact.id);
    EXPECT_EQ(again.personalMessage, "kept");
    EXPECT_EQ(count("Contacts", "CategoryId = 2 and IsOutgoingTrafficBlocked = 0"), 1);
    EXPECT_EQ(count("ContactListRequests", "Type = 1"), 1);
    ASSERT_EQ(changes.movedContacts.size(), 1u);
    EXPECT_EQ(changes.movedContacts[0]->previousCategoryId, 1);
    EXPECT_EQ(changes.movedContacts[0]->categoryId, 2);
    ASSERT_EQ(changes.updatedContacts.size(), 1u);
    EXPECT_EQ(changes.updatedContacts[0]->previousDisplayName, "Alice");
    EXPECT_EQ(changes.updatedContacts[0]->displayName, "Alicia");
    ASSERT_EQ(changes.updatedUsers.size(), 1u);
    EXPECT_EQ(changes.updatedUsers[0]->displayName, std::string("Alicia"));
}

TEST_F(ContactSyncTest, anEmptyCleanNameFallsBackToTheFirstPin) {
    CollateralChanges changes;
    bool created = false;
    Contact contact = fromAddress("00000052,00000051", 1, changes, created, std::string(":,:"));
    EXPECT_EQ(contact.user().displayName(), "00000051");
    EXPECT_EQ(contact.pin(), Pin("00000051"));
}

TEST_F(ContactSyncTest, theLocalUsersAddressIsRefused) {
    CollateralChanges changes;
    bool created = false;
    try {
        fromAddress(localPin, 1, changes, created);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: Refusing to construct with UserId=0");
    }
    EXPECT_EQ(count("Contacts"), 0);
    EXPECT_EQ(count("Users"), 1);
}

TEST_F(ContactSyncTest, theServersAddressTakesPinsFromOtherUsers) {
    long long const other = addUser("null", {"00000050", "00000059"});
    long long const otherContact = addContact(other);
    CollateralChanges changes;
    bool created = false;
    Contact contact = fromAddress("500/00000050", 1, changes, created);
    // The address resolved to the PIN's owner, which now holds exactly the address.
    EXPECT_EQ(contact.user().id(), other);
    EXPECT_EQ(contact.id, otherContact);
    EXPECT_FALSE(created);
    EXPECT_EQ(contact.user().pins(), std::set<Pin>{Pin("00000050")});
    EXPECT_EQ(contact.user().regId().value_or(-1), 500);
    ASSERT_EQ(changes.updatedUsers.size(), 1u);
    EXPECT_TRUE(changes.updatedUsers[0]->pins);
}

TEST_F(ContactSyncTest, aCompletedInvitationBecomesAContact) {
    Invitation invitation = Invitation::createOutboundPin(database(), Pin("00000060"), 7, "hello", "question?", "pub",
                                                          "priv", boost::none, "Nick");
    exec("update Invitations set PersonalMessage = 'pm', AvatarHash = 'h1'");
    Invitation loaded = Invitation::loadById(database(), invitation.id);
    CollateralChanges changes;
    bool created = false;
    Contact contact(database(), loaded, Pin("00000060"), 600, ClientVersion::Version7_0, std::string("Pat"), "key",
                    "password", 1, created, changes);
    EXPECT_TRUE(created);
    EXPECT_EQ(contact.user().id(), invitation.user().id());
    EXPECT_EQ(contact.user().regId().value_or(-1), 600);
    EXPECT_EQ(contact.user().displayName(), "Pat");
    EXPECT_EQ(contact.personalMessage, "pm");
    EXPECT_EQ(contact.avatarHash, "h1");
    EXPECT_TRUE(contact.isAvatarDirty);
    EXPECT_EQ(count("Invitations"), 0);
    ASSERT_EQ(changes.removedInvitations.size(), 1u);
    EXPECT_EQ(changes.removedInvitations[0].id, invitation.id);
    EXPECT_TRUE(changes.removedUsers.empty());
    EXPECT_EQ(count("ContactListRequests", "Type = 0"), 1);
    ASSERT_EQ(changes.updatedUsers.size(), 1u);
}

TEST_F(ContactSyncTest, anInvitationResolvedByRegistrationIdMovesTheInvitationUsersIdentities) {
    long long const known = addUser("77", {"00000077", "00000078"});
    Invitation invitation =
        Invitation::createOutboundWmidEcoId(database(), "eco-7", 8, "", "", "pub", "priv", boost::none, "Seven");
    exec("update Invitations set Pin = '00000070'");
    Invitation loaded = Invitation::loadById(database(), invitation.id);
    CollateralChanges changes;
    bool created = false;
    Contact contact(database(), loaded, Pin("00000070"), 77, boost::none, boost::none, "key", "password", 1, created,
                    changes);
    EXPECT_EQ(contact.user().id(), known);
    EXPECT_EQ(contact.user().wmidEcoId(), std::string("eco-7"));
    EXPECT_EQ(contact.user().nickname(), "Seven");
    // Found by registration id with another PIN: the invitation's PIN replaces the user's PINs.
    EXPECT_EQ(contact.user().pins(), std::set<Pin>{Pin("00000070")});
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(invitation.user().id())), 0);
    ASSERT_EQ(changes.removedUsers.size(), 1u);
    EXPECT_EQ(changes.removedUsers[0].uri, invitation.user().uri());
}

TEST_F(ContactSyncTest, anInvitationWhosePinNobodyHoldsGivesItToTheInvitationsUser) {
    Invitation invitation =
        Invitation::createOutboundEmail(database(), "e@x", 1, "me@x", 3, "", "", "", "pub", "priv", 2, "Em");
    CollateralChanges changes;
    bool created = false;
    Contact contact(database(), invitation, Pin("000000e1"), boost::none, boost::none, boost::none, "key", "password",
                    2, created, changes);
    EXPECT_TRUE(created);
    EXPECT_EQ(contact.user().id(), invitation.user().id());
    EXPECT_EQ(contact.user().pins(), std::set<Pin>{Pin("000000e1")});
    EXPECT_EQ(contact.user().email(), std::string("e@x"));
    EXPECT_EQ(contact.user().displayName(), "000000e1");
    EXPECT_EQ(contact.categoryId, 2);
    EXPECT_EQ(changes.addedPinToUsers.size(), 1u);
    EXPECT_EQ(count("Invitations"), 0);
    EXPECT_TRUE(changes.removedUsers.empty());
}

TEST_F(ContactSyncTest, anInvitationWithoutRegistrationIdClearsTheUsersRegistrationId) {
    long long const known = addUser("88", {"00000088"});
    Invitation invitation =
        Invitation::createOutboundPin(database(), Pin("00000088"), 9, "", "", "pub", "priv", boost::none, "");
    EXPECT_EQ(invitation.user().id(), known);
    CollateralChanges changes;
    bool created = false;
    Contact contact(database(), invitation, Pin("00000088"), boost::none, boost::none, boost::none, "key", "password",
                    1, created, changes);
    EXPECT_FALSE(contact.user().regId());
    EXPECT_EQ(count("Users", "RegIdIdent = 88"), 0);
}

TEST_F(ContactSyncTest, replacingPinsRecordsRemoveAndAddUnlessAnAddIsPending) {
    CollateralChanges changes;
    bool created = false;
    Contact contact = fromAddress("500/00000050", 1, changes, created);
    EXPECT_TRUE(contact.replacePins(Pin("00000050"), changes, true));
    EXPECT_EQ(count("ContactListRequests"), 1);

    EXPECT_TRUE(contact.replacePins(Pin("00000055"), changes, true));
    // The pending Add suppressed the Remove; a second Add follows.
    EXPECT_EQ(count("ContactListRequests", "Type = 3"), 0);
    EXPECT_EQ(count("ContactListRequests", "Type = 0"), 2);
    EXPECT_EQ(contact.user().pins(), std::set<Pin>{Pin("00000055")});
}

TEST_F(ContactSyncTest, removingAContactWhoseAddIsWithTheServerTellsTheServer) {
    struct Sender : data::ContactListRequest::Sender {
        boost::optional<std::int32_t> send(data::ContactListRequest const&) override { return 21; }
    } sender;
    for (bool sent : {false, true}) {
        SCOPED_TRACE(sent ? "Add sent" : "Add unsent");
        exec("delete from ContactListRequests");
        CollateralChanges changes;
        bool created = false;
        Contact contact = fromAddress(sent ? "501/00000051" : "500/00000050", 1, changes, created);
        ASSERT_TRUE(created);
        if (sent) {
            ASSERT_TRUE(data::ContactListRequest::sendNext(database(), sender));
        }
        CollateralChanges removal;
        contact.remove(removal, false, true, true);
        EXPECT_EQ(count("Contacts"), 0);
        if (sent) {
            EXPECT_EQ(count("ContactListRequests", "Type = 0 and RequestId = 21"), 1);
            EXPECT_EQ(count("ContactListRequests", "Type = 3 and RegistrationId = 501 and Pin = '00000051'"), 1);
        } else {
            EXPECT_TRUE(data::ContactListRequest::isEmpty(database()));
        }
    }
}

// After a restore the server lists the user under her new PIN, and names her by a PIN until her
// phone gives it her name: a contact with a name keeps it, and no rename is told.
TEST_F(ContactSyncTest, aPinListedForANameIsNoRename) {
    CollateralChanges setup;
    bool created = false;
    Contact const contact = fromAddress("500/00000050", 1, setup, created);
    struct Case {
        char const* address;
        char const* listed;
        char const* name;
    };
    for (Case const& step : {Case{"500/00000051", "00000051", "Alice"}, Case{"500/000000AB", "000000ab", "Alice"},
                             Case{"500/000000AB", "0000005A", "0000005A"}, Case{"500/000000AB", "Alicia", "Alicia"},
                             Case{"500/00000052", "00000052", "Alicia"}}) {
        SCOPED_TRACE(std::string(step.address) + " " + step.listed);
        CollateralChanges changes;
        Contact const again = fromAddress(step.address, 1, changes, created, std::string(step.listed));
        EXPECT_FALSE(created);
        EXPECT_EQ(again.id, contact.id);
        EXPECT_EQ(again.user().displayName(), step.name);
        EXPECT_EQ(text("select DisplayName from Users where UserId = " + std::to_string(contact.user().id())),
                  step.name);
        bool const renamed = std::string(step.listed) == step.name;
        EXPECT_EQ(changes.updatedContacts.size(), renamed ? 1u : 0u);
        for (auto const& updated : changes.updatedUsers)
            EXPECT_EQ(updated->displayName, renamed ? boost::optional<std::string>(step.name) : boost::none);
    }
}

TEST_F(ContactSyncTest, changeInfoAppliesNameAndVersion) {
    CollateralChanges setup;
    bool created = false;
    Contact contact = fromAddress("500/00000050", 1, setup, created);
    exec("delete from ContactListRequests");
    CollateralChanges nothing;
    EXPECT_TRUE(contact.applyChangeInfo(boost::none, static_cast<ClientVersion::type>(0), nothing));
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(count("ContactListRequests"), 0);

    CollateralChanges changes;
    EXPECT_TRUE(contact.applyChangeInfo(std::string(""), ClientVersion::Version2_0, changes));
    EXPECT_EQ(contact.user().displayName(), "00000050");
    EXPECT_EQ(contact.user().clientVersion(), ClientVersion::Version2_0);
    EXPECT_EQ(changes.updatedContacts.size(), 1u);
    EXPECT_EQ(changes.updatedUsers.size(), 1u);
    EXPECT_EQ(count("ContactListRequests", "Type = 1"), 1);
}

}  // namespace
}  // namespace pav::test
