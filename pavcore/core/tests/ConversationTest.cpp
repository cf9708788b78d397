#include "pavcore/core/tests/ChatFixture.h"

#include "pavcore/core/data/RemovedUri.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/db/bind.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::test {
namespace {

using data::Conversation;
using data::Participant;
using data::TextMessage;
using data::Uri;

Uri conversationUri(std::string const& value) { return Uri(Uri::Type::Conversation, value); }

bool isLowerId(std::string const& id) {
    if (id.size() != 8) return false;
    for (char c : id)
        if (c < 'a' || c > 'z') return false;
    return true;
}
bool isUpperId(std::string const& id) {
    if (id.size() != 8) return false;
    for (char c : id)
        if (c < 'A' || c > 'Z') return false;
    return true;
}

class ConversationTest : public ChatFixture {
protected:
    void SetUp() override {
        m_config.maxConversations = 3;
        ChatFixture::SetUp();
    }
    template <typename Lookup>
    void expectNotFound(Lookup lookup) {
        EXPECT_THROW(lookup(), data::not_found);
    }
    std::string changeJson(Conversation const& conversation) {
        std::string out;
        {
            orv::json::Object element(out);
            conversation.writeChangeJson(element);
        }
        return out;
    }
};

TEST_F(ConversationTest, InboundFromAContactCreatesAPrivateChat) {
    auto alice = contact(1);
    std::unique_ptr<Participant> sender;
    Conversation chat = Conversation::constructInbound(database(), *alice, boost::none, std::string("Hi"), &sender);
    ASSERT_TRUE(sender);
    EXPECT_TRUE(chat.isNew);
    EXPECT_TRUE(chat.isPrivate);
    EXPECT_EQ(sender->id, *chat.ownerId);
    EXPECT_EQ(sender->id, *chat.invitorId);
    EXPECT_TRUE(isLowerId(chat.uri->value()));
    EXPECT_TRUE(isUpperId(*chat.externalId));
    EXPECT_EQ("Hi", chat.subject);
    EXPECT_EQ(1, number("select IsPrivate from Conversations"));
    EXPECT_EQ(2, count("Participants", "IsActive = 1"));

    // A second message finds the same chat.
    Conversation again = Conversation::constructInbound(database(), *alice);
    EXPECT_EQ(chat.id, again.id);
    EXPECT_FALSE(again.isNew);
}

TEST_F(ConversationTest, InboundFromAStrangerIsRefused) {
    auto carol = stranger(1);
    try {
        Conversation::constructInbound(database(), *carol);
        FAIL();
    } catch (data::not_found const& e) {
        EXPECT_STREQ("pav::data::not_found: From user not a contact while trying to create a new 1:1 chat", e.what());
    }
    EXPECT_EQ(0, count("Conversations"));
    auto local = std::make_unique<data::User>(database(), 0);
    EXPECT_THROW(Conversation::constructInbound(database(), *local), data::not_found);
}

TEST_F(ConversationTest, KnowingTheExternalIdIsNotEnoughToJoin) {
    auto alice = contact(1), bob = contact(2);
    Conversation chat = Conversation::constructInbound(database(), *alice, std::string("SHAREDID"));
    EXPECT_THROW(Conversation::constructInbound(database(), *bob, std::string("SHAREDID")), data::not_found);
    EXPECT_EQ(0, count("Participants", "UserId = " + std::to_string(bob->id())));
    EXPECT_EQ(0, number("select IsConference from Conversations"));
    // A participant is found by the external id and may change the subject.
    Conversation same = Conversation::constructInbound(database(), *alice, std::string("SHAREDID"), std::string("New"));
    EXPECT_EQ(chat.id, same.id);
    EXPECT_TRUE(same.subjectChanged);
    EXPECT_EQ("New", text("select Subject from Conversations"));
}

TEST_F(ConversationTest, ConferenceMessagePromotesAOneToOneChat) {
    auto alice = contact(1), bob = contact(2);
    Conversation chat = Conversation::constructInbound(database(), *alice, std::string("CONFID"));
    Conversation conference = Conversation::constructInboundConference(database(), *bob, "CONFID", alice.get());
    EXPECT_EQ(chat.id, conference.id);
    EXPECT_TRUE(conference.isConference);
    EXPECT_TRUE(conference.conferenceChanged);
    EXPECT_EQ(1, number("select IsConference from Conversations"));
    Conversation again = Conversation::constructInboundConference(database(), *bob, "CONFID");
    EXPECT_FALSE(again.conferenceChanged);

    Conversation fresh = Conversation::constructInboundConference(database(), *bob, "OTHER", alice.get());
    EXPECT_TRUE(fresh.isNew);
    EXPECT_TRUE(fresh.isPrivate);
    std::vector<std::unique_ptr<Participant>> initial;
    ASSERT_TRUE(Participant::loadAllInitial(database(), fresh.id, initial));
    EXPECT_EQ(2u, initial.size());
}

TEST_F(ConversationTest, HiddenChatsAreFoundOnlyOneToOne) {
    auto alice = contact(1);
    Conversation chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    ASSERT_TRUE(Conversation::hide(database(), chat.id));
    expectNotFound([&] { Conversation::lookupById(database(), chat.id); });
    expectNotFound([&] { Conversation::lookupByExternalId(database(), *chat.externalId); });
    expectNotFound([&] { Conversation::lookupByUri(database(), *chat.uri); });
    expectNotFound([&] { Conversation::lookupByUri(database(), alice->uri()); });
    Conversation::List all;
    ASSERT_TRUE(Conversation::loadAll(database(), all));
    EXPECT_TRUE(all.empty());
    Conversation hidden = Conversation::lookupOneToOne(database(), *alice);
    EXPECT_EQ(chat.id, hidden.id);
    EXPECT_EQ("", hidden.uri->value());
    EXPECT_EQ("", *hidden.externalId);

    Conversation back = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    EXPECT_EQ(chat.id, back.id);
    EXPECT_TRUE(back.isNew);
    EXPECT_TRUE(back.unhidden);
    EXPECT_TRUE(isLowerId(back.uri->value()));
    EXPECT_TRUE(isUpperId(*back.externalId));
    EXPECT_EQ(chat.id, Conversation::lookupByUri(database(), alice->uri()).id);

    ASSERT_TRUE(Conversation::hide(database(), chat.id));
    Conversation::removeHidden(database());
    EXPECT_EQ(0, count("Conversations"));
    EXPECT_EQ(0, count("Participants"));
}

TEST_F(ConversationTest, OpenOneToOneByUri) {
    auto alice = contact(1), bob = contact(2);
    Conversation::createConference(database(), conversationUri("conference"));
    try {
        Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact, conversationUri("conference"));
        FAIL();
    } catch (orv::db::db_error const& e) {
        EXPECT_STREQ(
            "orv::db::db_error: Cannot load 1:1 chat by URI=pavpim://conversation/conference; URI already exists as a "
            "conference",
            e.what());
    }
    Conversation bobs =
        Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact, conversationUri("bobchat"));
    EXPECT_THROW(
        Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact, conversationUri("bobchat")),
        orv::db::db_error);
    Conversation same =
        Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact, conversationUri("bobchat"));
    EXPECT_EQ(bobs.id, same.id);
    EXPECT_FALSE(same.isNew);

    boost::optional<Uri> replaced;
    Conversation moved = Conversation::openOneToOne(database(), *bob, Conversation::ChatType::Contact,
                                                    conversationUri("newchat"), nullptr, &replaced);
    EXPECT_EQ(bobs.id, moved.id);
    ASSERT_TRUE(replaced);
    EXPECT_EQ("bobchat", replaced->value());
    EXPECT_EQ("newchat", text("select UriId from Conversations where ConversationId = " + std::to_string(bobs.id)));
}

