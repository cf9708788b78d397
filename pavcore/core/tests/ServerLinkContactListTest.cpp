// Contact-list synchronisation and applying the server's lists: the server link over a real store
// and a UI service with the store, its sends recorded, the server's answers fed into its receive
// entry; the store is read back with the sqlite3 tool.
#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ChangeInfoBlob.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/PlatformNotification.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/ServiceRequest.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Statement.h"
#include "runtime/db/Transaction.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <memory>

namespace pav::test {
namespace {

namespace im = orv::orv_im;
using Row = data::ContactListRequest;

std::int64_t const ownRegistrationId = 777;
char const* const bobPin = "0000b0b0";
char const* const carolPin = "0000c0c0";

// The sqlite3 tool's answer to one query on the file.
std::string sqlite3Tool(std::string const& path, std::string const& sql) {
    std::string const command = "sqlite3 '" + path + "' '" + sql + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string out;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
    return out;
}

std::unique_ptr<im::Contact> entry(std::string const& pins, boost::optional<std::int64_t> registrationId = boost::none,
                                   std::string const& name = "Someone") {
    return std::make_unique<im::Contact>(pins, name, boost::none, std::string("pw"), registrationId,
                                         im::ClientVersion::Version7_0, boost::none, std::string("ek"));
}

using Entries = std::vector<std::unique_ptr<im::Contact>>;
using Categories = std::vector<std::unique_ptr<im::Category>>;

Categories categories(std::uint32_t id, std::string const& name, im::CategoryType::type type, Entries contacts) {
    Categories list;
    list.push_back(std::make_unique<im::Category>(id, name, type, std::move(contacts)));
    return list;
}
Entries entries(std::unique_ptr<im::Contact> a, std::unique_ptr<im::Contact> b = nullptr,
                std::unique_ptr<im::Contact> c = nullptr) {
    Entries list;
    for (auto* e : {&a, &b, &c})
        if (*e) list.push_back(std::move(*e));
    return list;
}

class ServerLinkContactListTest : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        prepare(deviceSetUp());
    }
    virtual bool deviceSetUp() const { return true; }
    void TearDown() override {
        m_link.reset();
        m_storeUi.reset();
        ServerLinkFixture::TearDown();
    }

    // A device whose setup is complete (registered, list at version 10), or a fresh one.
    void prepare(bool setUp) {
        buildLink();
        if (setUp) {
            data::Profile::Update update;
            update.registrationId = boost::optional<std::int64_t>(ownRegistrationId);
            update.registrationKey = std::string("rk");
            update.keyNegoEncryptionKey = std::string(32, 'k');
            update.userInitiatedSetup = true;
            update.isProfileSetup = true;
            update.contactListVersion = 10;
            update.pins = std::set<orv::pin::Pin>{orv::pin::Pin(localPin)};
            ASSERT_TRUE(m_profile->save(update));
        }
        m_storeUi = std::make_unique<core::UiVazozizur>(database(), *m_profile,
                                                        [this](std::string const& text, std::string const& clientId) {
                                                            m_ui_sent.push_back(clientId + "|" + text);
                                                        });
        makeLink(m_storeUi.get());
        m_sent.clear();
        m_ui_sent.clear();
    }

