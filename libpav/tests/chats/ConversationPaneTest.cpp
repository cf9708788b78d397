// The conversation pane on a scripted core: the send road, typing notifications on a hand clock,
// drafts, read marks, ping, the action layouts, end chat, closing when the chat goes, and the banner.
#include "BubbleFixture.h"
#include "ManualScheduler.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ConversationManager.h"
#include "pav/ConversationState.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/ToastList.h"
#include "pavui/channels/ChannelConversationBanner.h"
#include "pavui/chats/ConferenceBanner.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/chats/OneToOneChatBanner.h"
#include "pavui/endChat.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rtcservice/QAvailability.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>

#include <memory>

namespace pavui {
namespace {

const char* const st_ann = "pavpim://user/id/a";
const char* const st_bob = "pavpim://user/id/b";
const char* const st_chat = "pavpim://conversation/c1";
const char* const st_conference = "pavpim://conversation/m1";

class ConversationPaneTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        // As the application binds it.
        m_openers.channelBanner = [](const PageContext& context,
                                     const ChannelBannerParams& params) -> wm::rillwork::Control* {
            return new ChannelConversationBanner(params.conversationUri, context);
        };
        pav::FileSystemManager::setSharedRoot(m_shared.path());
        putContact(st_ann, "Ann", {"2A3BC4D5"});
        putContact(st_bob, "Bob", {"2B3BC4D5"});
        putChat(st_chat, {"", st_ann}, false);
        putChat(st_conference, {st_ann, st_bob}, true);
    }
    void TearDown() override {
        pavtest::finishShownToasts();
        for (wm::system::SystemDialog* dialog : wm::system::SystemDialog::shownDialogs()) dialog->cancel();
        m_navigationPane.reset();
        delete m_page.data();
        iface::testing::turnLoop();
        // Closed sheets (the invite picker) go now, with the services they hold.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BubbleFixture::TearDown();
        pav::FileSystemManager::setSharedRoot(QString());
    }
    void putChat(const QString& uri, const QStringList& participants, bool conference) {
        m_core.put("conversation", {{"conversationUri", uri},
                                    {"participants", QJsonArray::fromStringList(participants)},
                                    {"isConference", conference},
                                    {"numMessages", "1"},
                                    {"lastMessage", "1"}});
    }
    pav::ConversationManager& conversations() const { return *m_services->pavServices()->conversationManager(); }
    // A pane of the chat, pushed on a navigation pane; the list is loaded before it returns.
    ConversationPane* open(const QString& uri, bool inVideoCall = false) {
        EXPECT_TRUE(m_core.waitFor([&] { return conversations().conversationPresence(uri) == 0; }));
        if (!m_navigationPane) {
            m_navigationPane.reset(new wm::rillwork::NavigationPane);
            m_navigation.reset(new NavigationContext(m_navigationPane.get()));
        }
        ConversationPane* pane = ConversationPane::create(
            PageContext{m_navigation, m_activity, m_services},
            [this](const PageContext&, const ViewProfileParams& p) { m_opened << p; }, m_openers, uri, true,
            inVideoCall, m_clocks.factory());
        m_navigation->push(pane, true);
        m_core.serve();
        return pane;
    }
    // Typing in the field; the text is committed on focus loss or submit.
    static void type(ConversationPane* pane, const QString& text) { pane->inputField()->textArea()->type(text); }
    static wm::rillwork::ActionItem* action(ConversationPane* pane, const char* name) {
        return pane->page()->findChild<wm::rillwork::ActionItem*>(QLatin1String(name));
    }
    static QStringList actions(ConversationPane* pane) {
        QStringList titles;
        for (int i = 0; i < pane->page()->actionCount(); ++i) titles << pane->page()->actionAt(i)->title();
        return titles;
    }
    QStringList requestsOf(const char* kind) {
        QStringList found;
        for (const QString& request : m_core.requests())
            if (request.startsWith(QString("{\"%1\"").arg(kind))) found << request;
        return found;
    }
    static wm::rillwork::Control* banner(ConversationPane* pane) {
        auto* stack = pane->page()->findChild<wm::rillwork::Container*>("stackContainer");
        return stack && stack->count() > 1 ? stack->at(1) : nullptr;
    }
    // Ends the one-to-one chat, then the conference, through the pane's action and dialog.
    void endChats(bool keep, const QStringList& texts) {
        m_core.put("global", {{"name", "keepChatHistory"}, {"value", keep}});
        const QStringList uris = {st_chat, st_conference};
        for (int i = 0; i < uris.size(); ++i) {
            SCOPED_TRACE(texts[i].toStdString());
            const QString folder = ConversationPane::transferDirectory(uris[i]);
            ASSERT_TRUE(QFile(folder + "/card.vcf").open(QIODevice::WriteOnly));
            ConversationPane* pane = open(uris[i]);
            ASSERT_TRUE(
                m_core.waitFor([&] { return m_services->pavServices()->globalsManager()->keepChatHistory() == keep; }));
            iface::testing::LogCapture log;
            action(pane, "endChat")->trigger();
            ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
            wm::system::SystemDialog* dialog = wm::system::SystemDialog::shownDialogs().first();
            EXPECT_EQ(dialog->title(), "End chat?");
            EXPECT_EQ(dialog->confirmButton()->label(), "End Chat");
            wm::system::SystemDialog::finish(dialog, wm::system::SystemUiResult::ConfirmButtonSelection);
            m_core.serve();
            const QStringList removals = log.lines.filter("Outgoing JSON (pav): requestListRemove");
            EXPECT_EQ(removals.size(), 1);
            // Nothing is told or deleted before the core removed the chat.
            EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty());
            EXPECT_TRUE(QDir(folder).exists());
            m_core.remove("conversation", {{"conversationUri", uris[i]}});
            ASSERT_TRUE(m_core.waitFor([&] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
            EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), texts[i]);
            EXPECT_EQ(QDir(folder).exists(), keep);
            pavtest::finishShownToasts();
            m_navigationPane.reset();
            iface::testing::turnLoop();
        }
    }
    pavtest::ManualScheduler& typingClock() const { return *m_clocks.made_.at(0); }

    QTemporaryDir m_shared;
    pavtest::ManualSchedulers m_clocks;
    ConversationPaneOpeners m_openers;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    SpActivityContext m_activity{new ActivityContext};
    QPointer<wm::rillwork::Page> m_page;
    QList<ViewProfileParams> m_opened;
};

