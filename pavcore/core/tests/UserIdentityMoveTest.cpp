#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/InvitationUpdate.h"
#include "pavcore/core/data/PinToUser.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"

#include <boost/optional/optional_io.hpp>

#include <functional>
#include <sstream>

namespace pav::test {
namespace {

using data::CollateralChanges;
using data::User;
using orv::pin::Pin;

std::string print(CollateralChanges const& changes) {
    std::ostringstream out;
    out << changes;
    return out.str();
}

using UserIdentityMoveTest = StoreFixture;

TEST_F(UserIdentityMoveTest, stealingAPinFromAContactRemovesTheContactAndItsUser) {
    long long const owner = addUser("700", {"00000007"});
    long long const contact = addContact(owner);
    long long const receiver = addUser("null", {"000000aa"});
    CollateralChanges changes;
    User user(database(), receiver);
    user.assignPin(Pin("00000007"), changes);

    EXPECT_EQ(user.pins(), (std::set<Pin>{Pin("00000007"), Pin("000000aa")}));
    EXPECT_TRUE(user.changes() & User::Change::Pins);
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(owner)), 0);
    EXPECT_EQ(count("Contacts"), 0);
    EXPECT_EQ(print(changes),
              "pav::data::CollateralChanges {\n"
              "ignoredUsers: \n"
              "updatedUsers: \n"
              "updatedUsersElem: \n"
              "removedUsers: pavpim://user/id/" +
                  std::to_string(owner) +
                  "\n"
                  "restoredContacts: \n"
                  "updatedContacts: \n"
                  "movedContacts: \n"
                  "removedContacts: (1=pavpim://user/id/" +
                  std::to_string(owner) +
                  ")\n"
                  "updatedInvitations: \n"
                  "removedInvitations: \n"
                  "removedChats: \n"
                  "removedUpdates: \n"
                  "changedCategories: \n"
                  "removedCategories: \n"
                  "removedAppBoxes: \n"
                  "removedAppBoxItems: \n"
                  "removedDownloadInvitations: \n"
                  "removedPlatformIgnoredUsers: \n"
                  "pinsAffected: 00000007\n"
                  "removedPinToUsers: \n"
                  "addedPinToUsers: \n"
                  "updatedPinToUsers: pav::data::PinToUser[pin=00000007, userUri=pavpim://user/id/" +
                  std::to_string(receiver) +
                  "]\n"
                  "invitedContact: \n"
                  "}");
    ASSERT_EQ(changes.removedContacts.size(), 1u);
    EXPECT_EQ(changes.removedContacts[0].address->text(), "700/00000007");
    EXPECT_EQ(changes.removedContacts[0].encryptedEncryptionKey, std::string("key"));
    // The contact was removed from the server's list too.
    EXPECT_EQ(count("ContactListRequests", "Type = 3 and Pin = '00000007' and RegistrationId = 700"), 1);
    (void)contact;
}

TEST_F(UserIdentityMoveTest, stealingAPinFromAUserThatStaysListsItAsUpdated) {
    long long const owner = addUser("null", {"00000007", "00000008"});
    addInvitation(owner, "00000008", 5);
    long long const receiver = addUser("null", {"000000aa"});
    CollateralChanges changes;
    User(database(), receiver).assignPin(Pin("00000007"), changes);
    ASSERT_EQ(changes.updatedUsersElem.size(), 1u);
    EXPECT_EQ(changes.updatedUsersElem[0]->id(), owner);
    EXPECT_EQ(changes.updatedUsersElem[0]->pins(), std::set<Pin>{Pin("00000008")});
    EXPECT_TRUE(changes.removedUsers.empty());
    EXPECT_TRUE(changes.removedPinToUsers.empty());  // the owner's PinToUser change is the receiver's update
    EXPECT_EQ(changes.updatedPinToUsers.size(), 1u);
}

