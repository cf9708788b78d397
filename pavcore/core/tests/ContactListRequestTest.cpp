#include "pavcore/core/data/ContactListRequest.h"
#include "pavcore/core/tests/StoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"

#include <boost/optional/optional_io.hpp>

#include <functional>
#include <sstream>

namespace pav::test {
namespace {

using data::ContactListRequest;
using Type = ContactListRequest::Type;

class ContactListRequestTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        m_user = addUser("300", {"00000031", "00000030"});
        m_contact = addContact(m_user);
        exec("update Contacts set ServerPin = 'SP' where ContactId = " + std::to_string(m_contact));
    }

    // Runs the operation inside a transaction of the test's own, like the record classes do.
    void inTransaction(std::function<void()> const& operation) {
        orv::db::Transaction transaction(database().m_database);
        operation();
        transaction.commit();
    }

    // "Id:Type:ContactId:RequestId" of every queued row, in queue order.
    std::string queue() {
        orv::db::Statement select(database().m_database,
                                  "select Id, Type, ContactId, RequestId from ContactListRequests order by Id");
        orv::db::Executor executor(select);
        std::string out;
        while (executor.nextRow()) {
            long long const id = executor.getInt64();
            long long const type = executor.getInt64();
            auto contact = executor.getOptionalInt64();
            auto request = executor.getOptionalInt();
            out += std::to_string(id) + ":" + std::to_string(type) + ":" + (contact ? "c" : "-") + ":" +
                   (request ? std::to_string(*request) : "-") + " ";
        }
        return out;
    }

    long long m_user = 0;
    long long m_contact = 0;
};

TEST_F(ContactListRequestTest, contactRequestsNeedATransaction) {
    struct Case {
        std::function<void(db::MasterDb&, long long)> add;
        char const* name;
    } const cases[] = {
        {[](db::MasterDb& d, long long c) { ContactListRequest::addAdd(d, c); }, "addAdd"},
        {[](db::MasterDb& d, long long c) { ContactListRequest::addUpdate(d, c, boost::none); }, "addUpdate"},
        {[](db::MasterDb& d, long long c) { ContactListRequest::addMove(d, c); }, "addMove"},
        {[](db::MasterDb& d, long long c) { ContactListRequest::addRemove(d, c); }, "addRemove"},
    };
    for (auto const& c : cases) {
        try {
            c.add(database(), m_contact);
            ADD_FAILURE() << c.name;
        } catch (orv::db::db_error const& e) {
            EXPECT_EQ(std::string(e.what()), std::string("orv::db::db_error: ContactListRequest::") + c.name +
                                                 " must be called within a transaction");
        }
    }
    EXPECT_TRUE(ContactListRequest::isEmpty(database()));
}

TEST_F(ContactListRequestTest, aRequestCopiesTheContactAsItIsNow) {
    inTransaction([&] { ContactListRequest::addMove(database(), m_contact); });
    auto head = ContactListRequest::loadFirstUnsent(database());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->type, Type::Move);
    EXPECT_EQ(head->contactId.value_or(-1), m_contact);
    EXPECT_EQ(head->pin, orv::pin::Pin("00000030"));
    EXPECT_EQ(head->serverPin, std::string("SP"));
    EXPECT_EQ(head->registrationId.value_or(-1), 300);
    EXPECT_EQ(head->categoryId.value_or(-1), 1);
    std::ostringstream printed;
    printed << *head;
    EXPECT_EQ(printed.str(), "pav::data::ContactListRequest[type=Move]");

    try {
        inTransaction([&] { ContactListRequest::addAdd(database(), 999); });
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(e.what(), "orv::db::db_error: Error inserting into ContactListRequests; reason: rows affected=0");
    }
}

TEST_F(ContactListRequestTest, removeAfterAnUnsentAddIsDropped) {
    inTransaction([&] {
        ContactListRequest::addAdd(database(), m_contact);
        ContactListRequest::addRemove(database(), m_contact);
        exec("delete from Contacts where ContactId = " + std::to_string(m_contact));
    });
    EXPECT_TRUE(ContactListRequest::isEmpty(database()));
}