// The core sends at most 2,000 characters of a text: the field says so where it stops, and what it
// holds is what goes.
TEST_F(ConversationPaneTest, TheFieldIsFullAtWhatTheCoreSends) {
    ConversationPane* pane = open(st_chat);
    type(pane, QString(1999, 'a'));
    EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty());
    type(pane, QString(1999, 'a') + "bc");
    EXPECT_EQ(pane->inputField()->text(), QString(1999, 'a') + "b");
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), "This field is full (2000 characters)");
    action(pane, "sendMessage")->trigger();
    EXPECT_EQ(
        requestsOf("textMessage"),
        QStringList({QString(R"({"textMessage":{"text":"%1","to":["%2"]}})").arg(QString(1999, 'a') + "b", st_chat)}));
    pavtest::finishShownToasts();
}

TEST_F(ConversationPaneTest, SendKeepsTheBlanksAndAddressesTheConversation) {
    ConversationPane* pane = open(st_chat);
    type(pane, "  hi  ");
    ASSERT_TRUE(action(pane, "sendMessage")->isEnabled());
    action(pane, "sendMessage")->trigger();
    EXPECT_EQ(requestsOf("textMessage"),
              QStringList({QString(R"({"textMessage":{"text":"  hi  ","to":["%1"]}})").arg(st_chat)}));
    EXPECT_EQ(pane->inputField()->text(), "");
    EXPECT_FALSE(action(pane, "sendMessage")->isEnabled());

    type(pane, "   ");
    EXPECT_FALSE(action(pane, "sendMessage")->isEnabled());
    pane->onSendClicked();
    EXPECT_TRUE(requestsOf("textMessage").isEmpty());
    EXPECT_EQ(pane->inputField()->text(), "   ");
}

TEST_F(ConversationPaneTest, TypingNotifiesAfterFiveSecondsThenEveryThirty) {
    ConversationPane* pane = open(st_chat);
    type(pane, "a");
    EXPECT_TRUE(typingClock().running);
    EXPECT_EQ(typingClock().delay, 5000);
    type(pane, "ab");
    EXPECT_TRUE(requestsOf("typingNotification").isEmpty()) << "nothing in the first five seconds";

    typingClock().fire();
    type(pane, "abc");
    const QString typing = QString(R"({"typingNotification":{"conversationUri":"%1","typing":true}})").arg(st_chat);
    EXPECT_EQ(requestsOf("typingNotification"), QStringList({typing}));
    EXPECT_EQ(typingClock().delay, 30000);
    type(pane, "abcd");
    EXPECT_TRUE(requestsOf("typingNotification").isEmpty()) << "one per 30 seconds";
    typingClock().fire();
    type(pane, "abcde");
    EXPECT_EQ(requestsOf("typingNotification"), QStringList({typing}));

    // Sending while armed stops the timer: the next keystroke notifies at once.
    pane->onSendClicked();
    requestsOf("textMessage");
    type(pane, "x");
    EXPECT_EQ(requestsOf("typingNotification"), QStringList({typing}));

    // Closing the pane while the timer runs says the user stopped typing.
    m_navigationPane.reset();
    m_core.serve();
    EXPECT_EQ(requestsOf("typingNotification"),
              QStringList({QString(R"({"typingNotification":{"conversationUri":"%1","typing":false}})").arg(st_chat)}));
}

