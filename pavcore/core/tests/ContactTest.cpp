#include "pavcore/core/data/CollateralChanges.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <boost/optional/optional_io.hpp>

namespace pav::test {
namespace {

using data::Contact;
using data::User;
using orv::pin::Pin;

class ContactTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_user = addUser("5", {"00000005", "00000006"}, "'eco'");
        m_contact = addContact(m_user);
        exec("update Users set EmailAddress = 'five@x' where UserId = " + std::to_string(m_user));
    }
    long long m_user = 0;
    long long m_contact = 0;
};

TEST_F(ContactTest, loadingByEveryKey) {
    data::Uri const uri(data::Uri::Type::User, m_user);
    User::Fields fields;
    fields.regId = 5;
    for (Contact const& contact :
         {Contact(database(), uri), Contact(database(), m_user), Contact(database(), Pin("00000006")),
          Contact::byRegId(database(), 5), Contact::loadById(database(), m_contact), Contact(database(), fields),
          Contact(database(), orv::json::parser::Object("{\"u\":\"" + uri.text() + "\"}"), "u")}) {
        EXPECT_EQ(contact.id, m_contact);
        EXPECT_EQ(contact.pin(), Pin("00000005"));
        EXPECT_EQ(contact.encryptedEncryptionKey, "key");
        EXPECT_EQ(json(contact), "{\"uri\":\"" + uri.text() + "\"}");
    }
    try {
        Contact(database(), 4242);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ(e.what(), "pav::data::not_found: No contact found with UserId=4242");
    }
    EXPECT_THROW(Contact::loadById(database(), 4242), data::not_found);
    EXPECT_THROW(Contact(database(), orv::json::parser::Object("{\"u\":\"pavpim://conversation/1\"}"), "u"),
                 orv::json::parser::exception);
    exec("delete from UserPins where UserId = " + std::to_string(m_user));
    try {
        Contact(database(), m_user);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: Refusing to construct Contact without any PINs");
    }
}

TEST_F(ContactTest, existenceLookups) {
    EXPECT_TRUE(Contact::existsByPin(database(), Pin("00000006")));
    EXPECT_FALSE(Contact::existsByPin(database(), Pin("00000007")));
    EXPECT_TRUE(Contact::existsByRegId(database(), 5));
    EXPECT_TRUE(Contact::existsByEcoId(database(), "eco"));
    EXPECT_FALSE(Contact::existsByEcoId(database(), ""));
    EXPECT_TRUE(Contact::existsByEmailAddress("five@x", database()));
    EXPECT_FALSE(Contact::existsByEmailAddress("", database()));
    EXPECT_EQ(Contact::userUri(database(), m_contact), data::Uri(data::Uri::Type::User, m_user));
    EXPECT_THROW(Contact::userUri(database(), 4242), orv::db::db_error);
    EXPECT_TRUE(Contact::lacksPendingAdd(database(), m_contact));
    EXPECT_TRUE(Contact::hasNoPendingRequests(database(), m_contact));
    ASSERT_TRUE(data::ContactListRequest::addRestore(database()));
    EXPECT_FALSE(Contact::hasNoPendingRequests(database(), m_contact));
    std::set<std::int64_t> ids{99};
    ASSERT_TRUE(Contact::loadAllIds(database(), ids));
    EXPECT_EQ(ids, std::set<std::int64_t>{m_contact});
    std::set<Pin> pins{Pin("0000000f")};
    ASSERT_TRUE(Contact::loadAllPins(database(), pins));
    EXPECT_EQ(pins.size(), 3u);
    std::vector<orv::orv_im::Address> addresses;
    ASSERT_TRUE(Contact::loadAllAddresses(database(), addresses));
    ASSERT_EQ(addresses.size(), 1u);
    EXPECT_EQ(addresses[0].text(), "5/00000005,00000006");
}