    void receive(im::MessageTle const& message, std::string const& from = serverGuid) {
        std::string frame;
        ASSERT_TRUE(im::Serializer(0, boost::none).serialize(message, frame, false));
        orv::qmt::MessageIn in;
        in.data = frame.data();
        in.size = static_cast<std::uint32_t>(frame.size());
        in.from = orv::qmt::Endpoint(from, "");
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, m_link->receive(in, qmt::ContentType::OrvIm));
    }

    template <typename T>
    std::deque<T> sent() {
        std::deque<T> messages;
        for (SentDatagram const& datagram : m_sent) {
            im::Deserializer const frame(datagram.frame.data(), datagram.frame.data() + datagram.frame.size());
            char const* position = frame.payloadBegin();
            if (position == frame.payloadEnd() || static_cast<std::uint8_t>(*position) != T::st_typeCode) continue;
            messages.emplace_back(position, frame.payloadEnd());
        }
        return messages;
    }
    std::unique_ptr<im::ContactListUpdate> lastDelta() {
        for (auto it = m_sent.rbegin(); it != m_sent.rend(); ++it) {
            im::Deserializer const frame(it->frame.data(), it->frame.data() + it->frame.size());
            char const* position = frame.payloadBegin();
            if (position == frame.payloadEnd() ||
                static_cast<std::uint8_t>(*position) != im::ContactListUpdate::st_typeCode)
                continue;
            return std::make_unique<im::ContactListUpdate>(position, frame.payloadEnd());
        }
        ADD_FAILURE() << "no ContactListUpdate sent";
        return std::make_unique<im::ContactListUpdate>(Categories(), 0);
    }

    // The answers of the server.
    void respond(std::uint32_t requestId, im::ResultCode::type code, std::int32_t version) {
        receive(im::ContactListUpdateResponse(code, version, {}, requestId));
    }
    void part(std::uint32_t requestId, im::ContactListUpdateRequestType::type type, std::int32_t version,
              std::int32_t serialId, std::int32_t serialTotal, Categories list,
              boost::optional<im::ActionId::type> action = boost::none) {
        receive(im::ContactListUpdate(std::move(list), requestId, boost::none, boost::none, serialId, false, version,
                                      action, type, serialTotal, boost::none, im::ResultCode::Ok));
    }
    void delta(std::int32_t version, Categories list, im::ActionId::type action = im::ActionId::Add,
               boost::optional<im::ResultCode::type> code = im::ResultCode::Ok, std::string const& from = serverGuid) {
        receive(im::ContactListUpdate(std::move(list), 1, boost::none, boost::none, boost::none, true, version, action,
                                      im::ContactListUpdateRequestType::DeltaUpdate, boost::none, boost::none, code),
                from);
    }

    // Sends the head (a Restore or TransactionLog row) and returns the request's id.
    std::uint32_t sendHead() {
        m_sent.clear();
        EXPECT_TRUE(m_link->processContactListRequests());
        auto const requests = sent<im::ContactListUpdateRequest>();
        auto const deltas = sent<im::ContactListUpdate>();
        if (!requests.empty()) return requests.back().requestId();
        if (!deltas.empty()) return deltas.back().requestId();
        ADD_FAILURE() << "nothing sent";
        return 0;
    }

    // The store keeps its file locked; it lets go after its next statement in normal mode.
    std::string tool(std::string const& sql) {
        pragma("normal");
        number("select count(*) from Profile");
        std::string const out = sqlite3Tool(m_path, sql);
        pragma("exclusive");
        return out;
    }
    void pragma(std::string const& mode) {
        orv::db::Statement statement(database().m_database, "pragma locking_mode = " + mode);
        orv::db::Executor executor(statement);
        executor.nextRow();
    }
    std::string queue() { return tool("select Type, coalesce(Version, \"-\") from ContactListRequests order by Id"); }
    bool logged(std::string const& text) {
        for (auto const& line : m_log.texts())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> uiWith(std::string const& text) {
        std::vector<std::string> found;
        for (std::string const& sent : m_ui_sent)
            if (sent.find(text) != std::string::npos) found.push_back(sent);
        return found;
    }

    std::unique_ptr<core::UiVazozizur> m_storeUi;
    zel::slog::SlogCapture m_log;
};

// --- Sending the queue ---

TEST_F(ServerLinkContactListTest, emptyQueueOrOutstandingHeadSendsNothing) {
    EXPECT_TRUE(m_link->processContactListRequests());
    EXPECT_TRUE(m_sent.empty());
    exec("insert into ContactListRequests (Type, CategoryId, RequestId) values (0, 1, 99)");
    exec("insert into ContactListRequests (Type, CategoryId) values (1, 1)");
    EXPECT_TRUE(m_link->processContactListRequests());
    EXPECT_TRUE(m_sent.empty());
}

TEST_F(ServerLinkContactListTest, malformedRowsAreDroppedAndTheNextOneSentInTheSameCall) {
    exec("insert into Categories (CategoryId, Name, IsDefault) values (4, 'Work', 0)");
    exec("insert into ContactListRequests (Type) values (0)");                 // no contact, no category
    exec("insert into ContactListRequests (Type, CategoryId) values (2, 4)");  // Move without identity
    exec("insert into ContactListRequests (Type, CategoryId) values (3, 4)");  // Remove: sent as it is
    exec("insert into ContactListRequests (Type, CategoryId) values (0, 4)");
    EXPECT_TRUE(m_link->processContactListRequests());
    EXPECT_TRUE(logged("Can't process ContactListRequest type=Add due to no contactId or categoryId; removing"));
    EXPECT_TRUE(
        logged("Can't process ContactListRequest type=Move due to missing fields: pin registrationId; "
               "removing"));
    ASSERT_EQ(1u, m_sent.size());
    auto const remove = lastDelta();
    EXPECT_EQ(im::ActionId::Remove, *remove->action());
    EXPECT_EQ(true, *remove->delta());
    EXPECT_EQ(11, *remove->lastModifiedVersion());
    EXPECT_EQ(im::ContactListUpdateRequestType::DeltaUpdate, *remove->requestType());
    EXPECT_EQ(ownRegistrationId, *remove->registrationId());
    ASSERT_EQ(1u, remove->categories().size());
    EXPECT_EQ(4, remove->categories()[0]->id());
    EXPECT_EQ("", remove->categories()[0]->name());
    EXPECT_EQ(im::CategoryType::Default, remove->categories()[0]->type());
    EXPECT_TRUE(remove->categories()[0]->contacts().empty());
    // Sent: the row carries the request id; the Add waits behind it.
    EXPECT_EQ("3|" + std::to_string(remove->requestId()) + "\n0|NULL\n",
              tool("select Type, coalesce(RequestId, \"NULL\") from ContactListRequests order by Id"));
}