TEST_F(ConversationPaneTest, AConferenceNeverNotifiesTyping) {
    ConversationPane* pane = open(st_conference);
    type(pane, "a");
    EXPECT_FALSE(typingClock().running);
    typingClock().running = true;
    typingClock().fire();
    type(pane, "ab");
    EXPECT_TRUE(requestsOf("typingNotification").isEmpty());
}

TEST_F(ConversationPaneTest, TheDraftComesBackWithTheNextPane) {
    ConversationPane* pane = open(st_chat);
    EXPECT_FALSE(action(pane, "sendMessage")->isEnabled());
    pane->inputField()->requestFocus();
    type(pane, "not yet");
    pane->inputField()->loseFocus();
    m_navigationPane.reset();
    EXPECT_EQ(conversations().conversationState(st_chat).unsentText(), "not yet");

    pane = open(st_chat);
    EXPECT_EQ(pane->inputField()->text(), "not yet");
    EXPECT_TRUE(action(pane, "sendMessage")->isEnabled());
}

TEST_F(ConversationPaneTest, ThePaneMarksTheChatReadOnceShown) {
    open(st_chat);
    QStringList marks;
    ASSERT_TRUE(m_core.waitFor([&] {
        marks << requestsOf("messageStatus");
        return !marks.isEmpty();
    }));
    EXPECT_EQ(
        marks,
        QStringList({QString(R"({"messageStatus":{"status":"Read","conversationUri":"%1","id":"1","cookie":"pavOwn"}})")
                         .arg(st_chat)}));
}

TEST_F(ConversationPaneTest, PingGoesToTheConversationThreeTimesAMinute) {
    ConversationPane* pane = open(st_chat);
    wm::rillwork::ActionItem* ping = action(pane, "sendPing");
    for (int i = 0; i < 3; ++i) ping->trigger();
    EXPECT_EQ(requestsOf("pingMessage").size(), 3);
    EXPECT_FALSE(ping->isEnabled());
    ping->trigger();
    EXPECT_TRUE(requestsOf("pingMessage").isEmpty());
}

// What the core refused, as the toast tells it and the field holds it after: a text comes back
// before what was typed since; a Ping, which has no words, leaves what the field holds, typed and
// not committed yet.
TEST_F(ConversationPaneTest, ARefusedTextComesBackToTheFieldARefusedPingSaysItWasThePing) {
    const struct {
        const char* refused;  // the answer's members after the chat's URI
        const char* typed;
        const char* toast;
        const char* field;
    } cases[] = {
        {R"("text":"","ping":true,"error":"StorageFull")", "typed", "Ping not sent: the phone's storage is full.",
         "typed"},
        {R"("text":"","ping":true,"error":"StorageError")", "typed", "Ping not sent: the phone's storage failed.",
         "typed"},
        {R"("text":"","ping":true,"error":"NotFound")", "", "Ping not sent: the chat is no longer there.", ""},
        {R"("text":"sent","error":"StorageFull")", "",
         "Not sent: the phone's storage is full. Your message is back in the box; send it again once there is room.",
         "sent"},
    };
    ConversationPane* pane = open(st_chat);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.refused);
        pavtest::finishShownToasts();
        type(pane, each.typed);
        m_core.deliverRaw(QString(R"({"textMessageError":{"conversationUri":"%1",%2}})").arg(st_chat, each.refused));
        ASSERT_TRUE(m_core.waitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
        EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), each.toast);
        EXPECT_EQ(pane->inputField()->textArea()->text(), each.field);
    }
}

// A text the core cut to what it keeps: only its first characters went, the toast says so and how
// many, and what did not go is back in the field, before what was typed since.
TEST_F(ConversationPaneTest, ATextTheCoreCutSaysSoAndWhatDidNotGoIsBackInTheField) {
    ConversationPane* pane = open(st_chat);
    type(pane, "next");
    m_core.deliverRaw(
        QString(R"({"textMessageCut":{"conversationUri":"%1","text":"the rest of it","kept":2000}})").arg(st_chat));
    ASSERT_TRUE(m_core.waitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
    EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(),
              "Too long for one message: only its first 2000 characters were sent. The rest is back in the box; "
              "send it too.");
    EXPECT_EQ(pane->inputField()->textArea()->text(), "the rest of it\nnext");
    // Told once.
    pavtest::finishShownToasts();
    type(pane, "next and more");
    EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty());
}

