// The chat card's handler over a scripted core: the request forms that open a one-to-one or group
// chat pane ("pav-chat" links with "+" and escapes, "uib" items, item data, user URIs), the ones it
// refuses, PIN look-ups (upper case, unknown PIN → invitation page, the video flag) and a platform
// application's data.
#include "CardHandlersSupport.h"

#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pavui/app/CardPreviewer.h"
#include "pavui/channels/ChannelConversationBanner.h"
#include "pavui/chats/ChatHandler.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/wm/PpsObject.h"

namespace pavui {
namespace {

using wm::system::InvokeSource;

const char* const st_ann = "pavpim://user/id/a";

class ChatHandlerTest : public pavtest::CardHandlerFixture {
protected:
    ChatHandler* handler() { return new ChatHandler(m_services, m_card, m_callbacks); }
    QString paneUri() {
        m_core.serve();
        auto* pane = top<ConversationPane>();
        return pane ? pane->conversationUri() : QString("<no pane>");
    }
    // The core lists the chat, so that its pane stays.
    void putChat(const QString& uri) {
        m_core.put("conversation", {{"conversationUri", uri}, {"participants", QJsonArray{"", st_ann}}});
        m_core.serve();
    }
    QString annChat() {
        return m_services->pavServices()->conversationManager()->conversationWithContact(st_ann).conversationUri();
    }
};

TEST_F(ChatHandlerTest, ChatLinksItemsAndItemDataOpenTheOneToOnePane) {
    const struct {
        const char* action;
        const char* mime;
        const char* uri;
        QByteArray data;
        const char* chat;
    } cases[] = {
        {"wm.action.VIEW",
         "",
         "uib:vnd.wm.pav:acct:item:pav-chat://pav?convID=pavpim%3A%2F%2Fconversation%2Fa+b%2Bc",
         {},
         "pavpim://conversation/a b+c"},
        {"wm.action.OPEN", "", "uib:vnd.wm.pav.chat:acct:item:pav-chat%3A%2F%2Fpav%3FconvID%3Dc%252F1+x", {}, "c/1 x"},
        {"wm.action.OPEN", "", "PIM:vnd.wm.pav:acct:item:pav-chat://pavchat?convID=c2", {}, "c2"},
        {"wm.action.VIEW", "vnd.wm.pav.item", "", "data:json:{\"syncId\":\"pav-chat%3A%2F%2Fpav%3FconvID%3Dc3\"}",
         "c3"},
        {"wm.action.VIEW", "vnd.wm.pav.item", "",
         "data:json:{\"syncId\":\"\",\"sourceId\":\"pav-chat://pav?convID=c4\"}", "c4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        putChat(c.chat);
        EXPECT_TRUE(handler()->invoke(request(c.action, c.mime, c.uri, c.data)));
        EXPECT_EQ(paneUri(), c.chat);
        pavtest::turnAndDelete();
    }
    EXPECT_EQ(m_pane->count(), 5);
    EXPECT_TRUE(reasons().isEmpty());
}

TEST_F(ChatHandlerTest, AUserUriOpensTheChatWithThatUser) {
    EXPECT_TRUE(handler()->invoke(request("wm.action.VIEW", "vnd.wm.pav.contact", st_ann)));
    EXPECT_EQ(paneUri(), annChat());
    EXPECT_FALSE(annChat().isEmpty());
}

// The application's openers reach the pane the card opens: a channel chat shows the channel's banner.
TEST_F(ChatHandlerTest, AChannelChatLinkOpensThePaneWithTheChannelsBanner) {
    m_core.put("conversation",
               {{"conversationUri", "c7"}, {"participants", QJsonArray{"", st_ann}}, {"isChannel", true}});
    m_core.serve();
    EXPECT_TRUE(handler()->handleChatUri(QUrl("pav-chat://pav?convID=c7")));
    ASSERT_TRUE(m_core.waitFor([&] {
        auto* pane = top<ConversationPane>();
        return pane && qobject_cast<ChannelConversationBanner*>(
                           pane->page()->findChild<wm::rillwork::Control*>("banner")) != nullptr;
    }));
}

TEST_F(ChatHandlerTest, AGroupChatLinkOpensTheGroupPaneWithTheGroupsBanner) {
    EXPECT_TRUE(handler()->handleChatUri(QUrl("pav-chat://tuq?convID=tuqpim%3A%2F%2Fconversation%2F1-7")));
    auto* pane = top<GroupConversationPane>();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->conversationUri(), "tuqpim://conversation/1-7");
    EXPECT_EQ(m_banners, QStringList{"tuqpim://group/1"});
}

TEST_F(ChatHandlerTest, RequestsNamingNoChatAreRefused) {
    const struct {
        const char* action;
        const char* mime;
        const char* uri;
        QByteArray data;
        const char* logged;
    } cases[] = {
        {"wm.action.VIEW", "", "uib:text.plain:acct:item:pav-chat%3A%2F%2Fpav%3FconvID%3Dc1", {}, "invalid mime type"},
        {"wm.action.VIEW", "", "uib:vnd.wm.pav:acct:item:http://pav?convID=c1", {}, "uri is not pav-chat"},
        {"wm.action.VIEW", "", "uib:vnd.wm.pav:acct:item:pav-chat://other?convID=c1", {}, "uib invoke with URI:"},
        {"wm.action.VIEW",
         "",
         "uib:vnd.wm.pav:acct:item:pav-chat://pav?id=c1",
         {},
         "no conversation id to invoke pav/tuq chat with"},
        {"wm.action.VIEW", "vnd.wm.pav.item", "", "data:json:{\"syncId\":\"\",\"sourceId\":\"\"}",
         "empty URI for invoke"},
        {"wm.action.VIEW", "vnd.wm.pav.item", "", "not a map", "invalid variant map for UIB invoke"},
        {"wm.action.VIEW", "vnd.wm.pav.item", "", "", "invalid variant map for UIB invoke"},
        {"wm.action.OPEN", "", "http://example.com/chat", {}, ""},
        {"wm.action.OPEN", "", "pav-chat://pav?convID=c1", {}, ""},
        {"wm.action.OPEN", "", "pin:", {}, "invalid PIN"},
        {"wm.action.NONE", "", "pin:2a3bc4d5", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        iface::testing::LogCapture log;
        EXPECT_FALSE(handler()->invoke(request(c.action, c.mime, c.uri, c.data)));
        if (*c.logged) {
            EXPECT_EQ(log.count(c.logged), 1);
        }
    }
    m_core.serve();
    EXPECT_EQ(m_pane->count(), 0);
}

TEST_F(ChatHandlerTest, AnUpperCasePinOpensTheChatWithItsOwnerAndTheVideoFlagFollowsTheSource) {
    m_core.put("pinToUser", {{"pin", "2a3bc4d5"}, {"userUri", st_ann}});
    EXPECT_TRUE(handler()->invoke(request("wm.action.CHAT", "", "pin:2A3BC4D5")));
    ASSERT_TRUE(m_core.waitFor([&] { return top<ConversationPane>() != nullptr; }));
    EXPECT_EQ(paneUri(), annChat());
    // Without the video flag the pane stays when the video button is used.
    top<ConversationPane>()->onVideoButtonClickedDuringVideoChat();
    EXPECT_EQ(m_pane->count(), 1);

    EXPECT_TRUE(handler()->invoke(
        request("wm.action.CHAT", "application/vnd.pav.pin", "", "2A3BC4D5", InvokeSource(7, "sys.videochat.app"))));
    ASSERT_TRUE(m_core.waitFor([&] { return m_pane->count() == 2; }));
    pavtest::turnAndDelete();
    top<ConversationPane>()->onVideoButtonClickedDuringVideoChat();
    pavtest::turnAndDelete();
    EXPECT_EQ(m_pane->count(), 1) << "the pane opened from the video chat closes";
}

// The look-up reads only the answer under its own cookie: an earlier answer to another request,
// naming the same PIN with another user, opens nothing.
TEST_F(ChatHandlerTest, APinLookUpReadsOnlyTheAnswerToItsOwnRequest) {
    m_core.put("pinToUser", {{"pin", "2a3bc4d5"}, {"userUri", st_ann}});
    EXPECT_TRUE(handler()->invoke(request("wm.action.CHAT", "", "pin:2a3bc4d5")));
    ASSERT_TRUE(m_core.deliverRaw(
        R"({"listElements":{"type":"pinToUser","cookie":"{00000000-0000-0000-0000-000000000000}"}})"));
    ASSERT_TRUE(m_core.deliverRaw(
        R"({"listChunk":{"type":"pinToUser","last":true,"elements":[{"pin":"2a3bc4d5","userUri":"pavpim://user/id/z"}]}})"));
    ASSERT_TRUE(m_core.waitFor([&] { return top<ConversationPane>() != nullptr; }));
    EXPECT_EQ(paneUri(), annChat());
    EXPECT_EQ(m_pane->count(), 1);
}

TEST_F(ChatHandlerTest, APinNobodyHasOpensTheInvitationPageAndItsCloseEndsTheCard) {
    ChatHandler* chat = handler();
    EXPECT_TRUE(chat->invoke(request("wm.action.CHAT", "application/vnd.pav.pin", "", "DEADBEEF")));
    ASSERT_TRUE(m_core.waitFor([&] { return top<ComposeInviteActivity>() != nullptr; }));
    EXPECT_EQ(top<ConversationPane>(), nullptr);
    EXPECT_TRUE(reasons().isEmpty());
    iface::testing::LogCapture log;
    auto* cancel = top<ComposeInviteActivity>()->page()->findChild<wm::rillwork::AbstractActionItem*>("cancelAction");
    ASSERT_NE(cancel, nullptr);
    cancel->trigger();
    EXPECT_EQ(reasons(), QStringList{"closed"});
    cancel->trigger();
    chat->handleInviteClosed();
    EXPECT_EQ(reasons(), QStringList{"closed"}) << "a card ends once";
    EXPECT_EQ(log.count("card already ended; close not sent"), 2);
}

TEST_F(ChatHandlerTest, AnApplicationThatIsNotInternalEndsTheCard) {
    m_core.put("tpa", {{"uri", "tpa://game"}, {"gid", "42"}, {"appName", "Game"}, {"isInternal", false}});
    EXPECT_TRUE(handler()->invoke(
        request("wm.action.CHAT", "pav/sp", "", R"({"contactChat":{"ecoid":"e1"}})", InvokeSource(42, "game"))));
    ASSERT_TRUE(m_core.waitFor([&] { return !reasons().isEmpty(); }));
    EXPECT_EQ(reasons(), QStringList{"closed"});
    EXPECT_EQ(m_pane->count(), 0) << "no empty page is pushed";
}

TEST_F(ChatHandlerTest, ThePreviewerCardHandsRequestsToTheHandlers) {
    QObject cards;
    putChat("c5");
    new CardPreviewer(PageContext{m_navigation, m_activity, m_services}, &m_invokeManager, m_callbacks,
                      request("wm.action.OPEN", "", "uib:vnd.wm.pav:acct:item:pav-chat://pav?convID=c5"), &cards);
    EXPECT_EQ(paneUri(), "c5");
    new CardPreviewer(PageContext{m_navigation, m_activity, m_services}, &m_invokeManager, m_callbacks,
                      request("wm.action.PAVCONF", "", "", "no map"), &cards);
    EXPECT_EQ(reasons(), QStringList{"error:failed to perform card action"});
    new CardPreviewer(
        PageContext{m_navigation, m_activity, m_services}, &m_invokeManager, m_callbacks,
        request("wm.action.PAVCHAT", "vnd.wm.pav.item", "",
                "data:json:{\"syncId\":\"pav-chat://tuq?convID=tuqpim%253A%252F%252Fconversation%252F2-1\"}"),
        &cards);
    EXPECT_EQ(m_banners, QStringList{"tuqpim://group/2"}) << "the card's callbacks reach the handler";
}

TEST_F(ChatHandlerTest, DecodingTurnsPlusIntoBlanksBeforeEscapes) {
    EXPECT_EQ(ChatHandler::decodeUriText("a+b%2Bc%20d"), "a b+c d");
    EXPECT_EQ(ChatHandler::decodeUriText("%C3%A9t%C3%A9"), QString::fromUtf8("été"));
}

}  // namespace
}  // namespace pavui