TEST_F(ServerLinkContactListTest, deltasOfContactRowsCarryTheContact) {
    long long const bob = addUser("4242", {bobPin});
    exec("update Users set DisplayName = '' where UserId = " + std::to_string(bob));
    long long const contact = addContact(bob, 1);
    long long const carol = addUser("null", {carolPin});
    long long const serverPinned = addContact(carol, 1);
    exec("update Contacts set ServerPin = 'c0c0' where ContactId = " + std::to_string(serverPinned));
    exec("insert into ContactListRequests (ContactId, Type, OldRegistrationId, InviteMethod) values (" +
         std::to_string(contact) + ", 0, 4000, 3)");
    exec("insert into ContactListRequests (ContactId, Type) values (" + std::to_string(serverPinned) + ", 1)");

    ASSERT_TRUE(m_link->processContactListRequests());
    auto const add = lastDelta();
    EXPECT_EQ(im::ActionId::Add, *add->action());
    EXPECT_EQ(im::InviteMethod::Email, *add->inviteMethod());
    ASSERT_EQ(1u, add->categories().size());
    EXPECT_EQ("General", add->categories()[0]->name());
    EXPECT_EQ(im::CategoryType::Default, add->categories()[0]->type());
    ASSERT_EQ(1u, add->categories()[0]->contacts().size());
    im::Contact const& sentContact = *add->categories()[0]->contacts()[0];
    EXPECT_EQ(bobPin, sentContact.pins());
    EXPECT_EQ(bobPin, *sentContact.displayName());  // no name: the PIN
    EXPECT_EQ(4242, *sentContact.registrationId());
    EXPECT_EQ(4000, *sentContact.oldRegistrationId());
    EXPECT_EQ("secret", *sentContact.registrationPassword());

    respond(add->requestId(), im::ResultCode::Ok, 11);
    auto const update = lastDelta();
    EXPECT_EQ(im::ActionId::Update, *update->action());
    EXPECT_EQ(12, *update->lastModifiedVersion());
    // No registration id: the server knows the contact by the PIN it wrote.
    EXPECT_EQ("c0c0", update->categories()[0]->contacts()[0]->pins());
}

TEST_F(ServerLinkContactListTest, deviceChangesLeaveOneAtATimeInOrderEachAcknowledged) {
    long long const bob = addContact(addUser("4242", {bobPin}), 1);
    exec("insert into Categories (CategoryId, Name, IsDefault) values (5, 'Friends', 0), (6, 'Old', 0)");
    {
        orv::db::Transaction transaction(database().m_database);
        Row::addAdd(database(), bob);
        Row::addUpdate(database(), bob, boost::none);
        Row::addMove(database(), bob);
        Row::addForCategory(database(), 5, Row::Type::Add);
        Row::addForCategory(database(), 5, Row::Type::Update);
        Row::addForCategory(database(), 6, Row::Type::Remove);
        transaction.commit();
    }
    ASSERT_TRUE(m_link->processContactListRequests());
    ASSERT_EQ(1u, m_sent.size());
    // While the Add is with the server, removing the contact queues its Remove behind it.
    {
        orv::db::Transaction transaction(database().m_database);
        Row::addRemove(database(), bob);
        transaction.commit();
    }
    std::vector<std::string> order;
    for (std::int32_t version = 11; version < 20 && !m_sent.empty(); ++version) {
        auto const sentDelta = lastDelta();
        std::ostringstream step;
        step << *sentDelta->action() << ":" << sentDelta->categories()[0]->id() << ":"
             << sentDelta->categories()[0]->contacts().size() << "@" << *sentDelta->lastModifiedVersion();
        order.push_back(step.str());
        m_sent.clear();
        respond(sentDelta->requestId(), im::ResultCode::Ok, version);
        EXPECT_EQ(static_cast<std::uint32_t>(version), m_profile->contactListVersion);
    }
    EXPECT_EQ((std::vector<std::string>{"Add:1:1@11", "Update:1:1@12", "Move:1:1@13", "Add:5:0@14", "Update:5:0@15",
                                        "Remove:6:0@16", "Remove:1:1@17"}),
              order);
    EXPECT_EQ("", queue());
    EXPECT_EQ("17\n", tool("select ContactListVersion from Profile"));
}

