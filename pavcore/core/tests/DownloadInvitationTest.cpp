// Download invitations: creation with the new-invite counter, the received list, UI changes and
// the three removals.
#include "pavcore/core/data/DownloadInvitation.h"

#include "pavcore/core/tests/AppStoreFixture.h"
#include "platform/slog/SlogCapture.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/exceptions.h"

#include <gtest/gtest.h>

namespace pav::test {
namespace {

using data::DownloadInvitation;
using orv::json::parser::Object;

class DownloadInvitationTest : public AppStoreFixture {
protected:
    void SetUp() override {
        AppStoreFixture::SetUp();
        userId = addContactUser(5, &contactId);
        addApp(30);
    }
    long long newInvites() { return number("select NewInviteCount from ProfileEventFlags"); }

    long long userId = 0;
    long long contactId = 0;
};

TEST_F(DownloadInvitationTest, ReceivedStartsUnreadAndCountsSentStartsRead) {
    DownloadInvitation const received = DownloadInvitation::create(database(), contactId, 30, true);
    EXPECT_FALSE(received.read);
    EXPECT_EQ(1, newInvites());
    DownloadInvitation const sent = DownloadInvitation::create(database(), contactId, 30, false);
    EXPECT_TRUE(sent.read);
    EXPECT_EQ(1, newInvites());
    EXPECT_EQ(static_cast<std::uint64_t>(now), received.timestamp);
    EXPECT_EQ(
        "{\"status\":\"Pending\",\"timestamp\":\"1700000000\",\"tpaUri\":\"pavpim://app/pcid/30\","
        "\"id\":\"pavpim://platform/download/" +
            std::to_string(received.id) + "\",\"userUri\":\"pavpim://user/id/" + std::to_string(userId) +
            "\",\"read\":false}",
        json(received));
    EXPECT_EQ("pav::data::DownloadInvitation[id=" + std::to_string(sent.id) + ", userId=pavpim://user/id/" +
                  std::to_string(userId) + ", pcid=30, incoming=false]",
              orv::db::print(sent));
    DownloadInvitation::List list;
    ASSERT_TRUE(DownloadInvitation::loadAll(database(), list));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(received.id, list[0]->id);
    EXPECT_THROW(DownloadInvitation::create(database(), contactId, 30, true), orv::db::db_error);
}

TEST_F(DownloadInvitationTest, UnknownApplicationOrContactStoresNothing) {
    try {
        DownloadInvitation::create(database(), contactId, 31, true);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Error inserting DownloadInvitation for unknown pcid=31", e.what());
    }
    try {
        DownloadInvitation::create(database(), 999, 30, true);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Error loading User for contactId=999", e.what());
    }
    EXPECT_EQ(0, count("DownloadInvitations"));
    EXPECT_EQ(0, newInvites());
}

TEST_F(DownloadInvitationTest, ElementsAndListChanges) {
    DownloadInvitation const stored = DownloadInvitation::create(database(), contactId, 30, true);
    std::string const element = "{\"id\":\"" + stored.uri.text() + "\",\"read\":true}";
    EXPECT_EQ(stored.id, DownloadInvitation::fromElement(database(), Object(element)).id);
    try {
        DownloadInvitation::fromElement(database(), Object("{\"id\":\"pavpim://user/id/1\"}"));
        FAIL();
    } catch (orv::json::parser::exception const& e) {
        EXPECT_STREQ(
            "Error retrieving DownloadInvitation: pav::data::invalid_uri: 'pavpim://user/id/1': incorrect "
            "type, expected=DownloadInvitation, received=User",
            e.what());
    }
    EXPECT_THROW(DownloadInvitation::load(database(), 999), orv::db::db_error);
    EXPECT_TRUE(DownloadInvitation::applyListChange(database(), Object(element)));
    EXPECT_EQ(0, newInvites());
    EXPECT_TRUE(DownloadInvitation::load(database(), stored.id).read);
    zel::slog::SlogCapture log;
    EXPECT_FALSE(DownloadInvitation::applyListChange(database(), Object("{\"id\":\"pavpim://platform/download/999\","
                                                                        "\"read\":true}")));
    EXPECT_FALSE(DownloadInvitation::applyListChange(database(), Object("{\"id\":\"x\",\"read\":true}")));
    EXPECT_TRUE(log.contains("pav::data::DownloadInvitation: Error updating invitation: pav::data::invalid_uri"));
    EXPECT_THROW(DownloadInvitation::applyListChange(database(), Object("{\"id\":\"" + stored.uri.text() + "\"}")),
                 orv::json::parser::no_such_key);
}

TEST_F(DownloadInvitationTest, RemovalsByIdApplicationAndContact) {
    long long otherContact = 0;
    addContactUser(6, &otherContact);
    addApp(31);
    DownloadInvitation const a = DownloadInvitation::create(database(), contactId, 30, true);
    DownloadInvitation const b = DownloadInvitation::create(database(), otherContact, 30, true);
    DownloadInvitation::create(database(), contactId, 30, false);
    DownloadInvitation::create(database(), contactId, 31, false);
    DownloadInvitation::create(database(), otherContact, 31, false);
    std::vector<data::RemovedUri> removed;
    ASSERT_TRUE(DownloadInvitation::remove(database(), 31, removed));
    EXPECT_TRUE(removed.empty());
    ASSERT_TRUE(DownloadInvitation::remove(database(), 30, removed));
    ASSERT_EQ(2u, removed.size());
    EXPECT_EQ("id", removed[0].key);
    EXPECT_EQ(a.uri, removed[0].uri);
    EXPECT_EQ(b.uri, removed[1].uri);
    EXPECT_EQ(0, newInvites());
    std::vector<std::int64_t> pcids{7};
    ASSERT_TRUE(DownloadInvitation::remove(database(), contactId, pcids));
    EXPECT_EQ((std::vector<std::int64_t>{30, 31}), pcids);
    EXPECT_EQ(1, count("DownloadInvitations"));
    EXPECT_TRUE(DownloadInvitation::remove(
        database(), static_cast<std::int64_t>(number("select DownloadInvitationId from DownloadInvitations"))));
    EXPECT_EQ(0, count("DownloadInvitations"));
}

TEST_F(DownloadInvitationTest, DeletingTheContactTakesItsInvitations) {
    DownloadInvitation::create(database(), contactId, 30, true);
    exec("delete from Contacts where ContactId = " + std::to_string(contactId));
    EXPECT_EQ(0, count("DownloadInvitations"));
    EXPECT_EQ(0, newInvites());
}

}  // namespace
}  // namespace pav::test