TEST_F(UserIdentityMoveTest, givingAnUnownedPinAddsOneRow) {
    long long const receiver = addUser("null", {"000000aa"});
    CollateralChanges changes;
    User user(database(), receiver);
    user.assignPin(Pin("000000bb"), changes);
    EXPECT_EQ(count("UserPins", "UserId = " + std::to_string(receiver)), 2);
    ASSERT_EQ(changes.addedPinToUsers.size(), 1u);
    EXPECT_EQ(changes.addedPinToUsers[0]->pin, Pin("000000bb"));
    EXPECT_TRUE(changes.updatedPinToUsers.empty());
    EXPECT_EQ(user.address().text(), "000000aa,000000bb");
}

TEST_F(UserIdentityMoveTest, theLocalUsersIdentitiesCannotBeTaken) {
    exec("update Users set RegIdIdent = 5 where UserId = 0");
    long long const receiver = addUser("null", {"000000aa"});
    User user(database(), receiver);
    CollateralChanges changes;
    for (auto const& attempt : std::vector<std::function<void()>>{
             [&] { user.assignPin(Pin(localPin), changes); },
             [&] { user.assignRegIdIdent(5, changes); },
             [&] { User(database(), 0).assignPin(Pin("00000099"), changes); },
         }) {
        try {
            attempt();
            ADD_FAILURE();
        } catch (orv::db::db_error const& e) {
            EXPECT_STREQ(e.what(), "orv::db::db_error: Not allowed to update the local user record");
        }
    }
    EXPECT_EQ(count("UserPins", "UserId = 0"), 1);
}

TEST_F(UserIdentityMoveTest, stealingARegistrationIdClearsItOrRemovesTheOwner) {
    long long const referenced = addUser("41", {"00000041"});
    addInvitation(referenced, "00000041", 1);
    long long const unreferenced = addUser("42", {"00000042"});
    long long const receiver = addUser("null", {"000000aa"});
    long long const receiverContact = addContact(receiver);
    exec("update Users set RegIdIdent = 40 where UserId = " + std::to_string(receiver));

    CollateralChanges changes;
    User user(database(), receiver);
    orv::db::Transaction transaction(database().m_database);
    user.assignRegIdIdent(41, changes);
    user.assignRegIdIdent(42, changes);
    transaction.commit();

    EXPECT_EQ(count("Users", "UserId = " + std::to_string(referenced) + " and RegIdIdent is null"), 1);
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(unreferenced)), 0);
    ASSERT_EQ(changes.removedUsers.size(), 1u);
    EXPECT_EQ(changes.removedUsers[0].uri, data::Uri(data::Uri::Type::User, unreferenced));
    EXPECT_EQ(user.address().text(), "42/000000aa");
    // One Update carries the registration id the server knew first.
    EXPECT_EQ(count("ContactListRequests", "Type = 1 and ContactId = " + std::to_string(receiverContact) +
                                               " and OldRegistrationId = 40 and RegistrationId = 40"),
              1);
    EXPECT_EQ(count("ContactListRequests"), 1);
}

TEST_F(UserIdentityMoveTest, stealingAnAccountIdDropsTheOwnersInvitationsButKeepsItsContact) {
    long long const owner = addUser("null", {"00000011"}, "'eco'");
    addContact(owner);
    long long const invitation = addInvitation(owner, "null", 3, "'eco'");
    long long const receiver = addUser("null", {"000000aa"});
    CollateralChanges changes;
    User user(database(), receiver);
    user.assignWmidEcoIdIdent("eco", changes);
    EXPECT_EQ(user.wmidEcoId(), std::string("eco"));
    EXPECT_TRUE(user.changes() & User::Change::WmidEcoId);
    EXPECT_EQ(count("Contacts", "UserId = " + std::to_string(owner)), 1);
    EXPECT_EQ(count("Invitations"), 0);
    ASSERT_EQ(changes.removedInvitations.size(), 1u);
    EXPECT_EQ(changes.removedInvitations[0].id, invitation);
    ASSERT_EQ(changes.updatedUsersElem.size(), 1u);
    EXPECT_FALSE(changes.updatedUsersElem[0]->wmidEcoId());
    // A cleared account id is not reported to the UI.
    EXPECT_FALSE(data::UserFieldsUpdate(*changes.updatedUsersElem[0]).wmidEcoId);
}

