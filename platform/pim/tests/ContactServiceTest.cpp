#include "platform/pim/account/AccountService.h"
#include "platform/pim/contacts/ContactService.h"
#include "testing/TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace wm::pim::contacts;

namespace {

class ContactServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString fixture =
            QString::fromStdString(pav::testing::sourceDir()) + "/platform/pim/testing/deviceContacts.json";
        ASSERT_TRUE(ContactService::loadFixture(fixture));
    }
    int m_argc = 1;
    char m_name[10] = "pim_tests";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
};

QStringList names(QList<Contact> const& contacts) {
    QStringList all;
    for (Contact const& contact : contacts) all << contact.displayName();
    return all;
}

TEST_F(ContactServiceTest, ListsTheFixtureThroughTheAppsFilters) {
    ContactService service;
    ContactListFilters withPin;
    withPin.setHasKindSubkind(AttributeKind::InstantMessaging, AttributeSubKind::Pin);
    withPin.setExcludeAccount(13);
    EXPECT_EQ(names(service.contacts(withPin)), (QStringList{"Alice Archer", "Bob Baker"}));

    ContactListFilters firstTwo;
    firstTwo.setLimit(2);
    EXPECT_EQ(service.contacts(firstTwo).size(), 2);

    Contact alice = service.contactDetails(1);
    ASSERT_TRUE(alice.isValid());
    ASSERT_EQ(alice.emails().size(), 1);
    EXPECT_EQ(alice.emails()[0].value(), "alice@example.com");
    EXPECT_EQ(alice.phoneNumbers().size(), 1);
    EXPECT_EQ(alice.filteredAttributes(AttributeKind::InstantMessaging)[0].subKind(), AttributeSubKind::Pin);
    EXPECT_FALSE(service.contactDetails(99).isValid());

    ContactSearchFilters search;
    search.setSearchValue("example.org");
    EXPECT_EQ(names(service.searchContacts(search)), QStringList{"Carol Chen"});
    search.setSearchValue("a");
    search.setIncludeAttributes({AttributeKind::Phone});
    EXPECT_EQ(names(service.searchContacts(search)), (QStringList{"Alice Archer", "Bob Baker"}));
    EXPECT_TRUE(service.searchRemote(ContactRemoteSearchFilters()).isEmpty());
}

TEST_F(ContactServiceTest, ASearchReadsTheFieldsItNames) {
    using F = SearchField;
    const QList<int> inviting{F::FirstName, F::LastName, F::Email, F::Pin};
    const struct {
        QList<int> fields;
        const char* value;
        QStringList found;
    } cases[] = {
        // A PIN's letter, not a company's or a phone number's digits.
        {inviting, "b", {"Bob Baker"}},
        {inviting, "north", {}},
        {inviting, "555", {}},
        {{F::Phone}, "555 0101", {"Bob Baker"}},
        {inviting, "archer", {"Alice Archer"}},
        {inviting, "alice arch", {"Alice Archer"}},
        {{F::FirstName}, "baker", {}},
        {{F::LastName}, "baker", {"Bob Baker"}},
        {inviting, "example.org", {"Carol Chen"}},
        {{F::Pin}, "2100000c", {"Carol Chen"}},
        {{F::Email}, "2100000c", {}},
        // No field named: every one, the company's among them.
        {{}, "north", {"Alice Archer"}},
    };
    ContactService service;
    for (const auto& c : cases) {
        ContactSearchFilters search;
        search.setSearchFields(c.fields);
        search.setSearchValue(c.value);
        EXPECT_EQ(names(service.searchContacts(search)), c.found) << c.value;
    }
}

