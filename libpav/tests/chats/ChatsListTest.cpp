// The chats list: its element's value semantics, the chain from the conversation and group chat
// lists to a data model (checked against a list view's mirror after every step), the readiness
// gate, the drop-down choices and the category filter.
#include "ModelSupport.h"

#include "iface/WritableList.h"
#include "iface/WritableObservableValue.h"
#include "iface/tests/support.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/ContactManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/chats/ChatsReadinessGate.h"
#include "pavui/chats/chatsList.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using Conversations = iface::WritableList<pav::Conversation>;
using GroupChats = iface::WritableList<pav::GroupConversation>;

pav::Conversation chat(const QString& uri, qint64 timestamp, qint64 messages = 1,
                       const QStringList& participants = {"u"}) {
    pav::Conversation c(uri, QString(), QString(), participants.size() > 1, participants);
    c.editFields().messageTimestamp = timestamp;
    c.editFields().numMessages = messages;
    return c;
}

pav::Conversation channelChat(const QString& uri, qint64 timestamp, bool owner) {
    pav::Conversation c = chat(uri, timestamp);
    c.editFields().isChannel = true;
    c.editFields().isChannelOwner = owner;
    return c;
}

pav::GroupConversation groupChat(const QString& uri, qint64 timestamp, const QString& latest = "hi",
                                 const QString& name = "G") {
    pav::GroupConversation g;
    g.editFields().uri = uri;
    g.editFields().name = name;
    g.editFields().latestTimestamp = timestamp;
    g.editFields().latestMessage = latest;
    return g;
}

QStringList uris(const ChatsPageElements& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) out << list.at(i).uri();
    return out;
}

TEST(ChatsPageElementTest, ValueSemantics) {
    const ChatsPageElement none;
    EXPECT_EQ(none, ChatsPageElement());
    EXPECT_FALSE(none.ready());
    EXPECT_EQ(none.timestamp(), 0);
    EXPECT_TRUE(elementNotReady(none));
    EXPECT_TRUE(isPlaceholderElement(none));

    const ChatsPageElement work(groupChat("g1", 3, "hi", "Work"), 3, false, true);
    const ChatsPageElement home(groupChat("g1", 3, "hi", "Home"), 3, false, true);
    EXPECT_NE(work, home);
    EXPECT_EQ(hash_value(work), hash_value(home)) << "by the URI";
    EXPECT_EQ(hash_value(work.groupConversation()), ::hash_value(QString("g1")));
    EXPECT_EQ(hash_value(work), ::hash_value(QString("g1")));
    EXPECT_NE(ChatsPageElement(chat("c", 1), 1, false, true), ChatsPageElement(chat("c", 1), 1, true, true));

    const QVariant variant = chatsPageElementVariant(work);
    EXPECT_STREQ(variant.typeName(), "pavui::ChatsPageElement");
    EXPECT_EQ(chatsPageElementOf(variant), work);
    EXPECT_EQ(chatsPageElementOf(QVariant(QStringLiteral("text"))), ChatsPageElement());
}

TEST(ChatsPageElementTest, BuildersPredicatesAndRowTypes) {
    const ChatsPageElement direct = toChatsPageElement(QSharedPointer<pav::ConversationManager>(), chat("c", 7, 0));
    EXPECT_EQ(direct.timestamp(), 7);
    EXPECT_TRUE(direct.noMessages());
    EXPECT_TRUE(direct.ready());
    EXPECT_EQ(direct, chatsPageElementFromConversation({}, chat("c", 7, 0))) << "one implementation";
    const ChatsPageElement group =
        toChatsPageElement(QSharedPointer<pav::GroupConversationManager>(), groupChat("g", 9, ""));
    EXPECT_EQ(group.timestamp(), 9);
    EXPECT_TRUE(group.noMessages()) << "no latest message text";
    EXPECT_EQ(group, chatsPageElementFromGroupConversation({}, groupChat("g", 9, "")));

    const ChatsPageElement channel(channelChat("ch", 1, false), 1, false, true);
    const ChatsPageElement conference(chat("m", 1, 1, {"a", "b"}), 1, false, true);
    const struct {
        const char* name;
        ChatsPageElement element;
        bool direct, channel, group;
        const char* type;
    } cases[] = {
        {"one-to-one", direct, true, false, false, "conversation"},
        {"conference", conference, true, false, false, "multichat"},
        {"channel", channel, false, true, false, "channelconversation"},
        {"group chat", group, false, false, true, "groupConversation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isDirectChatElement(c.element), c.direct);
        EXPECT_EQ(isPavChatElement(c.element), c.direct);
        EXPECT_EQ(isChannelChatElement(c.element), c.channel);
        EXPECT_EQ(isGroupChatElement(c.element), c.group);
        EXPECT_EQ(chatItemType(chatsPageElementVariant(c.element)), c.type);
    }
    EXPECT_EQ(chatItemType(QVariant(42)), "conversation") << "another type reads as a default element";
    EXPECT_EQ(chatItemType(QVariant()), "conversation");

    const ChatsPageElement older(chat("a", 5), 5, false, true), newer(chat("b", 7), 7, false, true);
    EXPECT_TRUE(newestFirst(newer, older));
    EXPECT_FALSE(newestFirst(older, newer));
    EXPECT_FALSE(isNewerElement(older, older)) << "equal times answer false both ways";
    const ChatsPageElement negative(chat("n", -1), -1, false, true);
    EXPECT_TRUE(isNewerElement(older, negative)) << "signed";
}

TEST(ChatsReadinessGateTest, ClosedUntilBothAreReadyThenOpenForGood) {
    iface::WritableObservableValue<bool>::Handle conversations = iface::WritableObservableValue<bool>::create(true);
    iface::WritableObservableValue<bool>::Handle groupChats = iface::WritableObservableValue<bool>::create(false);
    ChatsReadinessGate gate;
    gate.watch(conversations, groupChats);
    QSharedPointer<iface::ReadSet> read;
    read = iface::ObservableTracker::track([&] { EXPECT_FALSE(gate.elementsReady()); });
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), 2) << "both values read while closed";
    conversations->set(false);
    groupChats->set(true);
    EXPECT_FALSE(gate.elementsReady());
    groupChats->set(false);
    EXPECT_TRUE(gate.elementsReady());
    conversations->set(true);
    read = iface::ObservableTracker::track([&] { EXPECT_TRUE(gate.elementsReady()); });
    EXPECT_TRUE(!read || read->isEmpty()) << "nothing read once open";
    EXPECT_TRUE(gate.isOpen());
}

