// The group chat page over the whole services bundle, the groups service played by a scripted PPS
// daemon and the typing timer by a hand-run clock: sending and typing notices, "Clear Chat" with
// undo, the actions by messages and rights, copy and e-mail, a removed chat, leaving, the typing
// banner, and the chat's history sheet.
#include "GroupListsSupport.h"
#include "iface/Scheduler.h"
#include "pav/GroupConversationManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/SmartTextArea.h"
#include "pavui/bubbles/GroupBubbleList.h"
#include "pavui/groups/GroupChatHistorySheet.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/textBounds.h"
#include "platform/pim/account/AccountService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UserActions.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/PpsObject.h"

#include "iface/tests/TimeoutRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pavtest::listsGroupUri;
using wm::rillwork::AbstractActionItem;

const QString chatUri = QStringLiteral("tuqpim://conversation/1-7");

// The typing timer, run by hand.
class TypingClock : public iface::testing::TimeoutRecorder {
public:
    void start(int delayMs) override {
        starts << delayMs;
        running = true;
    }
    void stop() override { running = false; }
    long long now() override { return 0; }
    void fire() {
        ASSERT_TRUE(running);
        running = false;
        timeout();
    }

    QList<int> starts;
    bool running = false;
};

QJsonObject chatJson(const char* name, bool canDelete = true, const QStringList& typing = {},
                     const char* keep = "3 days") {
    return QJsonObject{{"uri", chatUri},
                       {"name", name},
                       {"groupUri", listsGroupUri},
                       {"canDelete", canDelete},
                       {"keepMessagesFor", keep},
                       {"groupConversationStartedTyping", QJsonArray::fromStringList(typing)}};
}

QJsonObject messageJson(const char* id, const char* sender, const char* text) {
    return QJsonObject{{"messageId", id},
                       {"incoming", true},
                       {"senderUri", QString("tuqpim://groupContact/%1").arg(sender)},
                       {"message", text},
                       {"timestamp", "1781092800"}};
}

class GroupConversationPaneTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        m_navPane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navPane.get()));
        m_groupHold = m_services->groupManager()->groups();
        listGroup(true);
        listChat(chatJson("Plans"));
        const auto chats = m_services->groupManager()->groupConversationManager();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return chats->conversationExistence(chatUri) == pav::GroupConversationManager::Exists; }, 5000));
        wm::system::InvokeManager::reset();
    }
    void tearDownUi() override {
        m_navPane.reset();
        settle();
        m_navigation.reset();
        m_groupHold.reset();
        wm::pim::account::AccountService::setAccounts({});
        wm::system::InvokeManager::reset();
    }

    void listGroup(bool admin) {
        listAll(
            "group", "",
            {QJsonObject{{"uri", listsGroupUri}, {"name", "Hikers"}, {"description", "Trails"}, {"isAdmin", admin}}});
    }
    void listChat(const QJsonObject& chat) { listAll("groupConversation", listsGroupUri, {chat}); }
    void changeChat(const QJsonObject& chat) { listChange("groupConversation", listsGroupUri, {chat}); }
    void waitFor(const std::function<bool()>& condition) {
        ASSERT_TRUE(QTest::qWaitFor(condition, 60000));
        settle();
    }

    // The pane pushed, its messages listed.
    GroupConversationPane* open(const QJsonArray& messages = {messageJson("m1", "A", "hello"),
                                                              messageJson("m2", "B", "<b>hi</b>")}) {
        m_clock = new TypingClock;
        auto* banner = new ProfileBannerForGroup(m_services, listsGroupUri, m_navigation, m_activity, {});
        auto* pane = new GroupConversationPane(PageContext{m_navigation, m_activity, m_services}, chatUri, banner, {},
                                               {}, QSharedPointer<iface::Scheduler>(m_clock));
        m_navigation->push(pane, true);
        m_banner = banner;
        settle();
        listAll("groupMessage", chatUri, messages);
        waitFor([&] { return shown(pane) == messages.size(); });
        m_sentOnOpen = sentAll();
        return pane;
    }
    // The user goes back from the chat: its page goes.
    void close(GroupConversationPane* pane) {
        QPointer<GroupConversationPane> gone(pane);
        m_navPane->pop();
        waitFor([&] { return gone.isNull(); });
    }
    static int shown(GroupConversationPane* pane) { return pane->bubbleList()->rows().size(); }
    static SmartTextArea* input(GroupConversationPane* pane) {
        return pane->page()->findChild<SmartTextArea*>("input");
    }
    static AbstractActionItem* action(GroupConversationPane* pane, const char* name) {
        return pane->page()->findChild<AbstractActionItem*>(QLatin1String(name));
    }
    wm::system::SystemToast* toast() const { return m_activity->currentToast(); }
    void endToast(int result) {
        ASSERT_NE(toast(), nullptr);
        wm::system::SystemToast::finish(toast(), result);
        settle();
    }
    QString bannerText() const {
        return m_banner->findChild<wm::rillwork::Label*>(QStringLiteral("description"))->text();
    }
    // Everything written to the groups service since the last call, as "kind" or "kind value".
    QStringList sentAll() {
        QStringList out;
        iface::testing::turnLoop();
        m_services->pavServices()->tuqPipe()->requests().send(pav::Requests::make("testMarker", pav::JsonWriter::Null));
        for (std::string frame = m_daemon.read(m_tuq); !frame.empty(); frame = m_daemon.read(m_tuq)) {
            const QString line = QString::fromStdString(frame);
            if (line.contains("testMarker")) return out;
            const QJsonObject request = QJsonDocument::fromJson(line.section("json:", 1).trimmed().toUtf8()).object();
            if (request.isEmpty()) continue;
            const QString kind = request.keys().first();
            const QJsonObject fields = request.value(kind).toObject();
            QString value;
            for (const char* key : {"message", "keepMessagesFor", "id"})
                if (fields.contains(key)) value = fields.value(key).toString();
            // The message list's own request counts; look-ups of senders and other lists do not.
            if (kind.startsWith("request") && (kind != "requestListAll" || fields.value("type") != "groupMessage"))
                continue;
            out << (value.isNull() ? kind : kind + ' ' + value);
        }
        ADD_FAILURE() << "the marker never came";
        return out;
    }

    std::unique_ptr<wm::rillwork::NavigationPane> m_navPane;
    SpNavigationContext m_navigation;
    pav::GroupManager::GroupList::Handle m_groupHold;
    TypingClock* m_clock = nullptr;
    QPointer<ProfileBannerForGroup> m_banner;
    QStringList m_sentOnOpen;
};