TEST_F(UserIdentityMoveTest, clearingAPinMovesOrDiscardsItsInvitations) {
    for (bool discard : {false, true}) {
        SCOPED_TRACE(discard ? "discard" : "keep");
        exec("delete from Invitations");
        exec("delete from UserPins where UserId != 0");
        exec("delete from Users where UserId != 0");
        long long const owner = addUser("null", {"00000001", "00000002"});
        long long const invitation = addInvitation(owner, "00000002", 9);
        CollateralChanges changes;
        User user(database(), owner);
        user.clearPin(Pin("00000002"), changes, true, discard);
        EXPECT_EQ(user.pins(), std::set<Pin>{Pin("00000001")});
        EXPECT_EQ(changes.pinsAffected, std::set<std::string>{"00000002"});
        if (discard) {
            EXPECT_EQ(count("Invitations"), 0);
            ASSERT_EQ(changes.removedInvitations.size(), 1u);
            EXPECT_EQ(changes.removedInvitations[0].id, invitation);
            EXPECT_EQ(count("UserPins", "Pin = '00000002'"), 0);
        } else {
            long long const holder = number("select UserId from UserPins where Pin = '00000002'");
            EXPECT_NE(holder, owner);
            EXPECT_EQ(number("select UserId from Invitations"), holder);
            ASSERT_EQ(changes.updatedInvitations.size(), 1u);
            std::ostringstream printed;
            printed << *changes.updatedInvitations[0];
            EXPECT_EQ(printed.str(), "(id=" + std::to_string(invitation) + ", userUri=pavpim://user/id/" +
                                         std::to_string(holder) + ")");
            ASSERT_EQ(changes.updatedPinToUsers.size(), 1u);
            EXPECT_EQ(changes.updatedPinToUsers[0]->userUri, data::Uri(data::Uri::Type::User, holder));
        }
    }
}

TEST_F(UserIdentityMoveTest, settingThePinSetGivesAndClears) {
    long long const owner = addUser("null", {"0000000b", "0000000c"});
    CollateralChanges changes;
    User user(database(), owner);
    user.assignPins({Pin("0000000a"), Pin("0000000b")}, changes);
    EXPECT_EQ(user.pins(), (std::set<Pin>{Pin("0000000a"), Pin("0000000b")}));
    EXPECT_EQ(user.address().text(), "0000000a,0000000b");
    EXPECT_EQ(changes.addedPinToUsers.size(), 1u);
    ASSERT_EQ(changes.removedPinToUsers.size(), 1u);
    EXPECT_EQ(changes.removedPinToUsers[0]->pin, Pin("0000000c"));
    EXPECT_EQ(count("UserPins", "UserId = " + std::to_string(owner)), 2);
}

TEST_F(UserIdentityMoveTest, applyWritesOnlyGivenValues) {
    long long const id = addUser("null", {"00000001"});
    User user(database(), id);
    User::Fields onlyZeroVersion;
    onlyZeroVersion.setClientVersion(static_cast<orv::orv_im::ClientVersion::type>(0));
    user.apply(onlyZeroVersion);
    EXPECT_EQ(user.changes(), 0);

    User::Fields nothing;
    user.apply(nothing);
    EXPECT_EQ(user.changes(), 0);

    User::Fields values;
    values.setDisplayName("Dee").setClientVersion(orv::orv_im::ClientVersion::Version7_0);
    user.apply(values);
    EXPECT_EQ(user.changes(), User::Change::DisplayName | User::Change::ClientVersion);
    EXPECT_EQ(text("select DisplayName || '/' || ClientVersion from Users where UserId = " + std::to_string(id)),
              "Dee/1792");
}

TEST_F(UserIdentityMoveTest, applyRefusals) {
    addChannel(4, "'Ch'");
    User::Fields channel;
    channel.channelId = 4;
    User channelUser(database(), channel, User::Match{false, true});
    User::Fields jid;
    jid.setJid("owner@x");
    channelUser.apply(jid);
    EXPECT_EQ(channelUser.jid(), "owner@x");
    User::Fields name;
    name.setDisplayName("No");
    try {
        channelUser.apply(name);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(),
                     "orv::db::db_error: Cannot update a non-identity value besides JID for a user with a "
                     "channelIdIdent; pav::data::User::Fields[dn=No]");
    }
    long long const id = addUser("null", {"00000001"});
    User gone(database(), id);
    exec("delete from Users where UserId = " + std::to_string(id));
    try {
        gone.apply(name);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: Failed to apply update; reason: user does not exist");
    }
}