// A text refused while the user writes the next: it comes back before all the field holds then,
// committed or not (what she deleted stays deleted), and the draft kept is what the field shows.
TEST_F(ConversationPaneTest, ARefusedTextComesBackBeforeAllTheFieldHoldsNow) {
    const struct {
        const char* committed;  // typed after the send, and committed as the field lost the focus
        const char* typed;      // in the field as the refusal comes, not committed
        const char* field;
    } cases[] = {
        {"", "", "sent"},    {"", "and more", "sent\nand more"}, {"and", "and more", "sent\nand more"},
        {"and", "", "sent"}, {"", "sent", "sent\nsent"},
    };
    const QString told =
        "Not sent: the phone's storage is full. Your message is back in the box; send it again once there is room.";
    ConversationPane* pane = open(st_chat);
    SmartTextArea* field = pane->inputField();
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.committed) + " / " + each.typed);
        pavtest::finishShownToasts();
        type(pane, "sent");
        action(pane, "sendMessage")->trigger();
        ASSERT_EQ(requestsOf("textMessage").size(), 1);
        if (*each.committed) {
            field->requestFocus();
            type(pane, each.committed);
            field->loseFocus();
            // Her next key comes once the page took the commit.
            iface::testing::turnLoop();
        }
        field->requestFocus();
        type(pane, each.typed);
        m_core.deliverRaw(
            QString(R"({"textMessageError":{"conversationUri":"%1","text":"sent","error":"StorageFull"}})")
                .arg(st_chat));
        ASSERT_TRUE(m_core.waitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
        EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(), told);
        EXPECT_EQ(field->text(), QString(each.field));
        EXPECT_EQ(conversations().conversationState(st_chat).unsentText(), QString(each.field));
        EXPECT_TRUE(action(pane, "sendMessage")->isEnabled());
        // Committed again, it is kept once.
        field->loseFocus();
        EXPECT_EQ(conversations().conversationState(st_chat).unsentText(), QString(each.field));
    }
}

// Texts refused while the chat is closed come back in the order they were written, before its
// draft; the chat, opened, shows them, tells it once, and keeps them once.
TEST_F(ConversationPaneTest, TextsRefusedWhileTheChatIsClosedComeBackInTheirOrder) {
    ConversationPane* pane = open(st_chat);
    for (const char* text : {"one", "two"}) {
        type(pane, text);
        action(pane, "sendMessage")->trigger();
    }
    pane->inputField()->requestFocus();
    type(pane, "later");
    pane->inputField()->loseFocus();
    m_navigationPane.reset();
    for (const char* text : {"one", "two"})
        m_core.deliverRaw(QString(R"({"textMessageError":{"conversationUri":"%1","text":"%2","error":"StorageError"}})")
                              .arg(st_chat, text));
    ASSERT_TRUE(m_core.waitFor([this] {
        const QString unsent = conversations().conversationState(st_chat).unsentText();
        return unsent.contains("one") && unsent.contains("two");
    }));
    EXPECT_EQ(conversations().conversationState(st_chat).unsentText(), QString("one\ntwo\nlater"));

    pane = open(st_chat);
    ASSERT_TRUE(m_core.waitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
    EXPECT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts().last()->body(),
              "Not sent: the phone's storage failed. Your message is back in the box; send it again.");
    EXPECT_EQ(pane->inputField()->text(), QString("one\ntwo\nlater"));
    pane->inputField()->requestFocus();
    type(pane, "one\ntwo\nlater on");
    pane->inputField()->loseFocus();
    EXPECT_EQ(conversations().conversationState(st_chat).unsentText(), QString("one\ntwo\nlater on"));
}

// The user sends her next text before the page told a refusal: its words still come back.
TEST_F(ConversationPaneTest, ARefusalComingAsTheNextTextIsSentIsStillTold) {
    ConversationPane* pane = open(st_chat);
    type(pane, "refused");
    action(pane, "sendMessage")->trigger();
    type(pane, "next");
    conversations().textNotSent(st_chat, "refused", "StorageFull");
    action(pane, "sendMessage")->trigger();
    ASSERT_TRUE(m_core.waitFor([] { return !wm::system::SystemToast::shownToasts().isEmpty(); }));
    EXPECT_EQ(pane->inputField()->text(), QString("refused"));
    EXPECT_EQ(conversations().conversationState(st_chat).unsentText(), QString("refused"));
    EXPECT_EQ(requestsOf("textMessage").size(), 2);
}

