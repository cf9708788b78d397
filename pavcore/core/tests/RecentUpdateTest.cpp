#include "pavcore/core/tests/StoreFixture.h"

#include "pavcore/core/data/RecentUpdate.h"
#include "pavcore/core/data/StatusMessageId.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/bind.h"
#include "runtime/json/Object.h"

namespace pav::test {
namespace {

using data::RecentUpdate;
using Type = RecentUpdate::Type;

class RecentUpdateTest : public StoreFixture {};

TEST_F(RecentUpdateTest, FeedKeepsTheNewestHundred) {
    long long const contact = addContact(addUser("1001"));
    for (int i = 0; i < 100; ++i)
        RecentUpdate::create(database(), contact, Type::DisplayName, std::string("a"), std::string("b"), boost::none,
                             i);
    EXPECT_EQ(100, count("RecentUpdates"));
    EXPECT_EQ(100, RecentUpdate::newUpdateCount(database()));
    long long const oldest = number("select min(RecentUpdateId) from RecentUpdates");
    RecentUpdate newest =
        RecentUpdate::create(database(), contact, Type::Avatar, boost::none, boost::none, boost::none, 100);
    EXPECT_EQ(100, count("RecentUpdates"));
    EXPECT_EQ(0, count("RecentUpdates", "RecentUpdateId = " + std::to_string(oldest)));
    EXPECT_EQ(1, count("RecentUpdates", "RecentUpdateId = " + std::to_string(newest.id)));
    EXPECT_EQ(100, RecentUpdate::newUpdateCount(database()));
}

TEST_F(RecentUpdateTest, MarkReadAndRemove) {
    long long const contact = addContact(addUser("1001"));
    RecentUpdate a =
        RecentUpdate::create(database(), contact, Type::NewContact, boost::none, boost::none, boost::none, 1);
    RecentUpdate b =
        RecentUpdate::create(database(), contact, Type::NewContact, boost::none, boost::none, boost::none, 2);
    RecentUpdate c =
        RecentUpdate::create(database(), contact, Type::NewContact, boost::none, boost::none, boost::none, 3);
    std::vector<std::int64_t> ids{99};
    ASSERT_TRUE(RecentUpdate::markRead(database(), a.id - 1, ids));
    EXPECT_TRUE(ids.empty());
    ASSERT_TRUE(RecentUpdate::markRead(database(), b.id, ids));
    EXPECT_EQ((std::vector<std::int64_t>{a.id, b.id}), ids);
    ASSERT_TRUE(RecentUpdate::markRead(database(), c.id, ids));
    EXPECT_EQ(std::vector<std::int64_t>{c.id}, ids);
    EXPECT_EQ(0, RecentUpdate::newUpdateCount(database()));
    ASSERT_TRUE(RecentUpdate::removeUpTo(database(), 0));
    EXPECT_EQ(3, count("RecentUpdates"));
    ASSERT_TRUE(RecentUpdate::removeUpTo(database(), b.id));
    EXPECT_EQ(1, count("RecentUpdates"));
}

TEST_F(RecentUpdateTest, LoadAllByContactAndJson) {
    long long const first = addContact(addUser("1001"));
    long long const secondUser = addUser("1002");
    long long const second = addContact(secondUser);
    insertRow("Apps", "Pcid, Name", "77, 'app'");
    RecentUpdate::create(database(), first, Type::NewContact, boost::none, boost::none, boost::none, 1);
    RecentUpdate mine = RecentUpdate::create(database(), second, Type::PersonalMessage, std::string("old"),
                                             std::string("new"), 77, 1700000000);
    RecentUpdate local =
        RecentUpdate::create(database(), boost::none, Type::Avatar, boost::none, boost::none, boost::none, 5);
    EXPECT_EQ("pavpim://user/id/0", local.userUri.text());
    EXPECT_THROW(RecentUpdate::create(database(), first, Type::Avatar, boost::none, boost::none, 78, 1),
                 data::not_found);

    RecentUpdate::List list;
    ASSERT_TRUE(RecentUpdate::loadAll(database(), list, second));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ("{\"id\":\"" + std::to_string(mine.id) + "\",\"userUri\":\"pavpim://user/id/" +
                  std::to_string(secondUser) +
                  "\",\"type\":\"PersonalMessage\",\"read\":false,\"timestamp\":\"1700000000\",\"oldData\":\"old\","
                  "\"newData\":\"new\",\"tpaUri\":\"" +
                  data::Uri(data::Uri::Type::Application, 77LL).text() + "\"}",
              json(*list[0]));
    ASSERT_TRUE(RecentUpdate::loadAll(database(), list));
    EXPECT_EQ(3u, list.size());
    EXPECT_EQ("pav::data::RecentUpdate[id=" + std::to_string(mine.id) + ", contactId=" + std::to_string(second) +
                  ", userUri=pavpim://user/id/" + std::to_string(secondUser) +
                  ", type=PersonalMessage, pcid=77, read=false]",
              orv::db::print(*list[1]));
}

TEST(StatusMessageIdTest, Json) {
    std::string out;
    {
        orv::json::Object element(out);
        data::StatusMessageId::writeJson(12, element);
    }
    EXPECT_EQ("{\"name\":\"statusMessageId\",\"value\":{\"id\":12}}", out);
}

}  // namespace
}  // namespace pav::test