TEST_F(ConversationTest, LimitStopsCreationAndUnhiding) {
    auto a = contact(1), b = contact(2), c = contact(3), d = contact(4);
    Conversation first = Conversation::openOneToOne(database(), *a, Conversation::ChatType::Contact);
    Conversation::openOneToOne(database(), *b, Conversation::ChatType::Contact);
    Conversation::createConference(database(), conversationUri("conference"));
    auto expectLimit = [](auto create) {
        try {
            create();
            FAIL();
        } catch (orv::db::db_error const& e) {
            EXPECT_STREQ("orv::db::db_error: Max conversations limit reached", e.what());
        }
    };
    expectLimit([&] { Conversation::openOneToOne(database(), *c, Conversation::ChatType::Contact); });
    expectLimit([&] { Conversation::constructInbound(database(), *d); });
    expectLimit([&] { Conversation::createConference(database(), conversationUri("another")); });
    expectLimit([&] { Conversation::constructInboundConference(database(), *d, "NEWCONF"); });
    EXPECT_EQ(first.id, Conversation::constructInbound(database(), *a).id);
    ASSERT_TRUE(Conversation::hide(database(), first.id));
    Conversation::openOneToOne(database(), *c, Conversation::ChatType::Contact);
    expectLimit([&] { Conversation::openOneToOne(database(), *a, Conversation::ChatType::Contact); });
    EXPECT_EQ(4, count("Conversations"));
}