TEST_F(ConversationPaneTest, ActionLayoutsForChatsConferencesAndChannels) {
    ConversationPane* pane = open(st_chat);
    EXPECT_EQ(actions(pane),
              QStringList({"Invite More", "Attach", "Send", "Ping", "Copy Chat", "Email Chat", "End Chat"}));
    EXPECT_EQ(pane->page()->navigationBackButton()->title(), "Back");
    ASSERT_NE(qobject_cast<OneToOneChatBanner*>(banner(pane)), nullptr);

    m_core.put("conversation", {{"conversationUri", st_chat}, {"isChannel", true}});
    ASSERT_TRUE(m_core.waitFor([&] { return actions(pane).size() == 5; }));
    EXPECT_EQ(actions(pane), QStringList({"Attach", "Send", "Copy Chat", "Email Chat", "End Chat"}));

    ASSERT_TRUE(m_core.waitFor([&] { return qobject_cast<ChannelConversationBanner*>(banner(pane)) != nullptr; }));

    ConversationPane* conference = open(st_conference);
    EXPECT_EQ(actions(conference).last(), "Leave Chat");
    EXPECT_NE(qobject_cast<ConferenceBanner*>(banner(conference)), nullptr);
}

// The opener's panes open a tapped toast's chat through the opener again, so a chain of toasts
// keeps working.
TEST_F(ConversationPaneTest, ATappedToastOpensItsChatThroughTheOpenerAgain) {
    ASSERT_NE(open(st_chat), nullptr);
    const NavigationCallbacks::ConversationPage page = ConversationPane::opener({}, m_openers);
    m_navigation->replaceTop(page(PageContext{m_navigation, m_activity, m_services}, {st_chat}), true);
    const auto topPane = [&] {
        wm::rillwork::Page* top = m_navigationPane->top();
        return top ? qobject_cast<ConversationPane*>(top->property("PROP_ACT").value<QPointer<Activity>>().data())
                   : nullptr;
    };
    const auto topChat = [&] {
        ConversationPane* top = topPane();
        return top ? top->conversationUri() : QString();
    };
    const auto tapToastOf = [&](const QString& uri) {
        ConversationPane* top = topPane();
        auto* toasts = top ? top->page()->findChild<ToastList*>() : nullptr;
        if (!toasts) return false;
        const int before = toasts->count();
        if (!m_core.deliverRaw(QString(R"({"listAdd":{"type":"message","id":"%1","elements":[]}})").arg(uri)) ||
            !m_core.waitFor([&] { return toasts->count() == before + 1; }))
            return false;
        qobject_cast<wm::rillwork::TapHandler*>(toasts->at(before)->gestureHandlerAt(0))->tap();
        return true;
    };
    ASSERT_TRUE(m_core.waitFor([&] { return topChat() == st_chat; }));
    ASSERT_TRUE(tapToastOf(st_conference));
    ASSERT_TRUE(m_core.waitFor([&] { return topChat() == st_conference; }));
    ASSERT_TRUE(tapToastOf(st_chat));
    ASSERT_TRUE(m_core.waitFor([&] { return topChat() == st_chat; })) << "the second pane opened through it too";
    EXPECT_EQ(m_navigationPane->count(), 1);
}

TEST_F(ConversationPaneTest, AChannelChatsBannerComesFromThePanesOpenerOnce) {
    m_core.put("conversation", {{"conversationUri", st_chat}, {"isChannel", true}});
    QStringList asked;
    m_openers.channelBanner = [&](const PageContext& context,
                                  const ChannelBannerParams& params) -> wm::rillwork::Control* {
        asked << params.conversationUri;
        EXPECT_EQ(context.navigation, m_navigation);
        EXPECT_EQ(context.services, m_services);
        auto* made = new wm::rillwork::Container;
        made->setProperty("fromOpener", true);
        return made;
    };
    const auto named = [](ConversationPane* pane) { return pane->page()->findChild<wm::rillwork::Control*>("banner"); };
    ConversationPane* pane = open(st_chat);
    ASSERT_TRUE(m_core.waitFor([&] { return named(pane) && named(pane)->property("fromOpener").toBool(); }));
    EXPECT_EQ(asked, QStringList{st_chat});
    // Later changes of the chat keep the banner made.
    m_core.put("conversation", {{"conversationUri", st_chat}, {"isChannel", true}, {"numMessages", "2"}});
    m_core.serve();
    EXPECT_EQ(asked, QStringList{st_chat});

    // Without the opener a channel chat shows no banner.
    m_openers.channelBanner = {};
    ConversationPane* bare = open(st_chat);
    m_core.serve();
    EXPECT_EQ(named(bare), nullptr);
}

TEST_F(ConversationPaneTest, AChannelOwnerSeesTheSubscriberOnceTheChatIsListed) {
    m_core.put("conversation", {{"conversationUri", st_chat},
                                {"participants", QJsonArray{"", st_ann}},
                                {"isChannel", true},
                                {"isChannelOwner", true}});
    ConversationPane* pane = open(st_chat);
    ASSERT_TRUE(m_core.waitFor([&] {
        auto* channel = qobject_cast<ChannelConversationBanner*>(banner(pane));
        return channel && channel->innerBanner() && text(channel, "name") == "Ann";
    }));
    auto* channel = qobject_cast<ChannelConversationBanner*>(banner(pane));
    EXPECT_EQ(channel->innerBanner()->objectName(), "channelChatBannerForOwner");
    ASSERT_TRUE(
        m_core.deliverRaw(QString(R"({"typingNotification":{"conversationUri":"%1","userUri":"%2","typing":true}})")
                              .arg(st_chat, st_ann)));
    ASSERT_TRUE(m_core.waitFor([&] { return text(channel, "description") == "is writing a message..."; }));
}

