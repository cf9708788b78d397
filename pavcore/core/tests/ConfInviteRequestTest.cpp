#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/ConfInviteRequest.h"
#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/exceptions.h"

namespace pav::test {
namespace {

using data::ConfInviteRequest;
using data::Conversation;

class ConfInviteRequestTest : public ChatFixture {
protected:
    void SetUp() override {
        ChatFixture::SetUp();
        alice = contact(1);
        conference.reset(new Conversation(Conversation::constructInboundConference(database(), *alice, "CONF")));
        her = participant(*conference, *alice);
    }
    ConfInviteRequest request(data::User const& invitee) {
        return ConfInviteRequest::create(database(), *her, std::make_unique<data::User>(database(), invitee.id()));
    }
    std::unique_ptr<data::User> alice;
    std::unique_ptr<Conversation> conference;
    std::unique_ptr<data::Participant> her;
};

TEST_F(ConfInviteRequestTest, DeniedRequestJson) {
    auto carol = stranger(1);
    ConfInviteRequest created = request(*carol);
    ConfInviteRequest denied = ConfInviteRequest::setState(database(), created.id, false);
    EXPECT_EQ(2, number("select State from ConfInviteRequests"));
    exec("update ConfInviteRequests set Timestamp = 1700000000");
    ConfInviteRequest loaded = ConfInviteRequest::loadById(database(), created.id);
    EXPECT_EQ("{\"id\":\"" + std::to_string(created.id) + "\",\"conferenceUri\":\"" + conference->uri->text() +
                  "\",\"invitor\":\"" + alice->uri().text() + "\",\"invitee\":\"" + carol->uri().text() +
                  "\",\"status\":\"Denied\",\"timestamp\":\"1700000000\"}",
              json(loaded));
    EXPECT_THROW(ConfInviteRequest::setState(database(), 999, true), data::not_found);
}

TEST_F(ConfInviteRequestTest, RemoveTakesAnUnreferencedInviteeAlong) {
    boost::optional<data::RemovedUri> removed;
    EXPECT_TRUE(ConfInviteRequest::remove(database(), 999, removed));
    EXPECT_FALSE(removed);
    auto carol = stranger(1);
    ConfInviteRequest created = request(*carol);
    EXPECT_TRUE(ConfInviteRequest::remove(database(), created.id, removed));
    ASSERT_TRUE(removed);
    EXPECT_EQ(carol->uri(), removed->uri);
    EXPECT_EQ(0, count("Users", "UserId = " + std::to_string(carol->id())));
}

TEST_F(ConfInviteRequestTest, RemoveAllForConversation) {
    std::vector<std::int64_t> ids;
    std::vector<data::RemovedUri> users;
    auto bob = contact(2);
    Conversation other = Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact);
    ASSERT_TRUE(ConfInviteRequest::removeAllForConversation(database(), other.id, ids, users));
    EXPECT_TRUE(ids.empty());
    auto carol = stranger(1);
    ConfInviteRequest first = request(*carol);
    ConfInviteRequest second = request(*bob);
    ConfInviteRequest::List all;
    ASSERT_TRUE(ConfInviteRequest::loadAll(database(), all));
    ASSERT_EQ(2u, all.size());
    EXPECT_LT(all[0]->id, all[1]->id);
    ASSERT_TRUE(ConfInviteRequest::removeAllForConversation(database(), conference->id, ids, users));
    EXPECT_EQ((std::vector<std::int64_t>{first.id, second.id}), ids);
    ASSERT_EQ(1u, users.size());  // bob is a contact and stays
    EXPECT_EQ(carol->uri(), users[0].uri);
    EXPECT_EQ(0, count("ConfInviteRequests"));
}

}  // namespace
}  // namespace pav::test