TEST_F(GroupConversationPaneTest, SendsTextAsTypedAndTellsOfTypingOncePerMessage) {
    GroupConversationPane* pane = open();
    SmartTextArea* field = input(pane);
    ASSERT_NE(field, nullptr);
    AbstractActionItem* send = action(pane, "sendMessage");
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->title(), "Send");
    EXPECT_EQ(send->actionBarPlacement(), wm::rillwork::ActionBarPlacement::OnBar) << "where a user looks for it";

    // Blank: the action stays off and the keyboard's send key sends nothing.
    field->textArea()->type("   ");
    EXPECT_FALSE(send->isEnabled());
    field->textArea()->submit();
    EXPECT_EQ(m_clock->starts, QList<int>({10000}));
    EXPECT_EQ(sentAll(), QStringList());

    // Sent within the delay: no typing notice, the text with its spaces.
    field->textArea()->type("  hi there ");
    EXPECT_TRUE(send->isEnabled());
    emit send->triggered();
    EXPECT_EQ(sentAll(), QStringList({"groupMessageSend   hi there "}));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(send->isEnabled()) << "nothing left to send";
    EXPECT_FALSE(m_clock->running);

    // The delay passes: one notice; more typing before the next send arms nothing.
    field->textArea()->type("a");
    field->textArea()->type("ab");
    EXPECT_EQ(m_clock->starts, QList<int>({10000, 10000}));
    m_clock->fire();
    field->textArea()->type("abc");
    EXPECT_EQ(m_clock->starts.size(), 2);
    EXPECT_EQ(sentAll(), QStringList({"groupConversationTypingStarted"}));
    field->textArea()->submit();
    EXPECT_EQ(sentAll(), QStringList({"groupMessageSend abc"}));
    field->textArea()->type("d");
    EXPECT_EQ(m_clock->starts.size(), 3) << "the next message arms the timer again";
}

// A group's text is read beside the chats' texts: it stops at what the core keeps of one.
TEST_F(GroupConversationPaneTest, ATextStopsAtWhatTheCoreKeepsOfAChatsText) {
    GroupConversationPane* pane = open();
    SmartTextArea* field = input(pane);
    ASSERT_NE(field, nullptr);
    field->textArea()->type(QString(textBounds::groupText + 5, 'w'));
    EXPECT_EQ(field->text(), QString(textBounds::groupText, 'w'));
    EXPECT_EQ(textBounds::groupText, textBounds::chatText);
}