// --- Answers to the device's rows ---

TEST_F(ServerLinkContactListTest, restoreInThreePartsIsAppliedWhenTheThirdDistinctPartArrives) {
    exec("delete from sqlite_stat1");
    long long const stale = addContact(addUser("900", {"00000900"}), 1);
    long long const pendingUser = addUser("901", {"00000901"});
    exec("insert into Categories (CategoryId, Name, IsDefault) values (7, 'Old', 0), (8, 'Kept', 0)");
    long long const pending = addContact(pendingUser, 8);
    insertRow("Apps", "AppId, Pcid", "5, 77");
    insertRow("ContactApps", "ContactId, AppId, Ppid", std::to_string(stale) + ", 5, 'pp'");
    {
        orv::db::Transaction transaction(database().m_database);
        Row::addAdd(database(), pending);
        transaction.commit();
    }
    ASSERT_TRUE(Row::addRestore(database()));
    std::uint32_t const id = sendHead();
    ASSERT_EQ(1u, sent<im::ContactListUpdateRequest>().size());
    EXPECT_EQ(im::ContactListUpdateRequestType::GetContactList, sent<im::ContactListUpdateRequest>()[0].requestType());
    EXPECT_FALSE(sent<im::ContactListUpdateRequest>()[0].lastModifiedVersion());

    auto const type = im::ContactListUpdateRequestType::GetContactList;
    part(id, type, 30, 1, 3, categories(1, "Contacts", im::CategoryType::Default, entries(entry(bobPin, 4242, "Bob"))));
    part(id, type, 30, 1, 3, categories(1, "Contacts", im::CategoryType::Default, entries(entry("0000dead", 1))));
    EXPECT_TRUE(logged("Received ContactListUpdate with duplicate serialId=1; ignoring"));
    part(id, type, 30, 2, 3, categories(6, "Work", im::CategoryType::Work, entries(entry(carolPin, 4343, "Carol"))));
    EXPECT_EQ("0\n", tool("select count(*) from Contacts where UserId in (select UserId from UserPins where Pin = \"" +
                          std::string(bobPin) + "\")"));
    EXPECT_EQ("10\n", tool("select ContactListVersion from Profile"));
    part(id, type, 30, 3, 3, categories(6, "Work", im::CategoryType::Work, Entries()));

    EXPECT_EQ("30\n", tool("select ContactListVersion from Profile"));
    EXPECT_EQ(30u, m_profile->contactListVersion);
    // Named contacts are there, the stale one is gone, the one still being added stays with its category.
    EXPECT_EQ("00000901|901|8|\n0000b0b0|4242|1|Bob\n0000c0c0|4343|6|Carol\n",
              tool("select P.Pin, U.RegIdIdent, C.CategoryId, U.DisplayName from Contacts C join Users U on "
                   "C.UserId = U.UserId join UserPins P on P.UserId = U.UserId order by P.Pin"));
    EXPECT_EQ("1|Contacts|1\n6|Work|0\n8|Kept|0\n",
              tool("select CategoryId, Name, IsDefault from Categories order by 1"));
    EXPECT_EQ("0\n", tool("select count(*) from UserPins where Pin in (\"0000dead\", \"00000900\")"));
    // Answered and gone; the kept contact's Add follows at once.
    EXPECT_EQ("0|-\n", queue());
    ASSERT_EQ(1u, m_link->outstandingRequests().size());
    EXPECT_EQ(75, m_link->outstandingRequests()[0].type);
    // A complete list leaves fresh statistics.
    EXPECT_NE("0\n", tool("select count(*) from sqlite_stat1"));
    // Published after the commit: new users and contacts, categories, removals.
    EXPECT_EQ(1u, uiWith("\"listRemove\":{\"type\":\"category\"").size());
    EXPECT_FALSE(uiWith("\"listAdd\":{\"type\":\"contact\"").empty());
    EXPECT_FALSE(uiWith("\"listAdd\":{\"type\":\"category\"").empty());
    EXPECT_FALSE(uiWith("\"listRemove\":{\"type\":\"contact\"").empty());
    EXPECT_NE(std::find(m_platform.calls.begin(), m_platform.calls.end(), "contactAppsRemoved 1"),
              m_platform.calls.end());
    EXPECT_TRUE(logged("Applied ContactListUpdate to the device contact list"));
    // After setup, new contacts are news for the user.
    EXPECT_EQ("2\n", tool("select count(*) from RecentUpdates"));
}