TEST_F(ContactTest, applyUpdate) {
    User user(database(), m_user);
    exec("update Contacts set PersonalMessagePcid = 9, Location = 'L'");
    Contact::Update pcidOnly(database(), user);
    pcidOnly.personalMessagePcid = 10;
    ASSERT_TRUE(Contact::applyUpdate(database(), pcidOnly));
    EXPECT_EQ(number("select PersonalMessagePcid from Contacts"), 9);

    Contact::Update message(database(), user);
    message.personalMessage = std::string("hello");
    ASSERT_TRUE(Contact::applyUpdate(database(), message));
    EXPECT_EQ(count("Contacts", "PersonalMessage = 'hello' and PersonalMessagePcid is null and Location = 'L'"), 1);
    EXPECT_EQ(json(message), "{\"uri\":\"pavpim://user/id/" + std::to_string(m_user) +
                                 "\",\"personalMessage\":\"hello\",\"personalMessageTpaUri\":\"\"}");

    Contact::Update location(database(), user);
    location.locationTimezoneSet = true;
    location.categoryId = 1;
    location.personalMessageTimestamp = 77u;
    location.isStatusBusy = true;
    ASSERT_TRUE(Contact::applyUpdate(database(), location));
    EXPECT_EQ(count("Contacts", "Location is null and Timezone is null and PersonalMessageTimestamp = 77"), 1);
    EXPECT_EQ(count("ContactListRequests", "Type = 2"), 1);
    EXPECT_EQ(json(location), "{\"uri\":\"pavpim://user/id/" + std::to_string(m_user) +
                                  "\",\"personalMessageTimestamp\":\"77\",\"showBusy\":true,"
                                  "\"showLocationTimezone\":false}");

    long long const stranger = addUser("null", {"00000009"});
    Contact::Update missing(database(), User(database(), stranger));
    missing.categoryId = 1;
    EXPECT_FALSE(Contact::applyUpdate(database(), missing));
    EXPECT_EQ(count("ContactListRequests", "Type = 2"), 1);
}

TEST_F(ContactTest, avatarOperations) {
    EXPECT_FALSE(Contact::clearAvatar(database(), m_contact));
    ASSERT_TRUE(Contact::markAvatarDirty(database(), m_contact, std::string("h1")));
    ASSERT_TRUE(Contact::markAvatarDirty(database(), m_contact, boost::none));
    EXPECT_EQ(count("Contacts", "AvatarHash = 'h1' and IsAvatarDirty = 1"), 1);
    std::vector<std::unique_ptr<Contact>> dirty;
    ASSERT_TRUE(Contact::loadAll(database(), dirty, true));
    EXPECT_EQ(dirty.size(), 1u);
    ASSERT_TRUE(Contact::markAvatarClean(database(), 5));
    ASSERT_TRUE(Contact::loadAll(database(), dirty, true));
    EXPECT_TRUE(dirty.empty());
    Contact contact(database(), m_user);
    ASSERT_TRUE(contact.setAvatar("image/png", std::string("\0\1", 2), "h2"));
    EXPECT_EQ(contact.avatarHash, "h2");
    EXPECT_EQ(number("select length(AvatarImage) from Contacts"), 2);
    EXPECT_TRUE(Contact::clearAvatar(database(), m_contact));
    EXPECT_EQ(count("Contacts", "AvatarHash = '' and AvatarType = ''"), 1);

    Contact::AvatarUpdate avatar{contact.user().uri(), "h3"};
    EXPECT_EQ(json(avatar), "{\"uri\":\"" + contact.user().uri().text() + "\",\"avatarHash\":\"h3\"}");
    Contact::AppsUpdate apps{contact.user().uri(), {data::Uri(data::Uri::Type::Application, 4)}};
    EXPECT_EQ(json(apps),
              "{\"uri\":\"" + contact.user().uri().text() + "\",\"installedApps\":[\"pavpim://app/pcid/4\"]}");
}

TEST_F(ContactTest, deviceProfileAndKeyExchangeRequests) {
    boost::optional<Contact::DeviceProfileRequest> request;
    ASSERT_TRUE(Contact::deviceProfileRequest(database(), 5, request));
    EXPECT_FALSE(request);
    ASSERT_TRUE(Contact::setDeviceProfileRequest(database(), 5, {12, Pin("00000006")}, 1000));
    EXPECT_TRUE(Contact::anyOutgoingTrafficBlocked(database()));
    ASSERT_TRUE(Contact::deviceProfileRequest(database(), 5, request));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->requestId, 12);
    EXPECT_EQ(Contact::loadDeviceProfileRequestTimestamp(database(), 5), 1000u);
    ASSERT_TRUE(Contact::clearDeviceProfileRequest(database(), 5));
    EXPECT_FALSE(Contact::anyOutgoingTrafficBlocked(database()));
    EXPECT_EQ(Contact::loadDeviceProfileRequestTimestamp(database(), 5), 1000u);
    EXPECT_FALSE(Contact::setDeviceProfileRequest(database(), 6, {1, Pin("00000006")}, 1));
    EXPECT_FALSE(Contact::deviceProfileRequest(database(), 6, request));

    boost::optional<Contact::KeyExchangeRequest> exchange;
    ASSERT_TRUE(Contact::setKeyExchangeRequest(database(), m_contact, {3, "private"}));
    ASSERT_TRUE(Contact::keyExchangeRequest(database(), m_contact, exchange));
    ASSERT_TRUE(exchange);
    EXPECT_EQ(exchange->privateKey, "private");
    ASSERT_TRUE(Contact::clearKeyExchangeRequest(database(), m_contact));
    ASSERT_TRUE(Contact::keyExchangeRequest(database(), m_contact, exchange));
    EXPECT_FALSE(exchange);
    EXPECT_FALSE(Contact::setKeyExchangeRequest(database(), 4242, {3, "private"}));
}