TEST_F(ConversationPaneTest, InvitingOthersClearingAndGoingBack) {
    ConversationPane* pane = open(st_chat);
    const int sheets = wm::rillwork::AbstractDialog::openSheets().size();
    action(pane, "inviteOthers")->trigger();
    EXPECT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), sheets + 1) << "the contact picker";
    // Cancel closes the picker's sheet and invites nobody.
    auto* cancel =
        wm::rillwork::AbstractDialog::openSheets().last()->findChild<wm::rillwork::AbstractActionItem*>("cancelAction");
    ASSERT_NE(cancel, nullptr);
    cancel->trigger();
    EXPECT_EQ(wm::rillwork::AbstractDialog::openSheets().size(), sheets);
    EXPECT_TRUE(requestsOf("inviteToConference").isEmpty());
    pane->handleInviteOtherContactsSelected({st_bob});
    EXPECT_EQ(
        requestsOf("inviteToConference"),
        QStringList(
            {QString(R"({"inviteToConference":{"conversationUri":"%1","invitees":["%2"]}})").arg(st_chat, st_bob)}));

    pane->clearChat();
    EXPECT_EQ(requestsOf("clearMessageHistory"),
              QStringList({QString(R"({"clearMessageHistory":{"conversationUris":["%1"]}})").arg(st_chat)}));

    pane->page()->navigationBackButton()->trigger();
    ASSERT_TRUE(m_core.waitFor([&] { return m_navigationPane->count() == 0; }));
}

TEST_F(ConversationPaneTest, EndingWithoutKeptHistoryDeletesTheTransferFolder) {
    endChats(false, {"Chat ended. All messages deleted.", "You left the chat. All messages deleted."});
}

TEST_F(ConversationPaneTest, EndingWithKeptHistoryKeepsTheTransferFolder) {
    endChats(true, {"Chat ended", "You left the chat"});
}

// A core that could not remove the chat (its store full) answers so: the chat keeps its files, and
// nothing says it ended.
TEST_F(ConversationPaneTest, AChatTheCoreCouldNotEndKeepsItsFilesAndIsNotToldEnded) {
    const QString folder = ConversationPane::transferDirectory(st_chat);
    ASSERT_TRUE(QFile(folder + "/card.vcf").open(QIODevice::WriteOnly));
    ConversationPane* pane = open(st_chat);
    action(pane, "endChat")->trigger();
    ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
    wm::system::SystemDialog::finish(wm::system::SystemDialog::shownDialogs().first(),
                                     wm::system::SystemUiResult::ConfirmButtonSelection);
    m_core.serve();
    ASSERT_TRUE(m_core.deliverRaw(R"({"requestError":{"request":"requestListRemove","error":"StorageFull"}})"));
    m_core.serve();
    EXPECT_TRUE(wm::system::SystemToast::shownToasts().isEmpty());
    EXPECT_TRUE(QFile::exists(folder + "/card.vcf"));
    EXPECT_EQ(conversations().conversationPresence(st_chat), 0) << "the chat is still listed";
}

// A chat without a message says so where its messages go, until its first comes.
TEST_F(ConversationPaneTest, AChatWithNoMessageSaysSoUntilItsFirstComes) {
    m_core.put("conversation", {{"conversationUri", st_chat},
                                {"participants", QJsonArray{"", st_ann}},
                                {"isConference", false},
                                {"numMessages", "0"},
                                {"lastMessage", "0"}});
    ConversationPane* pane = open(st_chat);
    auto* said = pane->page()->findChild<wm::rillwork::Label*>("noMessagesLabel");
    ASSERT_NE(said, nullptr);
    EXPECT_TRUE(m_core.waitFor([&] { return said->isVisible(); }));
    EXPECT_EQ(said->text(), "No messages yet. What you write below starts the chat.");
    putChat(st_chat, {"", st_ann}, false);
    EXPECT_TRUE(m_core.waitFor([&] { return !said->isVisible(); })) << "its message came";
}