TEST_F(ConversationTest, ClearAllHistoryFailsWhenOneConversationCannotBeCleared) {
    auto alice = contact(1);
    Conversation chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    auto her = participant(chat, *alice);
    say(chat, *her);
    say(chat, *her);
    exec(
        "insert into Conversations (UriId, ExternalId, IsPrivate, Subject, IsSubjectDirty, IsConference, "
        "MessageCount, MessageOrdinal, MessageTimestamp, Timestamp) values ('noextid', null, 0, '', 0, 0, 0, 0, 0, 0)");
    Conversation::List cleared;
    EXPECT_FALSE(Conversation::clearAllHistory(database(), cleared));
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(2, count("TextMessages"));
    EXPECT_EQ(2, number("select MessageCount from Conversations where ConversationId = " + std::to_string(chat.id)));
}

TEST_F(ConversationTest, RemoveReportsUsersThatWentWithIt) {
    auto alice = contact(1);
    auto carol = stranger(1);
    Conversation conference = Conversation::createConference(database(), conversationUri("conference"));
    Participant::addOrUpdate(database(), conference, *alice, true);
    Participant::addOrUpdate(database(), conference, *carol, true);
    std::vector<data::RemovedUri> removed;
    ASSERT_TRUE(Conversation::remove(database(), conference.id, removed));
    ASSERT_EQ(1u, removed.size());
    EXPECT_EQ("uri", removed[0].key);
    EXPECT_EQ(carol->uri(), removed[0].uri);
    EXPECT_EQ(0, count("Users", "UserId = " + std::to_string(carol->id())));
    EXPECT_EQ(1, count("Users", "UserId = " + std::to_string(alice->id())));
    EXPECT_EQ(0, count("Conversations"));
}

TEST_F(ConversationTest, SubjectFromRemoteIsCutAndFlagged) {
    auto alice = contact(1);
    Conversation chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "\xe2\x82\xac";  // three bytes each
    chat.isSubjectDirty = true;
    chat.updateSubjectFromRemote(subject);
    EXPECT_EQ(36u * 3, chat.subject.size());
    EXPECT_TRUE(chat.subjectChanged);
    EXPECT_FALSE(chat.isSubjectDirty);
    Conversation same = chat;
    same.subjectChanged = false;
    same.updateSubjectFromRemote(subject);
    EXPECT_FALSE(same.subjectChanged);
}

TEST_F(ConversationTest, JsonChangeOfTheSubject) {
    auto alice = contact(1);
    Conversation chat = Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact);
    orv::json::parser::Value request("{\"conversationUri\":\"" + chat.uri->text() + "\",\"subject\":\"Plans\"}");
    EXPECT_TRUE(Conversation::applyJsonChange(database(), request.asObject()));
    EXPECT_EQ("Plans", text("select Subject from Conversations"));
    EXPECT_EQ(1, number("select IsSubjectDirty from Conversations"));
    orv::json::parser::Value missing("{\"conversationUri\":\"pavpim://conversation/nothere\",\"subject\":\"x\"}");
    EXPECT_FALSE(Conversation::applyJsonChange(database(), missing.asObject()));
    orv::json::parser::Value wrong("{\"conversationUri\":\"" + alice->uri().text() + "\"}");
    EXPECT_THROW(Conversation::applyJsonChange(database(), wrong.asObject()), orv::json::parser::exception);
    EXPECT_EQ(chat.id, Conversation::lookupByJson(database(), request.asObject()).id);
}

TEST_F(ConversationTest, JsonElements) {
    auto alice = contact(1);
    Conversation chat =
        Conversation::openOneToOne(database(), *alice, Conversation::ChatType::Contact, conversationUri("abcdefgh"));
    auto her = participant(chat, *alice);
    say(chat, *her);
    exec("update Conversations set MessageTimestamp = 1700000000");
    std::string const me = data::User(database(), 0).uri().text();
    std::string const counts = "\"numMessages\":\"1\",\"lastMessage\":\"1\",\"messageTimestamp\":\"1700000000\"";
    EXPECT_EQ("{\"conversationUri\":\"pavpim://conversation/abcdefgh\",\"isConference\":false,\"ownerUri\":\"" + me +
                  "\",\"subject\":\"\",\"participants\":[\"" + alice->uri().text() + "\"],\"initialParticipants\":[\"" +
                  alice->uri().text() + "\"]," + counts + "}",
              json(chat));
    Conversation changed = Conversation::lookupById(database(), chat.id);
    changed.countsChanged = true;
    EXPECT_EQ("{\"conversationUri\":\"pavpim://conversation/abcdefgh\"," + counts + "}", changeJson(changed));
    EXPECT_EQ("pav::data::Conversation[uri=abcdefgh ext=" + *chat.externalId + " conf=false chan=<null>]",
              orv::db::print(chat));
}

}  // namespace
}  // namespace pav::test