TEST_F(ServerLinkContactListTest, aFailedApplyStillCompletesTheRequest) {
    ASSERT_TRUE(Row::addRestore(database()));
    std::uint32_t const id = sendHead();
    m_ui_sent.clear();
    // A removal of somebody the device does not have: nothing of it is applied.
    part(id, im::ContactListUpdateRequestType::GetContactList, 30, 0, 0,
         categories(1, "", im::CategoryType::Default, entries(entry("0000f0f0"))), im::ActionId::Remove);
    EXPECT_TRUE(logged("Could not apply ContactListUpdate Remove: "));
    EXPECT_EQ("10\n", tool("select ContactListVersion from Profile"));
    EXPECT_TRUE(m_ui_sent.empty());
    // The answered request is done all the same: the queue moves on.
    EXPECT_EQ("", queue());
    EXPECT_TRUE(m_link->outstandingRequests().empty());
}

TEST_F(ServerLinkContactListTest, versionAnswerAndTransactionLogUntilItsVersion) {
    ASSERT_TRUE(Row::addVersion(database()));
    std::uint32_t id = sendHead();
    EXPECT_EQ(im::ContactListUpdateRequestType::GetContactListVersion,
              sent<im::ContactListUpdateRequest>()[0].requestType());
    part(id, im::ContactListUpdateRequestType::GetContactListVersion, 13, 1, 1, Categories());
    // Another version: the log of the changes after ours is asked for at once.
    EXPECT_EQ("7|13\n", queue());
    auto requests = sent<im::ContactListUpdateRequest>();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(im::ContactListUpdateRequestType::GetTransactionLog, requests[1].requestType());
    EXPECT_EQ(11, *requests[1].lastModifiedVersion());
    id = requests[1].requestId();

    auto const log = im::ContactListUpdateRequestType::GetTransactionLog;
    part(id, log, 12, 0, 0, categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242))));
    EXPECT_EQ(12u, m_profile->contactListVersion);
    EXPECT_EQ("7|13\n", queue());  // not yet at 13: still outstanding
    part(id, log, 13, 0, 0, categories(1, "General", im::CategoryType::Default, entries(entry(carolPin, 4343))));
    EXPECT_EQ(13u, m_profile->contactListVersion);
    EXPECT_EQ("", queue());
    // A log is no complete list: both contacts stay.
    EXPECT_EQ("2\n", tool("select count(*) from Contacts"));
}

TEST_F(ServerLinkContactListTest, responseCodesToTheDevicesRows) {
    struct Case {
        im::ResultCode::type code;
        Row::Type::type row;
        char const* queueAfter;  // before the next row is sent
        char const* log;
    };
    Case const cases[] = {
        {im::ResultCode::ContactListVersionMismatch, Row::Type::Add, "7|40\n", "; requesting transaction log"},
        {im::ResultCode::TransactionIdExists, Row::Type::Add, "7|40\n", "; requesting transaction log"},
        {im::ResultCode::ContactListNotInSync, Row::Type::Add, "5|-\n", "; requesting complete contact list"},
        {im::ResultCode::ContactListNotInSync, Row::Type::RemoveOnce, "",
         "; ignoring since this is due to a RemoveOnce request"},
        {im::ResultCode::ServerBusy, Row::Type::Add, "", "resultCode=ServerBusy; ignoring"},
    };
    for (Case const& c : cases) {
        m_link->clearOutstandingRequests(true);
        exec("delete from ContactListRequests");
        exec("insert into ContactListRequests (Type, CategoryId, ServerPin) values (" + std::to_string(c.row) +
             ", 1, '0000abcd')");
        std::uint32_t const id = sendHead();
        m_log.clear();
        respond(id, c.code, 40);
        EXPECT_TRUE(logged(c.log)) << c.code << " " << c.row;
        EXPECT_EQ(10u, m_profile->contactListVersion) << c.code;
        // The new row goes first, sent at once.
        EXPECT_EQ(c.queueAfter, queue()) << c.code;
    }
    // Nothing tracked under that id any more.
    respond(12345, im::ResultCode::Ok, 50);
    EXPECT_TRUE(logged("Received ContactListUpdateResponse with unrecognized requestId=12345 from"));
    EXPECT_EQ(10u, m_profile->contactListVersion);
}

