#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/exceptions.h"

namespace pav::test {
namespace {

using data::Conversation;
using data::Participant;

class ParticipantTest : public ChatFixture {
protected:
    void SetUp() override {
        m_config.maxParticipants = 4;
        ChatFixture::SetUp();
    }
};

TEST_F(ParticipantTest, AddingAnInactiveUserReactivatesTheSameRow) {
    auto alice = contact(1);
    Conversation chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    Participant first = Participant::addOrUpdate(database(), chat, *alice, false);
    EXPECT_FALSE(first.isActive);
    EXPECT_TRUE(first.wasActive);

    Participant again = Participant::addOrUpdate(database(), chat, *alice, true);
    EXPECT_EQ(first.id, again.id);
    EXPECT_FALSE(again.wasActive);
    EXPECT_TRUE(again.isActive);
    EXPECT_FALSE(again.isNew);
    EXPECT_EQ(1, count("Participants", "UserId = " + std::to_string(alice->id()) + " and IsActive = 1"));

    Participant unchanged = Participant::addOrUpdate(database(), chat, *alice, true);
    EXPECT_TRUE(unchanged.wasActive);
    EXPECT_EQ(2, count("Participants"));
}

TEST_F(ParticipantTest, LimitCountsInactiveRowsButReactivationStillWorks) {
    Conversation conference =
        Conversation::createConference(database(), data::Uri(data::Uri::Type::Conversation, "confabcd"));
    auto a = contact(1), b = contact(2), c = contact(3), d = contact(4);
    Participant::addOrUpdate(database(), conference, *a, true);
    Participant::addOrUpdate(database(), conference, *b, true);
    Participant inactive = Participant::addOrUpdate(database(), conference, *c, true);
    inactive.deactivate();
    EXPECT_EQ(0, number("select IsActive from Participants where ParticipantId = " + std::to_string(inactive.id)));
    try {
        Participant::addOrUpdate(database(), conference, *d, true);
        FAIL() << "added beyond the limit";
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: Max participants limit reached", e.what());
    }
    EXPECT_TRUE(Participant::addOrUpdate(database(), conference, *c, true).isActive);
}

TEST_F(ParticipantTest, LoadAllLeavesOutTheLocalUserAndTheOmittedPin) {
    Conversation conference =
        Conversation::createConference(database(), data::Uri(data::Uri::Type::Conversation, "confabcd"));
    auto a = contact(1), b = contact(2);
    Participant::addOrUpdate(database(), conference, *a, true);
    Participant::addOrUpdate(database(), conference, *b, true);

    std::vector<std::unique_ptr<Participant>> all;
    ASSERT_TRUE(Participant::loadAll(database(), conference.id, all));
    ASSERT_EQ(2u, all.size());
    EXPECT_EQ(a->id(), all[0]->user->id());

    ASSERT_TRUE(Participant::loadAll(database(), conference.id, all, orv::pin::Pin(pinOf(1))));
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ(b->id(), all[0]->user->id());

    // A PIN nobody holds leaves everyone out.
    ASSERT_TRUE(Participant::loadAll(database(), conference.id, all, orv::pin::Pin("7fffffff")));
    EXPECT_TRUE(all.empty());
}

TEST_F(ParticipantTest, InitialParticipants) {
    auto alice = contact(1), bob = contact(2);
    Conversation conference =
        Conversation::createConference(database(), data::Uri(data::Uri::Type::Conversation, "confabcd"));
    Participant::addOrUpdate(database(), conference, *alice, true);
    std::vector<std::unique_ptr<Participant>> initial;
    ASSERT_TRUE(Participant::loadAllInitial(database(), conference.id, initial));
    EXPECT_TRUE(initial.empty());

    Conversation chat = Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact);
    ASSERT_TRUE(Participant::loadAllInitial(database(), chat.id, initial));
    ASSERT_EQ(1u, initial.size());
    EXPECT_EQ(bob->id(), initial[0]->user->id());
    EXPECT_EQ(0, count("Participants", "UserId = 0 and IsInitial = 1"));
}

TEST_F(ParticipantTest, FromUserUriRequiresAContactAndANewRow) {
    auto alice = contact(1);
    auto carol = stranger(1);
    Conversation conference =
        Conversation::createConference(database(), data::Uri(data::Uri::Type::Conversation, "confabcd"));
    Participant added = Participant::fromUserUri(database(), conference, alice->uri());
    EXPECT_TRUE(added.isActive);
    EXPECT_THROW(Participant::fromUserUri(database(), conference, alice->uri()), orv::db::db_error);
    try {
        Participant::fromUserUri(database(), conference, carol->uri());
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_EQ("orv::db::db_error: User URI=" + carol->uri().text() + " not a contact", e.what());
    }
    EXPECT_THROW(Participant::fromUserUri(database(), conference, conference.uri.get()), orv::db::db_error);
}

TEST_F(ParticipantTest, LookupFailures) {
    auto alice = contact(1);
    Conversation conference =
        Conversation::createConference(database(), data::Uri(data::Uri::Type::Conversation, "confabcd"));
    try {
        Participant::lookupByUser(database(), conference, *alice);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_EQ(
            "pav::data::not_found: No participant found for user in conversation id=" + std::to_string(conference.id),
            std::string(e.what()));
    }
    try {
        Participant::lookupById(database(), 999);
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ("orv::db::db_error: No participant found for id=999", e.what());
    }
}

}  // namespace
}  // namespace pav::test