class ChatsPageViewsTest : public ::testing::Test {
protected:
    void build(ChatsPageFunctions functions = {}) {
        const ChatsPageFunctions defaults = chatsPageFunctions(m_conversationManager, m_groupChatManager, m_gate);
        if (!functions.conversationElement) functions.conversationElement = defaults.conversationElement;
        if (!functions.groupChatElement) functions.groupChatElement = defaults.groupChatElement;
        if (!functions.acceptConversation) functions.acceptConversation = defaults.acceptConversation;
        if (!functions.acceptGroupChat) functions.acceptGroupChat = defaults.acceptGroupChat;
        m_chats = mergedChats(m_conversations, m_groupChats, functions, *m_gate);
        show(m_chats.allChats);
    }
    void show(const ChatsPageElements& list) {
        m_view.reset();
        m_model = new pav::DataModelAdapter<ChatsPageElement>(list);
        m_view.reset(new pavtest::MirroredList(m_model));
        m_signals.reset(new pavtest::ModelSignals(m_model));
    }
    QString mirror() { return m_view->compare(); }

    pav::test::ListPipe m_pipe;
    QSharedPointer<pav::ConversationManager> m_conversationManager{new pav::ConversationManager(m_pipe.lists)};
    QSharedPointer<pav::GroupConversationManager> m_groupChatManager{new pav::GroupConversationManager(m_pipe.lists)};
    QSharedPointer<ChatsReadinessGate> m_gate{new ChatsReadinessGate};
    Conversations::Handle m_conversations = Conversations::create();
    GroupChats::Handle m_groupChats = GroupChats::create();
    MergedChats m_chats;
    pav::DataModelAdapter<ChatsPageElement>* m_model = nullptr;
    std::unique_ptr<pavtest::MirroredList> m_view;
    std::unique_ptr<pavtest::ModelSignals> m_signals;
};

TEST_F(ChatsPageViewsTest, NewestFirstAndANewMessageMovesTheOlderChatToTheTopWithOneMove) {
    m_conversations->append(chat("five", 5));
    m_conversations->append(chat("seven", 7));
    m_groupChats->append(groupChat("g6", 6));
    build();
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"seven", "g6", "five"}));
    EXPECT_EQ(mirror(), QString());

    m_conversations->replace(0, chat("five", 9, 2));
    const QStringList lines = m_signals->take();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), "changed 1 mapper");
    EXPECT_EQ(lines.filter("changed").size(), 1) << lines.join(", ").toStdString();
    // The moved row is told as replaced at its new place; the others shift.
    EXPECT_EQ(pavtest::mappedText(*m_signals->mapper, {2}), "gone 0");
    EXPECT_EQ(pavtest::mappedText(*m_signals->mapper, {0}), "[1]");
    EXPECT_EQ(pavtest::mappedText(*m_signals->mapper, {1}), "[2]");
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"five", "seven", "g6"}));
    EXPECT_EQ(mirror(), QString());

    // A new group chat message takes the group chat to the top the same way.
    m_groupChats->replace(0, groupChat("g6", 11, "again"));
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"g6", "five", "seven"}));
    EXPECT_EQ(m_signals->take().filter("changed"), QStringList{"changed 1 mapper"});
    EXPECT_EQ(mirror(), QString());
}