TEST_F(ServerLinkContactListTest, answersOnlyFromTheServerAndOnlyToTheOutstandingHead) {
    ASSERT_TRUE(Row::addRestore(database()));
    std::uint32_t const id = sendHead();
    part(id + 1, im::ContactListUpdateRequestType::GetContactList, 30, 0, 0,
         categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242))));
    EXPECT_TRUE(logged("Received ContactListUpdate with unrecognized requestId=" +
                       std::to_string(static_cast<std::int32_t>(id + 1)) + "; ignoring"));
    std::string frame;
    ASSERT_TRUE(im::Serializer(0, boost::none)
                    .serialize(im::ContactListUpdate(
                                   categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242))),
                                   id, boost::none, boost::none, 0, false, 30, boost::none,
                                   im::ContactListUpdateRequestType::GetContactList, 0),
                               frame, false));
    orv::qmt::MessageIn in;
    in.data = frame.data();
    in.size = static_cast<std::uint32_t>(frame.size());
    in.from = orv::qmt::Endpoint(bobPin, "");
    m_link->receive(in, qmt::ContentType::OrvIm);
    delta(11, categories(1, "General", im::CategoryType::Default, entries(entry(carolPin, 4343))), im::ActionId::Add,
          im::ResultCode::Ok, carolPin);
    EXPECT_TRUE(logged("Ignoring ContactListUpdate from " + std::string(bobPin)));
    std::string response;
    ASSERT_TRUE(im::Serializer(0, boost::none)
                    .serialize(im::ContactListUpdateResponse(im::ResultCode::Ok, 31, {}, id), response, false));
    in.data = response.data();
    in.size = static_cast<std::uint32_t>(response.size());
    m_link->receive(in, qmt::ContentType::OrvIm);
    EXPECT_TRUE(logged("Ignoring ContactListUpdateResponse from " + std::string(bobPin)));
    EXPECT_EQ("0\n", tool("select count(*) from Contacts"));
    EXPECT_EQ(10u, m_profile->contactListVersion);
    EXPECT_EQ("5|-\n", queue());
}

// A device that was never set up.
class ServerLinkContactListFreshTest : public ServerLinkContactListTest {
protected:
    bool deviceSetUp() const override { return false; }
};

TEST_F(ServerLinkContactListFreshTest, missingFieldsInAnAnswerReportATemporaryErrorBeforeSetup) {
    receive(im::ContactListUpdate(Categories(), 5, boost::none, boost::none, boost::none, false, boost::none,
                                  boost::none, im::ContactListUpdateRequestType::GetContactList));
    EXPECT_TRUE(logged("ContactListUpdate missing required fields: lastModifiedVersion"));
    EXPECT_EQ(1u, uiWith("{\"setupError\":{\"error\":\"TemporaryServerError\"}}").size());
}

// A store that takes at most three contacts from one answer.
class ServerLinkContactListLimitTest : public ServerLinkContactListTest {
protected:
    void SetUp() override {
        MasterDbFixture::m_config.maxContacts = 3;
        ServerLinkContactListTest::SetUp();
    }
};

TEST_F(ServerLinkContactListLimitTest, partsBeyondTheContactLimitAreDroppedAndTheListNotPruned) {
    long long const kept = addContact(addUser("950", {"00000950"}), 1);
    ASSERT_TRUE(Row::addRestore(database()));
    std::uint32_t const id = sendHead();
    auto const type = im::ContactListUpdateRequestType::GetContactList;
    part(id, type, 30, 1, 2,
         categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242), entry(carolPin, 4343))));
    part(
        id, type, 30, 2, 2,
        categories(1, "General", im::CategoryType::Default, entries(entry("0000d0d0", 4444), entry("0000e0e0", 4545))));
    EXPECT_TRUE(
        logged("Received ContactListUpdate that exceeds the maximum contact limit=3; 2 contacts will be ignored"));
    EXPECT_EQ(30u, m_profile->contactListVersion);
    // The first part is applied; a contact the dropped part may have held is not removed.
    EXPECT_EQ("00000950\n0000b0b0\n0000c0c0\n",
              tool("select P.Pin from Contacts C join UserPins P on P.UserId = C.UserId order by 1"));
    EXPECT_EQ("1\n", tool("select count(*) from Contacts where ContactId = " + std::to_string(kept)));
}

// --- Server deltas ---