TEST_F(ContactTest, keysAndPasswordsRecordUpdates) {
    ASSERT_TRUE(Contact::setEncryptedEncryptionKey(database(), m_contact, "new key"));
    EXPECT_EQ(count("ContactListRequests", "Type = 1"), 1);
    EXPECT_FALSE(Contact::setEncryptedEncryptionKey(database(), 4242, "k"));
    EXPECT_EQ(count("ContactListRequests"), 1);
    exec("delete from ContactListRequests");

    Contact contact(database(), m_user);
    data::CollateralChanges changes;
    ASSERT_TRUE(contact.setRegistrationPassword(std::string("pw2"), 5, changes));
    EXPECT_EQ(contact.registrationPassword, "pw2");
    EXPECT_EQ(count("ContactListRequests", "Type = 1 and OldRegistrationId is null"), 1);
    ASSERT_TRUE(contact.setRegistrationPassword(boost::none, 8, changes));
    EXPECT_EQ(count("ContactListRequests", "Type = 1 and OldRegistrationId = 5"), 1);
    EXPECT_EQ(count("Users", "RegIdIdent = 8"), 1);
}

TEST_F(ContactTest, removeHandsTheContactToItsUser) {
    long long const conversation = 7;
    insertRow("Conversations", "ConversationId, UriId, IsConference", std::to_string(conversation) + ", 'chat-7', 0");
    exec("insert into Participants (ConversationId, UserId, IsActive, IsInitial, Timestamp) values (7, " +
         std::to_string(m_user) + ", 1, 1, 0)");
    Contact contact(database(), m_user);
    data::CollateralChanges changes;
    contact.remove(changes, false, true, false);
    EXPECT_EQ(count("Contacts"), 0);
    EXPECT_EQ(count("Conversations"), 0);
    EXPECT_EQ(count("Users", "UserId = " + std::to_string(m_user)), 0);
    ASSERT_EQ(changes.removedChats.size(), 1u);
    EXPECT_EQ(changes.removedChats[0].uri.text(), "pavpim://conversation/chat-7");
    ASSERT_EQ(changes.removedContacts.size(), 1u);
    EXPECT_FALSE(changes.removedContacts[0].address);
    EXPECT_EQ(changes.pinsAffected.size(), 2u);
    EXPECT_EQ(count("ContactListRequests", "Type = 3"), 1);

    // The user is gone: nothing to do.
    data::CollateralChanges again;
    contact.remove(again, false, true, false);
    EXPECT_TRUE(again.empty());
}

TEST_F(ContactTest, keysAndPasswordsNeverReachTheLog) {
    zel::slog::SlogCapture capture;
    orv::log::detail::setThreshold(7);
    Contact contact(database(), m_user);
    data::CollateralChanges changes;
    ASSERT_TRUE(contact.setRegistrationPassword(std::string("pw-hunter2"), 9, changes));
    ASSERT_TRUE(Contact::setEncryptedEncryptionKey(database(), m_contact, "key-topsecret"));
    ASSERT_TRUE(Contact::setKeyExchangeRequest(database(), m_contact, {1, "private-topsecret"}));
    bool created = false;
    Contact synced(database(), orv::orv_im::Address("9/00000005"), boost::none, boost::none, boost::none, boost::none,
                   "key-synced", "pw-synced", 1, created, changes);
    ASSERT_FALSE(capture.texts().empty());
    for (char const* secret : {"hunter2", "topsecret", "key-synced", "pw-synced"}) {
        EXPECT_FALSE(capture.contains(secret)) << secret;
    }
}

}  // namespace
}  // namespace pav::test