// A long chat swiped through from its newest text to its first and closed keeps nothing of what its
// rows read, while the Chats tab's row of it goes on reading its newest text: the chat's list of
// messages reads through nothing of the conversation's own, and only the message store's retained
// records and the row's newest live on.
TEST_F(ConversationPaneTest, AClosedChatKeepsNothingItsRowsRead) {
    constexpr int texts = 2000;
    for (int id = 1; id <= texts; ++id)
        m_core.put("message", {{"id", QString::number(id)},
                               {"conv", "c1"},
                               {"type", "Text"},
                               {"status", "Delivered"},
                               {"incoming", id % 3 != 0},
                               {"senderUri", id % 3 != 0 ? st_ann : ""},
                               {"message", QString("text %1").arg(id)}});
    m_core.put("conversation", {{"conversationUri", st_chat},
                                {"participants", QJsonArray{"", st_ann}},
                                {"numMessages", QString::number(texts)},
                                {"lastMessage", QString::number(texts)}});
    const pav::ConversationManager::Messages listed = conversations().messages(st_chat);
    ASSERT_TRUE(m_core.waitFor([&] { return listed.size() == texts; }));
    const auto newest = [&] { return listed.at(texts - 1).text(); };
    ASSERT_TRUE(m_core.waitFor([&] { return newest() == QString("text %1").arg(texts); }));

    ConversationPane* pane = open(st_chat);
    QPointer<wm::rillwork::ListView> list = pane->bubbleList()->listView();
    QPointer<BubbleList> bubbles = pane->bubbleList();
    for (int row = texts - 1; row >= 0; row -= 10) {
        list->scrollToItem({row}, wm::rillwork::ScrollAnimation::None);
        m_core.serve();
    }
    const auto shows = [&](int id) {
        wm::rillwork::VisualNode* node = list->rowAt({id - 1});
        return node && BubbleElement::fromVariant(list->dataModel()->data({id - 1})).message.text() ==
                           QString("text %1").arg(id);
    };
    ASSERT_TRUE(m_core.waitFor([&] { return shows(1); })) << "the first text is read";

    m_navigation->performPop(pane);
    ASSERT_TRUE(m_core.waitFor([&] { return !bubbles && !list; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* kept = dynamic_cast<iface::LazyTransformedObservableListImpl<qint64, pav::Message>*>(listed.data());
    ASSERT_NE(kept, nullptr);
    EXPECT_FALSE(kept->cachingSuspended());
    EXPECT_LE(kept->cachedCount(), 1);
    const pav::ConversationManager::MessageStore::Handle store = conversations().messageStore();
    EXPECT_LE(store->loader().keys().size(), store->retentionLimit() + 1);
    EXPECT_EQ(newest(), QString("text %1").arg(texts));
}

TEST_F(ConversationPaneTest, APaneClosesWhenItsChatIsRemovedFromTheLoadedList) {
    ConversationPane* pane = open(st_chat);
    QPointer<wm::rillwork::Page> page = pane->page();
    ASSERT_EQ(m_navigationPane->count(), 1);
    ASSERT_TRUE(m_core.deliverRaw(
        QString(R"({"listRemove":{"type":"conversation","elements":[{"conversationUri":"%1"}]}})").arg(st_chat)));
    ASSERT_TRUE(m_core.waitFor([&] { return m_navigationPane->count() == 0; }));
}

TEST_F(ConversationPaneTest, TheBannerNamesThePartnerShowsTypingAndOpensTheProfile) {
    ConversationPane* pane = open(st_chat);
    auto* oneToOne = qobject_cast<OneToOneChatBanner*>(banner(pane));
    ASSERT_NE(oneToOne, nullptr);
    EXPECT_EQ(oneToOne->objectName(), "banner");
    ASSERT_TRUE(m_core.waitFor([&] { return text(oneToOne, "name") == "Ann"; }));
    EXPECT_EQ(text(oneToOne, "description"), "Available");

    ASSERT_TRUE(
        m_core.deliverRaw(QString(R"({"typingNotification":{"conversationUri":"%1","userUri":"%2","typing":true}})")
                              .arg(st_chat, st_ann)));
    ASSERT_TRUE(m_core.waitFor([&] { return text(oneToOne, "description") == "is writing a message..."; }));
    ASSERT_TRUE(
        m_core.deliverRaw(QString(R"({"typingNotification":{"conversationUri":"%1","userUri":"%2","typing":false}})")
                              .arg(st_chat, st_ann)));
    ASSERT_TRUE(m_core.waitFor([&] { return text(oneToOne, "description") == "Available"; }));

    oneToOne->onEditKeyPressed();
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_EQ(m_opened[0].userUri(), st_ann);
    EXPECT_FALSE(m_opened[0].firstFlag());
}

// A banner made before the core listed its chat shows the partner once the chat arrives, and the
// user's own profile never takes its place.
TEST_F(ConversationPaneTest, ABannerMadeBeforeTheChatIsListedShowsThePartner) {
    const auto profile = [&](const char* name, const char* message) {
        m_core.put(
            "global",
            {{"name", "profile"},
             {"value",
              QJsonObject{{"uri", "pavpim://user/id/me"}, {"displayName", name}, {"personalMessage", message}}}});
    };
    profile("Me", "Mine");
    m_core.put("user", {{"uri", st_ann}, {"displayName", "Ann"}, {"personalMessage", "At the gym"}});
    std::unique_ptr<OneToOneChatBanner> made(
        new OneToOneChatBanner(st_chat, PageContext{SpNavigationContext(), m_activity, m_services}, {}, false));
    EXPECT_EQ(conversations().conversationPresence(st_chat), 2) << "made while the chats load";
    ASSERT_TRUE(m_core.waitFor([&] {
        m_services->pavServices()->globalsManager()->profile();
        return text(made.get(), "name") == "Ann" && text(made.get(), "description") == "At the gym";
    }));
    profile("Me2", "Mine too");
    ASSERT_TRUE(m_core.waitFor([&] { return m_services->pavServices()->globalsManager()->profile().name() == "Me2"; }));
    m_core.serve();
    EXPECT_EQ(text(made.get(), "name"), "Ann");
    EXPECT_EQ(text(made.get(), "description"), "At the gym");
}

class ConversationBannerVideoTest : public ConversationPaneTest {
protected:
    void SetUp() override {
        ConversationPaneTest::SetUp();
        wm::rtcservice::AvailabilityIconData::reset();
    }
    void TearDown() override {
        wm::rtcservice::AvailabilityIconData::reset();
        ConversationPaneTest::TearDown();
    }
    static wm::rillwork::ImageButton* videoButton(OneToOneChatBanner* banner) {
        return banner->profileBanner()->videoChatButton();
    }
    OneToOneChatBanner* shownBanner(bool inVideoCall = false) {
        m_pane = open(st_chat, inVideoCall);
        auto* made = qobject_cast<OneToOneChatBanner*>(banner(m_pane));
        EXPECT_TRUE(made && m_core.waitFor([&] { return text(made, "name") == "Ann"; }));
        return made;
    }
    ConversationPane* m_pane = nullptr;
};

TEST_F(ConversationBannerVideoTest, AVoiceContactIsCalledOncePerClick) {
    wm::rtcservice::AvailabilityIconData::setIcon("2A3BC4D5", true, 1);
    OneToOneChatBanner* shown = shownBanner();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(m_core.waitFor([&] { return videoButton(shown) != nullptr; }));
    EXPECT_EQ(videoButton(shown)->defaultImageSource().toString(),
              "asset:///images/VideoVoiceChat/VoiceChat_Online_ChatBanner.png");
    videoButton(shown)->click();
    EXPECT_EQ(wm::rtcservice::AvailabilityIconData::startedCalls().size(), 1);
    // The availability monitor runs again while the button stays: still one call per click.
    putContact(st_ann, "Ann B", {"2A3BC4D5"});
    ASSERT_TRUE(m_core.waitFor([&] { return text(shown, "name") == "Ann B"; }));
    videoButton(shown)->click();
    EXPECT_EQ(wm::rtcservice::AvailabilityIconData::startedCalls().size(), 2);
    EXPECT_FALSE(shown->extraVideoCallButtonsVisible());
}

TEST_F(ConversationBannerVideoTest, AVideoContactGetsTheChooserFirst) {
    wm::rtcservice::AvailabilityIconData::setIcon("2A3BC4D5", true, 0);
    OneToOneChatBanner* shown = shownBanner();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(m_core.waitFor([&] { return videoButton(shown) != nullptr; }));
    videoButton(shown)->click();
    EXPECT_TRUE(shown->extraVideoCallButtonsVisible());
    EXPECT_TRUE(wm::rtcservice::AvailabilityIconData::startedCalls().isEmpty());
    shown->findChild<wm::rillwork::ImageButton*>("videoCallVoiceButton")->click();
    EXPECT_EQ(wm::rtcservice::AvailabilityIconData::startedCalls().size(), 1);
    shown->dismissExtraVideoCallButtons();
    EXPECT_FALSE(shown->extraVideoCallButtonsVisible());
}

TEST_F(ConversationBannerVideoTest, InACallTheButtonOnlyClosesThePane) {
    wm::rtcservice::AvailabilityIconData::setIcon("2A3BC4D5", true, 0);
    OneToOneChatBanner* shown = shownBanner(true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(text(shown, "descriptionInCall"), "in a call");
    ASSERT_NE(videoButton(shown), nullptr);
    EXPECT_EQ(videoButton(shown)->defaultImageSource().toString(),
              "asset:///images/VideoVoiceChat/videochat_switch_idle.png");
    videoButton(shown)->click();
    EXPECT_TRUE(wm::rtcservice::AvailabilityIconData::startedCalls().isEmpty());
    ASSERT_TRUE(m_core.waitFor([&] { return m_navigationPane->count() == 0; }));
}

}  // namespace
}  // namespace pavui