TEST_F(UserIdentityMoveTest, deletingAContactWithIgnoreKeepsTheUserMarked) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "ignore" : "remove");
        long long const id = addUser(ignore ? "51" : "52", {ignore ? "00000051" : "00000052"});
        addContact(id);
        exec("update Contacts set IsBlockedByUser = 1 where UserId = " + std::to_string(id));
        CollateralChanges changes;
        User user(database(), id);
        user.deleteContact(ignore, changes);
        EXPECT_FALSE(user.regId());
        EXPECT_FALSE(user.contactId());
        EXPECT_EQ(count("Users", "UserId = " + std::to_string(id)), ignore ? 1 : 0);
        EXPECT_EQ(changes.ignoredUsers.size(), ignore ? 1u : 0u);
        EXPECT_EQ(changes.removedUsers.size(), ignore ? 0u : 1u);
        EXPECT_EQ(changes.removedPlatformIgnoredUsers.size(), 1u);
        if (ignore) {
            EXPECT_EQ(count("Users", "IsIgnored = 1 and RegIdIdent is null"), 1);
            // An ignored user is referenced by its flag.
            EXPECT_FALSE(user.removeIfUnreferenced());
            EXPECT_FALSE(User::removeIfUnreferenced(database(), id));
        }
    }
}

TEST_F(UserIdentityMoveTest, uiChangeRequestCleansTheNicknameAndQueuesAnUpdate) {
    long long const id = addUser("null", {"00000001"});
    long long const contact = addContact(id);
    exec("update Users set Nickname = 'Bob' where UserId = " + std::to_string(id));
    std::string const uri = "\"pavpim://user/id/" + std::to_string(id) + "\"";
    EXPECT_TRUE(
        User::updateFromJson(database(), orv::json::parser::Object("{\"uri\":" + uri + ",\"nickname\":\"B:o,b\"}")));
    EXPECT_EQ(count("ContactListRequests"), 0);
    EXPECT_TRUE(User::updateFromJson(database(),
                                     orv::json::parser::Object("{\"uri\":" + uri + ",\"blockRecentUpdates\":true}")));
    EXPECT_EQ(count("ContactListRequests"), 0);
    EXPECT_EQ(count("Contacts", "BlockRecentUpdates = 1"), 1);
    EXPECT_TRUE(
        User::updateFromJson(database(), orv::json::parser::Object("{\"uri\":" + uri + ",\"nickname\":\"Rob\"}")));
    EXPECT_EQ(count("ContactListRequests", "Type = 1 and ContactId = " + std::to_string(contact)), 1);

    long long const stranger = addUser("null", {"00000002"});
    EXPECT_FALSE(User::updateFromJson(
        database(), orv::json::parser::Object("{\"uri\":\"pavpim://user/id/" + std::to_string(stranger) + "\"}")));
    zel::slog::SlogCapture log;
    EXPECT_FALSE(User::updateFromJson(
        database(), orv::json::parser::Object("{\"uri\":\"pavpim://user/id/999\",\"nickname\":\"Typed\"}")));
    // The request's size, not what the user typed.
    EXPECT_TRUE(log.contains(": Error updating User from JSON: request=\"requestListChange\" size=49; reason: "));
    EXPECT_FALSE(log.contains("Typed"));
}

TEST_F(UserIdentityMoveTest, requireContactIdNamesTheUser) {
    long long const id = addUser("3", {"00000001"});
    try {
        User(database(), id).requireContactId();
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_EQ(std::string(e.what()), "orv::db::db_error: pav::data::User[id=" + std::to_string(id) +
                                             ", r=3, p=(00000001)] has no contact id");
    }
}

}  // namespace
}  // namespace pav::test