// A text the service did not keep comes back into the field, before what was typed since, with a
// toast that says why; sent again it goes once.
TEST_F(GroupConversationPaneTest, ATextTheServiceRefusedComesBackWithWhyAndGoesOnceAgain) {
    struct Case {
        const char* error;
        const char* told;
    };
    const Case cases[] = {
        {"StorageFull",
         "Not sent: the phone's storage is full. Your message is back in the box; send it again once there is room."},
        {"StorageError", "Not sent: the phone's storage failed. Your message is back in the box; send it again."},
        {"NotFound", "Not sent: the chat is no longer there. Your message is back in the box."},
    };
    GroupConversationPane* pane = open();
    SmartTextArea* field = input(pane);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.error);
        field->textArea()->type("first");
        field->textArea()->submit();
        EXPECT_EQ(sentAll(), QStringList({"groupMessageSend first"}));
        field->textArea()->type("typed since");
        deliver(QString(R"({"groupMessageError":{"conversationMessagesUri":"%1","message":"first","error":"%2"}})")
                    .arg(chatUri, row.error));
        waitFor([&] { return toast() != nullptr; });
        EXPECT_EQ(toast()->body(), row.told);
        EXPECT_EQ(field->text(), "first\ntyped since");
        EXPECT_TRUE(action(pane, "sendMessage")->isEnabled());
        endToast(0);
        emit action(pane, "sendMessage")->triggered();
        EXPECT_EQ(sentAll(), QStringList({"groupMessageSend first\ntyped since"}));
        EXPECT_EQ(field->text(), "");
        EXPECT_EQ(toast(), nullptr) << "told once";
    }
}

// A refusal that comes while the chat's page is closed waits for it: opened, the page gives the
// text back in its field with the toast; a page opened again tells nothing more.
TEST_F(GroupConversationPaneTest, ATextRefusedWhileThePageIsClosedComesBackWhenItOpens) {
    GroupConversationPane* pane = open();
    input(pane)->textArea()->type("first");
    input(pane)->textArea()->submit();
    EXPECT_EQ(sentAll(), QStringList({"groupMessageSend first"}));
    close(pane);
    deliver(QString(R"({"groupMessageError":{"conversationMessagesUri":"%1","message":"first","error":"StorageFull"}})")
                .arg(chatUri));
    settle();
    EXPECT_EQ(toast(), nullptr) << "no page to tell it on";
    pane = open();
    waitFor([&] { return toast() != nullptr; });
    EXPECT_EQ(
        toast()->body(),
        "Not sent: the phone's storage is full. Your message is back in the box; send it again once there is room.");
    EXPECT_EQ(input(pane)->text(), "first");
    EXPECT_TRUE(action(pane, "sendMessage")->isEnabled());
    endToast(0);
    close(pane);
    pane = open();
    settle();
    EXPECT_EQ(toast(), nullptr) << "told once";
    EXPECT_EQ(input(pane)->text(), "first") << "still in the box";
    emit action(pane, "sendMessage")->triggered();
    EXPECT_EQ(sentAll(), QStringList({"groupMessageSend first"}));
}

TEST_F(GroupConversationPaneTest, TheUnsentTextStaysWithTheChat) {
    GroupConversationPane* pane = open();
    input(pane)->textArea()->type("draft");
    input(pane)->textArea()->submit();
    sentAll();
    input(pane)->setText("left unsent", true);
    m_navigation->performPop(pane);
    settle();
    GroupConversationPane* again = open();
    EXPECT_EQ(input(again)->text(), "left unsent");
    EXPECT_EQ(m_clock->starts, QList<int>()) << "a restored text is no typing";
    again->setText("shared");
    EXPECT_EQ(input(again)->text(), "shared");
}