TEST_F(ContactServiceTest, ChangesAreAnnouncedEvenFromPoolThreads) {
    ContactService service;
    QSignalSpy added(&service, &ContactService::contactsAdded);
    QSignalSpy deleted(&service, &ContactService::contactsDeleted);
    QSignalSpy changed(&service, &ContactService::contactsChanged);

    Contact eve = service.contactFromVCard(
        "BEGIN:VCARD\r\nFN:Eve Evans\r\nEMAIL;TYPE=work:eve@example.com\r\n"
        "TEL:+1 555 0199\r\nEND:VCARD\r\n");
    EXPECT_FALSE(eve.isValid());
    EXPECT_EQ(eve.emails()[0].value(), "eve@example.com");
    Contact created = service.createContact(eve);
    ASSERT_TRUE(created.isValid());
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].value<QList<int>>(), QList<int>{created.id()});

    std::thread pool([] {
        ContactService worker;
        ContactListFilters all;
        EXPECT_EQ(worker.contacts(all).size(), 5);
        ContactService::removeContact(2);
    });
    pool.join();
    // Announced from the pool thread: queued to this one.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0][0].value<QList<int>>(), QList<int>{2});

    created.setDisplayName("Eve E.");
    EXPECT_TRUE(ContactService::updateContact(created));
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(service.contactDetails(created.id()).displayName(), "Eve E.");
    EXPECT_FALSE(ContactService::removeContact(2));
}

TEST_F(ContactServiceTest, ContactTravelsInVariantsAndQueuedSignals) {
    ContactService service;
    QVariant boxed = QVariant::fromValue(service.contactDetails(3));
    EXPECT_STREQ(boxed.typeName(), "wm::pim::contacts::Contact");
    EXPECT_EQ(boxed.value<Contact>().displayCompanyName(), "Contoso");
    EXPECT_NE(QMetaType::type("wm::pim::contacts::Contact"), 0);
}

// A process whose environment names a fixture of the address book finds it at its first service;
// what a test seeds afterwards stays until the variable names another file.
TEST_F(ContactServiceTest, TheFixtureTheEnvironmentNamesIsTheBookOfTheFirstService) {
    QTemporaryDir folder;
    QString const path = folder.filePath("book.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        R"([{"id": 7, "displayName": "Cy Card", "attributes": [{"kind": 18, "subKind": 51, "value": "0c0b0c03"}]}])");
    file.close();
    ::setenv("ZEL_DEVICE_CONTACTS", path.toLocal8Bit().constData(), 1);
    {
        ContactService service;
        EXPECT_EQ(names(service.contacts(ContactListFilters())), QStringList{"Cy Card"});
        EXPECT_EQ(service.contactDetails(7).filteredAttributes(AttributeKind::InstantMessaging)[0].value(), "0c0b0c03");
    }
    ContactService::seed({});
    EXPECT_TRUE(ContactService().contacts(ContactListFilters()).isEmpty());
    ::unsetenv("ZEL_DEVICE_CONTACTS");
}

TEST(AccountServiceTest, DefaultAccountOfAService) {
    using namespace wm::pim::account;
    AccountService service;
    EXPECT_FALSE(service.defaultAccount(Service::Messages).isValid());
    AccountService::setAccounts(
        {Account(5, {1}, {}), Account(6, {Service::Messages}, {{"email_address", "me@example.com"}})});
    Account account = service.defaultAccount(Service::Messages);
    ASSERT_TRUE(account.isValid());
    EXPECT_EQ(account.id(), 6);
    EXPECT_EQ(account.settingsProperty("email_address").toString(), "me@example.com");
    AccountService::setAccounts({});
}

// A process started with the device's e-mail address (as the phone kit starts the UI of a phone
// whose e-mail service is linked) has that account; accounts a test sets take its place.
TEST(AccountServiceTest, TheDevicesEmailAddressIsItsMessagesAccount) {
    using namespace wm::pim::account;
    ::setenv("ZEL_EMAIL_ADDRESS", "0a0b0c01@example.org", 1);
    Account const device = AccountService().defaultAccount(Service::Messages);
    ASSERT_TRUE(device.isValid());
    EXPECT_EQ(device.id(), 1);
    EXPECT_EQ(device.settingsProperty("email_address").toString(), "0a0b0c01@example.org");
    EXPECT_TRUE(AccountService().accounts(1).isEmpty());
    AccountService::setAccounts({Account(6, {Service::Messages}, {})});
    EXPECT_EQ(AccountService().defaultAccount(Service::Messages).id(), 6);
    AccountService::setAccounts({});
    ::unsetenv("ZEL_EMAIL_ADDRESS");
    EXPECT_FALSE(AccountService().defaultAccount(Service::Messages).isValid());
}

}  // namespace