TEST_F(ContactListRequestTest, removeAfterAnAddInFlightFollowsIt) {
    inTransaction([&] { ContactListRequest::addAdd(database(), m_contact); });
    auto add = ContactListRequest::loadFirstUnsent(database());
    ASSERT_TRUE(add);
    ASSERT_TRUE(ContactListRequest::setRequestId(database(), add->id, 17));
    inTransaction([&] {
        ContactListRequest::addRemove(database(), m_contact);
        exec("delete from Contacts where ContactId = " + std::to_string(m_contact));
    });
    // The Add survives its contact and stays in flight; the Remove waits behind it.
    EXPECT_FALSE(ContactListRequest::loadFirstUnsent(database()));
    auto head = ContactListRequest::loadFirst(database());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->type, Type::Add);
    EXPECT_TRUE(ContactListRequest::removeByRequestId(database(), 17));
    auto remove = ContactListRequest::loadFirstUnsent(database());
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->type, Type::Remove);
    EXPECT_FALSE(remove->contactId);
    EXPECT_EQ(remove->pin, orv::pin::Pin("00000030"));
    EXPECT_EQ(remove->registrationId.value_or(-1), 300);
}

TEST_F(ContactListRequestTest, updatesMergeAndKeepTheOldestRegistrationId) {
    inTransaction([&] {
        ContactListRequest::addUpdate(database(), m_contact, boost::none);
        ContactListRequest::addUpdate(database(), m_contact, 10);
        ContactListRequest::addUpdate(database(), m_contact, 11);
        ContactListRequest::addUpdate(database(), m_contact, boost::none);
    });
    EXPECT_EQ(count("ContactListRequests"), 1);
    EXPECT_EQ(ContactListRequest::loadFirstUnsent(database())->oldRegistrationId.value_or(-1), 10);
    inTransaction([&] {
        ContactListRequest::addMove(database(), m_contact);
        ContactListRequest::addMove(database(), m_contact);
    });
    EXPECT_EQ(count("ContactListRequests", "Type = 2"), 2);
}

TEST_F(ContactListRequestTest, categoryRequests) {
    ContactListRequest::addForCategory(database(), 5, Type::Add);
    ContactListRequest::addForCategory(database(), 5, Type::Update);
    ContactListRequest::addForCategory(database(), 5, Type::Update);
    EXPECT_EQ(count("ContactListRequests", "CategoryId = 5"), 2);
    // The server never learned of the category.
    ContactListRequest::addForCategory(database(), 5, Type::Remove);
    EXPECT_TRUE(ContactListRequest::isEmpty(database()));

    ContactListRequest::addForCategory(database(), 6, Type::Add);
    ASSERT_TRUE(ContactListRequest::setRequestId(database(), ContactListRequest::loadFirstUnsent(database())->id, 3));
    ContactListRequest::addForCategory(database(), 6, Type::Remove);
    EXPECT_EQ(count("ContactListRequests", "CategoryId = 6 and Type = 3"), 1);
    ContactListRequest::addForCategory(database(), 6, Type::Move);
    EXPECT_EQ(count("ContactListRequests"), 2);

    // A contact's own Update in the category is not the category's.
    inTransaction([&] { ContactListRequest::addUpdate(database(), m_contact, boost::none); });
    ContactListRequest::addForCategory(database(), 1, Type::Update);
    EXPECT_EQ(count("ContactListRequests", "Type = 1 and ContactId = " + std::to_string(m_contact)), 1);
}

TEST_F(ContactListRequestTest, specialRequestsGoToTheFront) {
    ASSERT_TRUE(ContactListRequest::addVersion(database()));
    EXPECT_EQ(queue(), "1:6:-:- ");
    exec("delete from ContactListRequests");
    exec("insert into ContactListRequests (Id, Type, CategoryId) values (1, 0, 7)");
    exec("insert into ContactListRequests (Id, Type, CategoryId) values (2, 0, 8)");
    ASSERT_TRUE(ContactListRequest::setRequestId(database(), 1, 44));
    EXPECT_FALSE(ContactListRequest::loadFirstUnsent(database()));

    ASSERT_TRUE(ContactListRequest::addRestore(database()));
    EXPECT_EQ(queue(), "0:5:-:- 1:0:-:- 2:0:-:- ");
    ASSERT_TRUE(ContactListRequest::addTransactionLog(database(), 12));
    EXPECT_EQ(queue(), "0:7:-:- 1:0:-:- 2:0:-:- ");
    auto head = ContactListRequest::loadFirstUnsent(database());
    ASSERT_TRUE(head);
    EXPECT_EQ(head->type, Type::TransactionLog);
    EXPECT_EQ(head->version.value_or(-1), 12);
}