// A chat without a message says so where its messages go, once they are in: drawn with no fault of
// the layout check; its first message takes the words away, clearing the chat brings them back.
TEST_F(GroupConversationPaneTest, AChatWithNoMessageSaysSoUntilItsFirstComes) {
    GroupConversationPane* pane = open({});
    auto* said = pane->page()->findChild<wm::rillwork::Label*>("noMessagesLabel");
    ASSERT_NE(said, nullptr);
    waitFor([&] { return said->isVisible(); });
    EXPECT_EQ(said->text(), "No messages yet. What you write below starts the chat.");
    wm::rillwork::Application::instance()->setScene(m_navPane.get());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    EXPECT_EQ(renderer.faults(), QStringList());
    wm::rillwork::Application::instance()->setScene(nullptr);

    listAdd("groupMessage", chatUri, {messageJson("m1", "A", "hello")});
    waitFor([&] { return shown(pane) == 1; });
    EXPECT_FALSE(said->isVisible());
    emit action(pane, "clearChat")->triggered();
    settle();
    EXPECT_TRUE(said->isVisible()) << "a cleared chat holds none";
    endToast(wm::system::SystemUiResult::ButtonSelection);
    EXPECT_FALSE(said->isVisible());
}

TEST_F(GroupConversationPaneTest, ClearChatHidesUntilUndoOrCommitsOnceWhenTheToastEnds) {
    GroupConversationPane* pane = open();
    emit action(pane, "clearChat")->triggered();
    EXPECT_EQ(shown(pane), 0);
    settle();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "Chat cleared");
    EXPECT_EQ(toast()->button()->label(), "Undo");
    EXPECT_FALSE(action(pane, "copyChat")->isEnabled());
    // A message arriving meanwhile is shown.
    listAdd("groupMessage", chatUri, {messageJson("m3", "A", "late")});
    waitFor([&] { return shown(pane) == 1; });
    endToast(wm::system::SystemUiResult::ButtonSelection);
    EXPECT_EQ(shown(pane), 3);
    EXPECT_EQ(sentAll(), QStringList());

    // The toast times out.
    emit action(pane, "clearChat")->triggered();
    endToast(wm::system::SystemUiResult::Other);
    EXPECT_EQ(shown(pane), 0);
    EXPECT_EQ(sentAll(), QStringList({"groupConversationClear"}));

    // Another toast takes its place.
    listAll("groupMessage", chatUri, {messageJson("m4", "A", "again")});
    waitFor([&] { return shown(pane) == 1; });
    emit action(pane, "clearChat")->triggered();
    m_activity->showSystemToast("another");
    settle();
    EXPECT_EQ(sentAll(), QStringList({"groupConversationClear"}));
    endToast(wm::system::SystemUiResult::Other);
    EXPECT_EQ(sentAll(), QStringList());
}

// "Chat cleared" sits at the bottom of the screen, its Undo at hand, over the input area, which
// takes nothing while it shows (a toast over a field a user types into is a fault of the drawing)
// and keeps what it holds; once the toast ends the field takes typing again.
// The clear's toast sits at the bottom, its Undo at hand, over the input area and not on it: what
// is typed there stays in sight and in reach.
TEST_F(GroupConversationPaneTest, TheClearToastSitsAtTheBottomOverTheFieldWhichStaysInReach) {
    GroupConversationPane* pane = open();
    input(pane)->textArea()->type("half typed");
    wm::rillwork::Application::instance()->setScene(m_navPane.get());
    wm::rillwork::SceneRenderer renderer;
    for (int result : {wm::system::SystemUiResult::ButtonSelection, wm::system::SystemUiResult::Other}) {
        emit action(pane, "clearChat")->triggered();
        settle();
        ASSERT_NE(toast(), nullptr);
        EXPECT_EQ(toast()->position(), wm::system::SystemUiPosition::BottomCenter);
        renderer.render();
        const QRect toastRect = renderer.rectOf(toast());
        const QRect page = renderer.rectOf(pane->page());
        const QRect field = renderer.rectOf(input(pane)->textArea());
        EXPECT_GT(toastRect.top(), page.center().y()) << "in the bottom half";
        EXPECT_LT(toastRect.bottom(), field.top()) << "over the field, not on it";
        EXPECT_EQ(renderer.faults(), QStringList());
        EXPECT_TRUE(wm::rillwork::user::enabled(input(pane)->textArea(), nullptr));
        endToast(result);
        EXPECT_EQ(input(pane)->text(), "half typed");
    }
    wm::rillwork::Application::instance()->setScene(nullptr);
}