TEST_F(ServerLinkContactListTest, serverDeltasByVersion) {
    exec("delete from sqlite_stat1");
    auto const bob = [] { return categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242))); };
    delta(11, bob());
    EXPECT_EQ(11u, m_profile->contactListVersion);
    EXPECT_EQ("1\n", tool("select count(*) from Contacts"));
    EXPECT_EQ("", queue());
    EXPECT_EQ("0\n", tool("select count(*) from sqlite_stat1"));

    // An old version: not applied, the whole list is asked for.
    delta(11, categories(1, "General", im::CategoryType::Default, entries(entry(carolPin, 4343))));
    EXPECT_EQ(11u, m_profile->contactListVersion);
    EXPECT_EQ("1\n", tool("select count(*) from Contacts"));
    EXPECT_EQ("5|-\n", queue());
    EXPECT_EQ(im::ContactListUpdateRequestType::GetContactList,
              sent<im::ContactListUpdateRequest>().back().requestType());

    // A missed one: the log up to it.
    exec("delete from ContactListRequests");
    m_link->clearOutstandingRequests(true);
    delta(13, bob());
    EXPECT_EQ("7|13\n", queue());
    EXPECT_EQ(12, *sent<im::ContactListUpdateRequest>().back().lastModifiedVersion());

    exec("delete from ContactListRequests");
    m_link->clearOutstandingRequests(true);
    delta(12, bob(), im::ActionId::Add, boost::none);
    EXPECT_TRUE(logged("ContactListUpdate missing required fields: resultCode"));
    delta(30, bob(), im::ActionId::Add, im::ResultCode::TransactionIdExpired);
    EXPECT_TRUE(logged("Received ContactListUpdate resultCode=TransactionIdExpired restoring from the PAV Server"));
    EXPECT_EQ("5|-\n", queue());
}

TEST_F(ServerLinkContactListTest, newContactsOfAListHearOfThisDevicesApplications) {
    auto const pinsOf = [](std::vector<SentDatagram> const& sent, std::uint8_t type) {
        std::vector<std::vector<std::string>> out;
        for (SentDatagram const& datagram : sent) {
            im::Deserializer const frame(datagram.frame.data(), datagram.frame.data() + datagram.frame.size());
            if (frame.payloadBegin() != frame.payloadEnd() && std::uint8_t(*frame.payloadBegin()) == type)
                out.push_back(datagram.out.pins);
        }
        return out;
    };
    std::vector<SentDatagram> sentNow;
    auto const apply = [&](std::int32_t version, Entries contacts) {
        m_sent.clear();
        delta(version, categories(1, "General", im::CategoryType::Default, std::move(contacts)));
        ASSERT_EQ(std::uint32_t(version), m_profile->contactListVersion);
        sentNow = m_sent;
    };
    // Bob is new: he is asked for his presence and told of the applications, as new contacts are.
    m_profile->displayName = "Ann";
    apply(11, entries(entry(bobPin, 4242)));
    using Pins = std::vector<std::vector<std::string>>;
    EXPECT_EQ((Pins{{bobPin}}), pinsOf(sentNow, im::PlatformNotification::st_typeCode));
    ASSERT_EQ(1u, sent<im::PlatformNotification>().size());
    EXPECT_EQ(3u, sent<im::PlatformNotification>()[0].platformState());
    EXPECT_EQ((Pins{{bobPin}}), pinsOf(sentNow, im::ServiceRequest::st_typeCode));
    EXPECT_EQ(im::ServiceRequestCode::PresenceRequest, sent<im::ServiceRequest>()[0].requestCode());
    // He also gets this user's presence and name, in case he does not list this phone yet and
    // drops the request.
    EXPECT_EQ((Pins{{bobPin}}), pinsOf(sentNow, im::NotificationDataBlob::st_typeCode));
    EXPECT_EQ((Pins{{bobPin}}), pinsOf(sentNow, im::ChangeInfoBlob::st_typeCode));
    EXPECT_EQ("Ann", sent<im::ChangeInfoBlob>()[0].displayName().value_or("-"));
    // Bob again, Carol new: only Carol.
    apply(12, entries(entry(bobPin, 4242, "Robert"), entry(carolPin, 4343)));
    EXPECT_EQ((Pins{{carolPin}}), pinsOf(sentNow, im::ChangeInfoBlob::st_typeCode));
    EXPECT_EQ((Pins{{carolPin}}), pinsOf(sentNow, im::PlatformNotification::st_typeCode));
    // During a device switch the new contacts hear of the device through the switch.
    data::Profile::Update switching;
    switching.migrationPin = boost::optional<orv::pin::Pin>(orv::pin::Pin("0000d0d0"));
    ASSERT_TRUE(m_profile->save(switching));
    apply(13, entries(entry("0000e0e0", 4444)));
    EXPECT_TRUE(pinsOf(sentNow, im::PlatformNotification::st_typeCode).empty());
    EXPECT_TRUE(pinsOf(sentNow, im::ServiceRequest::st_typeCode).empty());
}