TEST_F(ChatsPageViewsTest, WhatTheAcceptPredicatesShow) {
    m_conversations->append(chat("empty", 4, 0));
    m_conversations->append(channelChat("owned", 8, true));
    m_conversations->append(channelChat("subscribed", 6, false));
    m_conversations->append(chat("talk", 2));
    m_groupChats->append(groupChat("quiet", 5, ""));
    build();
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"subscribed", "talk"})) << "no messages, no draft; owned channel";

    m_conversationManager->setConversationState("empty", pav::ConversationState("draft"));
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"subscribed", "empty", "talk"})) << "at its time";
    EXPECT_EQ(mirror(), QString());
    m_groupChatManager->setConversationState("quiet", pav::ConversationState("note"));
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"subscribed", "quiet", "empty", "talk"}));
    m_conversationManager->setConversationState("empty", pav::ConversationState());
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"subscribed", "quiet", "talk"}));
    m_conversations->replace(1, channelChat("owned", 9, true));
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"subscribed", "quiet", "talk"})) << "owned: never";
    EXPECT_EQ(mirror(), QString());
}

TEST_F(ChatsPageViewsTest, ANotReadyElementHoldsBothListsBackUntilTheGateOpens) {
    m_conversations->append(chat("c", 3));
    m_groupChats->append(groupChat("g", 4));
    m_groupChats->append(groupChat("loading", 5));
    ChatsPageFunctions functions;
    functions.groupChatElement = [](const pav::GroupConversation& g) {
        return g.uri() == "loading" ? ChatsPageElement()
                                    : toChatsPageElement(QSharedPointer<pav::GroupConversationManager>(), g);
    };
    build(functions);
    EXPECT_TRUE(m_chats.groupChatsNotReady.get());
    EXPECT_EQ(uris(m_chats.allChats), QStringList());
    EXPECT_FALSE(m_gate->isOpen());

    m_groupChats->replace(1, groupChat("ready", 5));
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"ready", "g", "c"}));
    EXPECT_TRUE(m_gate->isOpen());
    EXPECT_EQ(mirror(), QString());

    // Latched: a default element is judged by the predicates alone, and it claims messages.
    m_groupChats->replace(1, groupChat("loading", 5));
    EXPECT_TRUE(m_chats.groupChatsNotReady.get());
    EXPECT_EQ(uris(m_chats.allChats), (QStringList{"g", "c", ""}));
    EXPECT_EQ(mirror(), QString());
}

TEST_F(ChatsPageViewsTest, DropDownChoicesAndAFreshModelOverTheUnchangedAllChats) {
    m_conversations->append(chat("direct", 1));
    m_conversations->append(channelChat("channel", 2, false));
    m_conversations->append(chat("multi", 3, 1, {"a", "b"}));
    m_groupChats->append(groupChat("group", 4));
    m_groupChats->append(groupChat("group2", 0));
    build();
    const ChatsPageElements all = m_chats.allChats;
    const struct {
        int choice;
        QStringList shown;
    } cases[] = {
        {1, {"multi", "direct"}},
        {2, {"channel"}},
        {3, {"group", "group2"}},
        {0, {"group", "multi", "channel", "direct", "group2"}},
        {-1, {"group", "multi", "channel", "direct", "group2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        const ChatsPageElements shown = shownChats(all, c.choice);
        EXPECT_EQ(shown == all, c.choice <= 0) << "choices 0 and below show all chats themselves";
        show(shown);
        EXPECT_EQ(uris(shown), c.shown);
        EXPECT_EQ(mirror(), QString());
        m_conversations->replace(0, chat("direct", 10));
        EXPECT_EQ(mirror(), QString()) << "still newest first";
        m_conversations->replace(0, chat("direct", 1));
    }
    EXPECT_EQ(m_chats.allChats, all);
}

TEST_F(ChatsPageViewsTest, CategoryFilterTakesOneToOneChatsWithMembers) {
    QSharedPointer<pav::ContactManager> contacts(new pav::ContactManager(m_pipe.lists));
    m_conversations->append(chat("bob", 1, 1, {"u:bob"}));
    m_conversations->append(chat("ann", 2, 1, {"u:ann"}));
    m_conversations->append(chat("both", 3, 1, {"u:ann", "u:bob"}));
    m_groupChats->append(groupChat("group", 4));
    build();
    const ChatsPageElements inFive = chatsInCategory(m_chats.allChats, 5, contacts);
    show(inFive);
    EXPECT_EQ(uris(inFive), QStringList()) << "members still loading";
    m_pipe.deliver(R"({"listAll":{"type":"categoryContents","id":"5"}})");
    m_pipe.deliver(
        R"({"listChunk":{"type":"categoryContents","id":"5","elements":[{"userUri":"u:ann"},{"userUri":"u:bob"}],"last":true}})");
    EXPECT_EQ(uris(inFive), (QStringList{"ann", "bob"})) << "never a multi-person or group chat";
    EXPECT_EQ(mirror(), QString());
    EXPECT_FALSE(isInCategory(ChatsPageElement(groupChat("g", 1), 1, false, true), 5, contacts));
}

}  // namespace
}  // namespace pavui