TEST_F(GroupConversationPaneTest, ActionsFollowTheMessagesAndTheRightToDelete) {
    GroupConversationPane* pane = open({});
    for (const char* name : {"clearChat", "copyChat", "emailChat"}) {
        ASSERT_NE(action(pane, name), nullptr) << name;
        EXPECT_FALSE(action(pane, name)->isEnabled()) << name;
    }
    EXPECT_EQ(action(pane, "emailChat")->title(), "Email Chat");
    listAdd("groupMessage", chatUri, {messageJson("m1", "A", "hello")});
    waitFor([&] { return shown(pane) == 1; });
    for (const char* name : {"clearChat", "copyChat", "emailChat"})
        EXPECT_TRUE(action(pane, name)->isEnabled()) << name;

    auto deleteAction = [&] { return pane->page()->findChild<wm::rillwork::DeleteActionItem*>("deleteChat"); };
    ASSERT_NE(deleteAction(), nullptr) << "an administrator, a chat that can go";
    EXPECT_EQ(deleteAction()->title(), "Delete Chat");
    listGroup(false);
    waitFor([&] { return deleteAction() == nullptr; });
    listGroup(true);
    waitFor([&] { return deleteAction() != nullptr; });
    changeChat(chatJson("Plans", false));
    waitFor([&] { return deleteAction() == nullptr; });
    changeChat(chatJson("Plans", true));
    waitFor([&] { return deleteAction() != nullptr; });
    EXPECT_EQ(pane->page()->findChildren<wm::rillwork::DeleteActionItem*>().size(), 1);

    // Cancel sends nothing; Delete sends the delete and leaves the page.
    emit deleteAction()->triggered();
    auto* question = pane->findChild<OkCancelDialog*>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->dialog()->findChild<wm::rillwork::Label*>("dialogTextLabel")->text(),
              "All messages in this chat will be deleted for all members. This action cannot be undone.");
    question->dialog()->findChild<wm::rillwork::Button*>("cancelButton")->click();
    settle();
    EXPECT_EQ(sentAll(), QStringList());
    emit deleteAction()->triggered();
    pane->findChild<OkCancelDialog*>()->dialog()->findChild<wm::rillwork::Button*>("actionButton")->click();
    EXPECT_EQ(sentAll().mid(0, 1), QStringList({"groupConversationDelete"}));
    settle();
    EXPECT_EQ(m_navPane->count(), 0);
}

TEST_F(GroupConversationPaneTest, CopiesAndMailsTheTranscriptUnchanged) {
    GroupConversationPane* pane = open();
    listAdd("groupContact", "",
            {QJsonObject{{"uri", "tuqpim://groupContact/A"}, {"displayName", "Ann"}},
             QJsonObject{{"uri", "tuqpim://groupContact/B"}, {"displayName", "B & <Bo>"}}});
    const QString transcript = "Ann: hello\nB & <Bo>: <b>hi</b>\n";
    waitFor([&] { return pane->bubbleList()->conversationText() == transcript; });

    emit action(pane, "copyChat")->triggered();
    EXPECT_EQ(QString::fromUtf8(wm::system::Clipboard().value("text/plain")), transcript);
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "Chat copied");

    // No account: the toast, nothing invoked.
    emit action(pane, "emailChat")->triggered();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "Email accounts haven't been added yet.");
    EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());

    wm::pim::account::AccountService::setAccounts({wm::pim::account::Account(3, {7}, {})});
    emit action(pane, "emailChat")->triggered();
    const QList<wm::system::InvokeRequest> invoked = wm::system::InvokeManager::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0].target(), "sys.pim.uib.email.hybridcomposer");
    EXPECT_EQ(invoked[0].action(), "wm.action.COMPOSE");
    bool ok = false;
    const QVariantMap mail = wm::PpsObject::decode(invoked[0].data(), &ok).value("data").toMap();
    ASSERT_TRUE(ok);
    EXPECT_EQ(mail.value("subject").toString(), "Hikers's Chat: Plans");
    EXPECT_EQ(mail.value("body").toString(), "From Group: Hikers\n\n" + transcript);
    settle();
}

TEST_F(GroupConversationPaneTest, ARemovedChatRefusesToSendAndKeepsItsTitles) {
    GroupConversationPane* pane = open();
    auto* removed = pane->page()->findChild<wm::rillwork::Label*>("discussionRemovedLabel");
    ASSERT_NE(removed, nullptr);
    EXPECT_FALSE(removed->isVisible());
    EXPECT_EQ(bannerText(), "Plans");
    listAll("groupConversation", listsGroupUri, {});
    waitFor([&] { return removed->isVisible(); });
    EXPECT_EQ(action(pane, "clearChat")->title(), "Clear Chat");
    input(pane)->textArea()->type("anyone?");
    input(pane)->textArea()->submit();
    ASSERT_NE(toast(), nullptr);
    EXPECT_EQ(toast()->body(), "This discussion has been removed");
    EXPECT_EQ(sentAll(), QStringList());
}