TEST_F(ContactListRequestTest, bookkeeping) {
    inTransaction([&] { ContactListRequest::addAdd(database(), m_contact); });
    ContactListRequest::addRemoveOnce(database(), "SP2", boost::none, 1);
    long long const first = ContactListRequest::loadFirstUnsent(database())->id;
    EXPECT_TRUE(ContactListRequest::setRequestId(database(), first, 5));
    EXPECT_FALSE(ContactListRequest::setRequestId(database(), 999, 6));
    EXPECT_TRUE(ContactListRequest::clearRequestId(database(), 5));
    EXPECT_TRUE(ContactListRequest::loadFirstUnsent(database()));
    EXPECT_FALSE(ContactListRequest::removeByRequestId(database(), 5));
    ContactListRequest::setInviteMethod(database(), m_contact, orv::orv_im::InviteMethod::Email);
    EXPECT_EQ(count("ContactListRequests", "InviteMethod = 3"), 1);
    EXPECT_TRUE(ContactListRequest::removeForContact(database(), m_contact, orv::pin::Pin("00000030")));
    EXPECT_EQ(count("ContactListRequests"), 1);
    EXPECT_TRUE(ContactListRequest::removeAll(database()));
    EXPECT_TRUE(ContactListRequest::isEmpty(database()));
}

TEST_F(ContactListRequestTest, inviteMethodIsStoredAsItsNumberAndReadBackAsTheProtocolsEnum) {
    inTransaction([&] { ContactListRequest::addAdd(database(), m_contact); });
    ASSERT_TRUE(ContactListRequest::loadFirstUnsent(database()));
    EXPECT_FALSE(ContactListRequest::loadFirstUnsent(database())->inviteMethod);
    zel::slog::SlogCapture log;
    orv::log::detail::setThreshold(7);
    ContactListRequest::setInviteMethod(database(), m_contact, orv::orv_im::InviteMethod::Nfc);
    EXPECT_TRUE(log.contains("Binding parameter @inviteMethod (index=1) with Nfc value 4"));
    EXPECT_EQ(count("ContactListRequests", "InviteMethod = 4"), 1);
    EXPECT_EQ(ContactListRequest::loadFirstUnsent(database())->inviteMethod.value_or(orv::orv_im::InviteMethod::Pin),
              orv::orv_im::InviteMethod::Nfc);
}

// Records what the server link would send and answers with increasing request ids.
class RecordingSender : public ContactListRequest::Sender {
public:
    boost::optional<std::int32_t> send(ContactListRequest const& request) override {
        std::ostringstream out;
        out << request;
        sent.push_back(out.str());
        return ++m_nextId;
    }
    std::vector<std::string> sent;

private:
    std::int32_t m_nextId = 100;
};

TEST_F(ContactListRequestTest, oneRequestIsWithTheServerAtATime) {
    inTransaction([&] {
        ContactListRequest::addAdd(database(), m_contact);
        ContactListRequest::addMove(database(), m_contact);
    });
    RecordingSender sender;
    EXPECT_TRUE(ContactListRequest::sendNext(database(), sender));
    EXPECT_FALSE(ContactListRequest::sendNext(database(), sender));
    EXPECT_EQ(sender.sent, std::vector<std::string>{"pav::data::ContactListRequest[type=Add]"});
    // The server refused: the head goes out again.
    EXPECT_TRUE(ContactListRequest::clearRequestId(database(), 101));
    EXPECT_TRUE(ContactListRequest::sendNext(database(), sender));
    EXPECT_TRUE(ContactListRequest::removeByRequestId(database(), 102));
    EXPECT_TRUE(ContactListRequest::sendNext(database(), sender));
    EXPECT_TRUE(ContactListRequest::removeByRequestId(database(), 103));
    EXPECT_FALSE(ContactListRequest::sendNext(database(), sender));
    EXPECT_EQ(sender.sent.back(), "pav::data::ContactListRequest[type=Move]");
    EXPECT_EQ(sender.sent.size(), 3u);
}

TEST_F(ContactListRequestTest, failuresAreLoggedAndReported) {
    zel::slog::SlogCapture capture;
    exec("drop table ContactListRequests");
    EXPECT_FALSE(ContactListRequest::isEmpty(database()));
    EXPECT_FALSE(ContactListRequest::addRestore(database()));
    EXPECT_TRUE(capture.contains("pav::data::ContactListRequest: Error checking for ContactListRequests: "));
    EXPECT_TRUE(capture.contains("pav::data::ContactListRequest: Error inserting ContactListRequest Restore: "));
}

TEST_F(ContactListRequestTest, typeNames) {
    std::ostringstream out;
    for (int value = 0; value <= 8; ++value) out << static_cast<Type::type>(value) << " ";
    EXPECT_EQ(out.str(), "Add Update Move Remove RemoveOnce Restore Version TransactionLog *unknown* [code=8] ");
}

}  // namespace
}  // namespace pav::test