// A user the list makes is announced with its PIN, as one an invitation makes; a known one is not.
TEST_F(ServerLinkContactListTest, usersNewToThePhoneReachTheUiWithTheirPins) {
    addUser("null", {carolPin});
    m_ui_sent.clear();
    delta(11, categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242), entry(carolPin, 4343))));
    ASSERT_EQ(11u, m_profile->contactListVersion);
    auto const added = uiWith("\"listAdd\":{\"type\":\"pinToUser\"");
    ASSERT_EQ(1u, added.size());
    EXPECT_NE(std::string::npos, added[0].find(bobPin)) << added[0];
    EXPECT_EQ(std::string::npos, added[0].find(carolPin)) << added[0];
}

TEST_F(ServerLinkContactListTest, removeDeltasApplyWholeOrNothing) {
    delta(11, categories(1, "General", im::CategoryType::Default, entries(entry(bobPin, 4242), entry(carolPin, 4343))));
    ASSERT_EQ("2\n", tool("select count(*) from Contacts"));
    m_ui_sent.clear();
    // One unknown PIN: nothing of the list is applied.
    delta(12, categories(1, "", im::CategoryType::Default, entries(entry(bobPin), entry("0000f0f0"))),
          im::ActionId::Remove);
    EXPECT_TRUE(logged("Could not apply ContactListUpdate Remove: "));
    EXPECT_EQ("2\n", tool("select count(*) from Contacts"));
    EXPECT_EQ(11u, m_profile->contactListVersion);
    EXPECT_TRUE(m_ui_sent.empty());

    delta(12, categories(1, "", im::CategoryType::Default, entries(entry(bobPin), entry("not a pin"))),
          im::ActionId::Remove);
    EXPECT_EQ(12u, m_profile->contactListVersion);
    EXPECT_EQ("0000c0c0\n", tool("select P.Pin from Contacts C join UserPins P on P.UserId = C.UserId"));
    EXPECT_FALSE(uiWith("\"listRemove\":{\"type\":\"contact\"").empty());
    EXPECT_TRUE(logged("Applied the ContactListUpdate Remove"));
}

TEST_F(ServerLinkContactListTest, refusedEntriesQueueOneRemoveOnceEach) {
    delta(11, categories(3, "Team", im::CategoryType::Personal,
                         entries(entry("xyz,0000abcd", 5000), entry(std::string(localPin), 5001),
                                 entry("0000eeee", ownRegistrationId))));
    EXPECT_EQ(11u, m_profile->contactListVersion);
    EXPECT_EQ("0\n", tool("select count(*) from Contacts"));
    EXPECT_EQ("4|xyz,0000abcd|5000|3\n4|0a0b0c0d|5001|3\n4|0000eeee|777|3\n",
              tool("select Type, ServerPin, RegistrationId, CategoryId from ContactListRequests order by Id"));
    EXPECT_TRUE(logged("Ignoring invalid Contact in ContactListUpdate, and scheduling a remove request: "));
    EXPECT_TRUE(
        logged("Ignoring Contact in ContactListUpdate that matches the profile's registrationId or pin, and "
               "scheduling a remove request:\n"));
}

TEST_F(ServerLinkContactListFreshTest, entriesWithoutRegistrationIdOnADeviceWithoutOne) {
    // Two absent registration ids are not a match: these are not the user's own.
    delta(1, categories(1, "Contacts", im::CategoryType::Default,
                        entries(entry("1234abc"), entry(",,0000c0c0,,0000c0c1"))));
    EXPECT_EQ(1u, m_profile->contactListVersion);
    EXPECT_EQ("0000c0c0|NULL\n01234abc|1234abc\n",
              tool("select P.Pin, coalesce(C.ServerPin, \"NULL\") from Contacts C join UserPins P on "
                   "P.UserId = C.UserId order by 1"));
    EXPECT_EQ("", queue());
    // Recorded before setup is complete, new contacts are no recent updates.
    EXPECT_EQ("0\n", tool("select count(*) from RecentUpdates"));
}

TEST_F(ServerLinkContactListTest, aListWithoutTheDefaultCategoryReAddsIt) {
    ASSERT_TRUE(Row::addRestore(database()));
    std::uint32_t const id = sendHead();
    part(id, im::ContactListUpdateRequestType::GetContactList, 30, 0, 0,
         categories(6, "Work", im::CategoryType::Work, entries(entry(bobPin, 4242))));
    EXPECT_TRUE(logged("Update from server removed default category. Re-adding"));
    EXPECT_EQ("1|Contacts|1\n6|Work|0\n", tool("select CategoryId, Name, IsDefault from Categories order by 1"));
    // The re-added category goes to the server at once.
    EXPECT_EQ("0|-\n", queue());
    EXPECT_EQ(1, lastDelta()->categories()[0]->id());
    EXPECT_FALSE(uiWith("\"defaultCategory\"").empty());
}

}  // namespace
}  // namespace pav::test