TEST_F(GroupConversationPaneTest, TheBannerShowsWhoIsTypingAsPlainText) {
    open();
    EXPECT_EQ(bannerText(), "Plans");
    changeChat(chatJson("Plans", true, {"Ann", "<i>Bo</i>"}));
    waitFor([&] { return bannerText() != "Plans"; });
    EXPECT_EQ(bannerText(), "Typing: Ann, <i>Bo</i>");
    EXPECT_EQ(m_banner->findChild<wm::rillwork::Label*>("description")->textFormat(), wm::rillwork::TextFormat::Plain);
    changeChat(chatJson("Plans"));
    waitFor([&] { return bannerText() == "Plans"; });
}

TEST_F(GroupConversationPaneTest, TheMarkGoesOnceTheMessagesAreInAndLeavingAsksForThemAgain) {
    QJsonObject marked = chatJson("Plans");
    marked["isUpdated"] = true;
    changeChat(marked);
    GroupConversationPane* pane = open();
    EXPECT_EQ(m_sentOnOpen.count("groupClearSplatConversation"), 1) << m_sentOnOpen.join(", ").toStdString();
    m_navigation->performPop(pane);
    settle();
    EXPECT_EQ(m_navPane->count(), 0);
    EXPECT_EQ(sentAll(), QStringList({"groupClearSplatConversation", "requestListAll " + chatUri}));
}

TEST_F(GroupConversationPaneTest, TheHistorySheetFollowsTheSettingAndStoresTheChoice) {
    GroupConversationPane* pane = open();
    emit action(pane, "messageHistory")->triggered();
    GroupChatHistorySheet* sheet = pane->historySheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->sheet()->isOpened());
    auto* options = sheet->sheet()->findChild<wm::rillwork::RadioGroup*>("keepMessageFor");
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(options->selectedValue().toString(), "3 days");

    changeChat(chatJson("Plans", true, {}, "1 week"));
    waitFor([&] { return options->selectedValue().toString() == "1 week"; });
    changeChat(chatJson("Plans", true, {}, "no such"));
    settle();
    EXPECT_EQ(options->selectedValue().toString(), "1 week") << "an unknown value moves nothing";

    emit sheet->sheet()->findChild<AbstractActionItem*>("doneAction")->triggered();
    EXPECT_FALSE(sheet->sheet()->isOpened());
    EXPECT_EQ(sentAll(), QStringList({"groupConversationOptionsEdit 1 week"}));
}

TEST_F(GroupConversationPaneTest, TheHistorySheetsCancelClosesItAndStoresNothing) {
    GroupConversationPane* pane = open();
    emit action(pane, "messageHistory")->triggered();
    GroupChatHistorySheet* sheet = pane->historySheet();
    ASSERT_NE(sheet, nullptr);
    auto* options = sheet->sheet()->findChild<wm::rillwork::RadioGroup*>("keepMessageFor");
    ASSERT_NE(options, nullptr);
    options->setSelectedIndex(0);
    sentAll();
    sheet->sheet()->findChild<AbstractActionItem*>("cancelAction")->trigger();
    EXPECT_FALSE(sheet->sheet()->isOpened());
    settle();
    EXPECT_EQ(sentAll(), QStringList());
}

TEST_F(GroupConversationPaneTest, TheInputSitsUnderTheMessagesAsInTheOneToOneChat) {
    GroupConversationPane* pane = open();
    auto* app = wm::rillwork::Application::instance();
    app->setScene(m_navPane.get());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    const QRect banner = renderer.rectOf(m_banner);
    const QRect messages = renderer.rectOf(pane->bubbleList()->listView());
    const QRect typed = renderer.rectOf(input(pane));
    app->setScene(nullptr);
    ASSERT_FALSE(banner.isNull());
    ASSERT_FALSE(messages.isNull());
    ASSERT_FALSE(typed.isNull());
    EXPECT_LE(banner.bottom(), messages.top()) << "the banner on top";
    EXPECT_LE(messages.bottom(), typed.top()) << "the input under the messages";
}

}  // namespace
}  // namespace pavui
