// A group's chat pages over the whole services bundle, the groups service played by a scripted PPS
// daemon: the chat rows and their order, the new chat sheet and the discussion picker.
#include "GroupListsSupport.h"
#include "pav/GroupConversationManager.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UiServices.h"
#include "pavui/groups/DeleteGroupChatDialog.h"
#include "pavui/groups/GroupAddNewChatSheet.h"
#include "pavui/groups/GroupChatListPane.h"
#include "pavui/groups/GroupChatRows.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/groups/GroupDiscussionPickerViewer.h"
#include "pavui/groups/GroupPaneCallbacks.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/SystemToast.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pavtest::listsGroupUri;

const QString generalUri = "tuqpim://conversation/1-General";
const QString plansUri = "tuqpim://conversation/1-Plans";
const QString tripUri = "tuqpim://conversation/1-Trip";
const QString quietUri = "tuqpim://conversation/1-Quiet";

template <class T = QObject>
T* child(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

QJsonObject chatJson(const QString& uri, const char* name, bool general = false, bool updated = false,
                     bool canDelete = true) {
    return QJsonObject{{"uri", uri},           {"name", name},           {"generalDiscussion", general},
                       {"isUpdated", updated}, {"canDelete", canDelete}, {"groupUri", listsGroupUri}};
}

QJsonObject messageJson(const QString& id, const QString& text, qint64 time) {
    return QJsonObject{{"messageId", id},
                       {"message", text},
                       {"timestamp", QString::number(time)},
                       {"senderUri", "tuqpim://groupContact/0000000B"}};
}

class GroupChatPagesTest : public pavtest::GroupListsFixture {
protected:
    void SetUp() override {
        GroupListsFixture::SetUp();
        m_chatManager = m_services->groupManager()->groupConversationManager();
        m_allChats = m_chatManager->conversations();
    }
    void tearDownUi() override {
        m_navigationPane.reset();
        settle();
        m_navigation.reset();
        m_picker.reset();
        m_sheet.reset();
        m_rows.reset();
        settle();
    }
    void TearDown() override {
        GroupListsFixture::TearDown();
        m_allChats = {};
        m_chatManager.reset();
    }

    // The user's one group, administered by the user or not.
    void listGroup(bool admin) {
        const QJsonObject group{{"uri", listsGroupUri}, {"name", "Family"}, {"isAdmin", admin}};
        deliver(R"({"listAll":{"type":"group"}})");
        deliver(R"({"listChunk":{"type":"group","last":true,"elements":)" + compact({group}) + "}}");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return m_services->groupManager()->group(listsGroupUri).uri() != ""; }, 5000));
    }
    void listChats(const QJsonArray& chats) {
        listAll("groupConversation", listsGroupUri, chats);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_allChats->size() == chats.size(); }, 5000));
        settle();
    }
    // The group with the general discussion ("Everyone") and "Plans".
    void twoChats(bool admin = true) {
        listGroup(admin);
        listChats({chatJson(generalUri, "Everyone", true), chatJson(plansUri, "Plans")});
    }
    void listMessages(const QString& chatUri, const QJsonArray& messages) {
        listAll("groupMessage", chatUri, messages);
    }

    QString toastText() const { return m_activity->currentToast() ? m_activity->currentToast()->body() : QString(); }
    // Answers the open question of the chat list: its action button (Delete) or Cancel. False
    // when none is open.
    bool answerDelete(GroupChatListPane* pane, bool confirm) {
        const QList<DeleteGroupChatDialog*> open = pane->findChildren<DeleteGroupChatDialog*>();
        if (open.size() != 1) return false;
        open.first()->dialog()->findChild<wm::rillwork::Button*>(confirm ? "actionButton" : "cancelButton")->click();
        settle();
        return true;
    }
    void endToast() {
        if (m_activity->currentToast()) wm::system::SystemToast::finish(m_activity->currentToast(), 4);
        settle();
    }
    GroupAddNewChatSheet* openSheet(GroupAddNewChatSheet::CreatedCallback callback = {}) {
        m_sheet.reset(new GroupAddNewChatSheet(m_services, m_activity, listsGroupUri, std::move(callback)));
        return m_sheet.get();
    }
    SmartTextArea* topic() const { return child<SmartTextArea>(m_sheet->dialog(), "newChatTextArea"); }

    // "name@time" of the rows in order.
    static QStringList names(const GroupChatRows::Rows& rows) {
        QStringList out;
        for (int i = 0; i < rows->size(); ++i)
            out << rows->at(i).value("name").toString() + '@' + rows->at(i).value("timestampAsLong").toString();
        return out;
    }
    void waitForRows(const GroupChatRows& rows, const QStringList& expected) {
        (void)QTest::qWaitFor([&] { return names(rows.rows()) == expected; }, 5000);
        EXPECT_EQ(names(rows.rows()), expected);
    }

    // A chat list pane pushed on the navigation pane, with real banners.
    GroupChatListPane* pushChatList() {
        m_navigationPane = std::make_unique<wm::rillwork::NavigationPane>();
        m_navigation.reset(new NavigationContext(m_navigationPane.get()));
        const QSharedPointer<AllServices> services = m_services;
        const SpActivityContext activity = m_activity;
        QSharedPointer<GroupPaneCallbacks> callbacks(new GroupPaneCallbacks(
            [services, activity](SpNavigationContext navigation, QString groupUri) {
                return new ProfileBannerForGroup(services, groupUri, navigation, activity, {});
            },
            {}));
        auto* pane = new GroupChatListPane(PageContext{m_navigation, m_activity, m_services}, listsGroupUri, callbacks);
        m_navigation->push(pane, false);
        settle();
        return pane;
    }
    // The chat URI of the conversation pane on top, empty for another page.
    QString topChat() const {
        auto* top = m_navigationPane ? m_navigationPane->top() : nullptr;
        auto* pane = top ? top->findChild<GroupConversationPane*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
        return pane ? pane->conversationUri() : QString();
    }

    QSharedPointer<pav::GroupConversationManager> m_chatManager;
    pav::GroupConversationManager::Conversations m_allChats;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane;
    SpNavigationContext m_navigation;
    std::unique_ptr<GroupAddNewChatSheet> m_sheet;
    std::unique_ptr<GroupDiscussionPickerViewer> m_picker;
    std::unique_ptr<GroupChatRows> m_rows;
};

TEST_F(GroupChatPagesTest, RowsOrderNewestFirstWithChatsWithoutTimesLast) {
    listGroup(true);
    listChats({chatJson(generalUri, "Everyone", true, true), chatJson(plansUri, "Plans", false, false, false),
               chatJson(tripUri, "Trip"), chatJson(quietUri, "Quiet")});
    m_rows = std::make_unique<GroupChatRows>(m_services->groupManager(), m_services->uiServices()->timestampManager(),
                                             listsGroupUri, true);
    GroupChatRows picker(m_services->groupManager(), m_services->uiServices()->timestampManager(), listsGroupUri,
                         false);
    const qint64 late = (qint64(1) << 40) + 7;
    struct Step {
        const char* what;
        QString chat;
        QJsonArray messages;
        QStringList order;
    };
    const QList<Step> steps = {
        {"a chat at 100",
         plansUri,
         {messageJson("p1", "older", 50), messageJson("p2", "plans", 100)},
         {"Plans@100", "Everyone@0", "Trip@0", "Quiet@0"}},
        {"a newer chat first",
         tripUri,
         {messageJson("t1", "trip", 200)},
         {"Trip@200", "Plans@100", "Everyone@0", "Quiet@0"}},
        {"the general discussion by its time",
         generalUri,
         {messageJson("g1", "hello", 150)},
         {"Trip@200", "Everyone@150", "Plans@100", "Quiet@0"}},
        {"times beyond 32 bits",
         plansUri,
         {messageJson("p3", "later", late)},
         {"Plans@" + QString::number(late), "Trip@200", "Everyone@150", "Quiet@0"}},
        {"a message at time 0 sorts with the chats without one",
         tripUri,
         {messageJson("t2", "zero", 0)},
         {"Plans@" + QString::number(late), "Everyone@150", "Trip@0", "Quiet@0"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        listMessages(step.chat, step.messages);
        waitForRows(*m_rows, step.order);
        waitForRows(picker, step.order);
    }

    const QVariantMap plans = m_rows->rows()->at(0);
    EXPECT_EQ(plans.value("lastMessage").toString(), "later");
    EXPECT_EQ(plans.value("groupConversationUri").toString(), plansUri);
    EXPECT_FALSE(plans.value("isGeneral").toBool());
    EXPECT_FALSE(plans.value("canDelete").toBool());
    EXPECT_TRUE(plans.value("isAdmin").toBool());
    const QVariantMap general = m_rows->rows()->at(1);
    EXPECT_TRUE(general.value("isGeneral").toBool());
    EXPECT_FALSE(general.value("timestamp").toString().isEmpty());
    EXPECT_TRUE(general.value("showSplat").toBool());
    EXPECT_TRUE(general.value("canDelete").toBool());
    const QVariantMap quiet = m_rows->rows()->at(3);
    EXPECT_EQ(quiet.value("lastMessage").toString(), "");
    EXPECT_EQ(quiet.value("timestamp").toString(), "");
    EXPECT_FALSE(picker.rows()->at(0).contains("canDelete"));
    EXPECT_FALSE(picker.rows()->at(0).contains("isAdmin"));

    // The service reports the chat read: its mark clears.
    listChange("groupConversation", listsGroupUri, {chatJson(generalUri, "Everyone", true, false)});
    (void)QTest::qWaitFor([&] { return !m_rows->rows()->at(1).value("showSplat").toBool(); }, 5000);
    EXPECT_FALSE(m_rows->rows()->at(1).value("showSplat").toBool());
}

TEST_F(GroupChatPagesTest, RowPathsThatAreNotARowAreIgnored) {
    twoChats();
    GroupChatRows rows(m_services->groupManager(), m_services->uiServices()->timestampManager(), listsGroupUri, true);
    QVariantMap row;
    for (const QVariantList& path : QList<QVariantList>{{}, {"0"}, {1.0}, {2}, {-1}, {QVariant()}}) {
        SCOPED_TRACE(QVariant(path).toString().toStdString());
        EXPECT_FALSE(rows.rowAt(path, &row));
    }
    EXPECT_TRUE(rows.rowAt({1}, &row));
    EXPECT_TRUE(rows.rowAt({qlonglong(0), 3}, &row));
}

TEST_F(GroupChatPagesTest, NewChatTopicRules) {
    twoChats();
    struct Case {
        QString typed;
        QString toast;  // empty: started
        QString sentName;
    };
    const QList<Case> cases = {
        {"", "Enter a topic", ""},
        {"    ", "Enter a topic", ""},
        {"Plans", "Chat topic already exists", ""},
        {"  Plans  ", "Chat topic already exists", ""},
        {"General Discussion", "Chat topic already exists", ""},
        {"plans", "", "plans"},
        {"  Road trip \n", "", "Road trip"},
        {"Everyone", "Chat topic already exists", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        endToast();
        openSheet();
        ASSERT_NE(m_sheet->dialog(), nullptr);
        EXPECT_TRUE(m_sheet->dialog()->isOpened());
        EXPECT_EQ(topic()->hintText(), "Topic of the chat");
        topic()->textArea()->type(c.typed);
        EXPECT_EQ(m_sheet->dialog()->property("rightButtonEnabled").toBool(), !c.typed.isEmpty());
        m_sheet->createChatClicked();
        EXPECT_EQ(toastText(), c.toast);
        const auto requests = sent();
        if (c.sentName.isEmpty()) {
            EXPECT_TRUE(requests.isEmpty());
            EXPECT_TRUE(m_sheet->dialog()->isOpened());
            EXPECT_EQ(topic()->text(), c.typed);
            continue;
        }
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].first, "groupConversationStart");
        EXPECT_EQ(requests[0].second.value("name").toString(), c.sentName);
        EXPECT_EQ(requests[0].second.value("groupUri").toString(), listsGroupUri);
        EXPECT_FALSE(m_sheet->dialog()->isOpened());
    }

    // The field takes 256 characters at most; a general discussion's name is free in a group without one.
    endToast();
    openSheet();
    topic()->textArea()->type(QString(300, 'x'));
    EXPECT_EQ(topic()->text().size(), textBounds::chatTopic);
    listChats({chatJson(plansUri, "Plans")});
    topic()->textArea()->type("General Discussion");
    child<wm::rillwork::Button>(m_sheet->dialog(), "actionButton")->click();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].second.value("name").toString(), "General Discussion");
}

TEST_F(GroupChatPagesTest, TheCookieAnswerReachesTheCallbackOnce) {
    twoChats();
    QObject receiver;
    QList<QStringList> heard;
    GroupAddNewChatSheet::CreatedCallback callback;
    callback.receiver = &receiver;
    callback.function = [&](const QStringList& uris) { heard << uris; };
    openSheet(callback);
    QSignalSpy closed(m_sheet->dialog(), &wm::rillwork::Dialog::closed);
    topic()->textArea()->type("Trip");
    topic()->textArea()->submit();
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    const QString cookie = requests[0].second.value("cookie").toString();
    bool number = false;
    EXPECT_GE(cookie.toLongLong(&number), 0);
    EXPECT_TRUE(number) << cookie.toStdString();
    EXPECT_EQ(closed.count(), 1);

    const auto added = [&](const QString& withCookie, const QString& uri, const char* name) {
        deliver(QString(R"({"listAdd":{"type":"groupConversation","id":"%1","cookie":"%2","elements":)")
                    .arg(listsGroupUri, withCookie) +
                compact({chatJson(uri, name)}) + "}}");
    };
    added(cookie + "1", quietUri, "Quiet");
    added(cookie, tripUri, "Trip");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_allChats->size() == 4; }, 5000));
    added(cookie, "tuqpim://conversation/1-Again", "Again");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_allChats->size() == 5; }, 5000));
    settle();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0], QStringList{tripUri});
}

TEST_F(GroupChatPagesTest, PickerSelectsRowsAndIgnoresOtherPaths) {
    twoChats();
    listMessages(plansUri, {messageJson("p1", "see you", 300)});
    m_picker = std::make_unique<GroupDiscussionPickerViewer>(m_services, listsGroupUri, true);
    ASSERT_NE(m_picker->sheet(), nullptr);
    EXPECT_TRUE(m_picker->sheet()->isOpened());
    auto* listView = child<wm::rillwork::ListView>(m_picker->sheet(), "listView");
    ASSERT_NE(listView, nullptr);
    wm::rillwork::DataModel* model = listView->dataModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->data({0}).toMap().value("name") == "Plans"; }, 5000));
    EXPECT_EQ(model->childCount({}), 2);

    QSignalSpy selected(m_picker.get(), &GroupDiscussionPickerViewer::discussionSelected);
    QSignalSpy closed(m_picker.get(), &GroupDiscussionPickerViewer::pickerClosed);
    for (const QVariantList& path : QList<QVariantList>{{}, {"header"}, {5}}) listView->trigger(path);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(m_picker->sheet()->isOpened());

    listView->trigger({0});
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toString(), listsGroupUri);
    const QVariantMap row = selected[0][1].toMap();
    EXPECT_EQ(row.value("groupConversationUri").toString(), plansUri);
    EXPECT_EQ(row.value("lastMessage").toString(), "see you");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_picker->sheet()->isOpened());
}

TEST_F(GroupChatPagesTest, PickerWithoutCloseOnSelectStaysOpenAndCancelClosesFirst) {
    twoChats();
    m_picker = std::make_unique<GroupDiscussionPickerViewer>(m_services, listsGroupUri, false);
    auto* listView = child<wm::rillwork::ListView>(m_picker->sheet(), "listView");
    ASSERT_NE(listView, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listView->dataModel()->childCount({}) == 2; }, 5000));
    QStringList heard;
    QObject::connect(m_picker.get(), &GroupDiscussionPickerViewer::discussionSelected,
                     [&](const QString&, const QVariantMap& row) { heard << row.value("name").toString(); });
    QObject::connect(m_picker.get(), &GroupDiscussionPickerViewer::pickerClosed, [&] { heard << "closed"; });
    QObject::connect(m_picker.get(), &GroupDiscussionPickerViewer::onCanceled, [&] { heard << "canceled"; });
    listView->trigger({1});
    EXPECT_TRUE(m_picker->sheet()->isOpened());
    child<wm::rillwork::ActionItem>(m_picker->sheet(), "cancelAction")->trigger();
    EXPECT_EQ(heard, (QStringList{"Plans", "closed", "canceled"}));
    EXPECT_FALSE(m_picker->sheet()->isOpened());
}

TEST_F(GroupChatPagesTest, ChatListOpensRowsDeletesAtOnceAndOpensTheStartedChat) {
    twoChats();
    listMessages(plansUri, {messageJson("p1", "see you", 300)});
    GroupChatListPane* pane = pushChatList();
    auto* listView = child<wm::rillwork::ListView>(pane->page(), "listView");
    ASSERT_NE(listView, nullptr);
    EXPECT_NE(child<ProfileBannerForGroup>(pane->page(), nullptr), nullptr);
    wm::rillwork::DataModel* model = listView->dataModel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->data({0}).toMap().value("name") == "Plans"; }, 5000));
    EXPECT_TRUE(model->data({0}).toMap().value("isAdmin").toBool());
    sent();

    // A malformed path opens nothing; a row clears its mark, though it has none, and opens the chat.
    listView->trigger({"x"});
    listView->trigger({2});
    settle();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(m_navigationPane->count(), 1);
    listView->trigger({0});
    settle();
    auto requests = sent();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests[0].first, "groupClearSplatConversation");
    EXPECT_EQ(requests[0].second.value("conversationUri").toString(), plansUri);
    EXPECT_EQ(topChat(), plansUri);
    m_navigation->performPop(m_navigationPane->top()->findChild<GroupConversationPane*>());
    settle();
    sent();

    // The row's delete asks as the chat's page does; Cancel sends nothing, Delete the request and the toast.
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, plansUri));
    ASSERT_EQ(pane->findChildren<DeleteGroupChatDialog*>().size(), 1);
    EXPECT_EQ(
        pane->findChild<DeleteGroupChatDialog*>()->dialog()->findChild<wm::rillwork::Label*>("dialogTextLabel")->text(),
        "All messages in this chat will be deleted for all members. This action cannot be undone.");
    EXPECT_TRUE(sent().isEmpty()) << "nothing goes before the answer";
    ASSERT_TRUE(answerDelete(pane, false));
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(toastText(), "");
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, plansUri));
    ASSERT_TRUE(answerDelete(pane, true));
    requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupConversationDelete");
    EXPECT_EQ(requests[0].second.value("conversationUri").toString(), plansUri);
    EXPECT_EQ(toastText(), "Chat deleted");

    // A new chat: the sheet, then the service's chat opens without a clear-mark request.
    child<wm::rillwork::ActionItem>(pane->page(), "startChat")->trigger();
    ASSERT_NE(pane->addChatSheet(), nullptr);
    child<SmartTextArea>(pane->addChatSheet()->dialog(), "newChatTextArea")->textArea()->type("Trip");
    pane->addChatSheet()->createChatClicked();
    settle();
    EXPECT_EQ(pane->addChatSheet(), nullptr);
    requests = sent();
    ASSERT_EQ(requests.size(), 1);
    const QString cookie = requests[0].second.value("cookie").toString();
    deliver(QString(R"({"listAdd":{"type":"groupConversation","id":"%1","cookie":"%2","elements":)")
                .arg(listsGroupUri, cookie) +
            compact({chatJson(tripUri, "Trip")}) + "}}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return topChat() == tripUri; }, 5000));
    for (const auto& request : sent()) EXPECT_NE(request.first, "groupClearSplatConversation");
}

// As on every group page the group's banner heads the chat list, the chats under it.
TEST_F(GroupChatPagesTest, TheBannerHeadsTheChatList) {
    twoChats();
    GroupChatListPane* pane = pushChatList();
    auto* listView = child<wm::rillwork::ListView>(pane->page(), "listView");
    ASSERT_NE(listView, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return listView->dataModel()->childCount({}) == 2; }, 5000));
    settle();
    wm::rillwork::Application::instance()->setScene(m_navigationPane.get());
    wm::rillwork::SceneRenderer renderer;
    renderer.render();
    wm::rillwork::Application::instance()->setScene(nullptr);
    const QRect banner = renderer.rectOf(child<ProfileBannerForGroup>(pane->page(), nullptr));
    const QRect firstRow = renderer.rectOf(listView->rowAt({0}));
    ASSERT_FALSE(banner.isNull());
    ASSERT_FALSE(firstRow.isNull());
    EXPECT_LE(banner.bottom(), firstRow.top()) << "banner " << banner.top() << ", first row " << firstRow.top();
    EXPECT_LT(banner.top(), wm::rillwork::SceneRenderer::frameHeight / 4) << "at the top of the page";
    EXPECT_EQ(renderer.faults(), QStringList());
}

TEST_F(GroupChatPagesTest, ChatListDeletesOnlyForAnAdministratorAndADeletableChat) {
    listGroup(false);
    listChats({chatJson(generalUri, "Everyone", true, false, false), chatJson(plansUri, "Plans")});
    GroupChatListPane* pane = pushChatList();
    auto* listView = child<wm::rillwork::ListView>(pane->page(), "listView");
    ASSERT_NE(listView, nullptr);
    EXPECT_FALSE(listView->dataModel()->data({0}).toMap().value("isAdmin").toBool());
    sent();
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, plansUri));
    EXPECT_TRUE(sent().isEmpty()) << "not an administrator";
    deliver(R"({"listChange":{"type":"group","elements":[{"uri":")" + listsGroupUri + R"(","isAdmin":true}]}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_services->groupManager()->isAdmin(listsGroupUri); }, 5000));
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, generalUri));
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, "tuqpim://conversation/2-Other"));
    EXPECT_TRUE(sent().isEmpty()) << "a chat that cannot be deleted, a chat of no row";
    EXPECT_EQ(toastText(), "");
    EXPECT_TRUE(pane->findChildren<DeleteGroupChatDialog*>().isEmpty()) << "nothing to ask about";
    auto setAdmin = [&](bool admin) {
        deliver(QString(R"({"listChange":{"type":"group","elements":[{"uri":"%1","isAdmin":%2}]}})")
                    .arg(listsGroupUri, admin ? "true" : "false"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_services->groupManager()->isAdmin(listsGroupUri) == admin; }, 5000));
    };
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, plansUri));
    setAdmin(false);
    ASSERT_TRUE(answerDelete(pane, true));
    EXPECT_TRUE(sent().isEmpty()) << "the rights went while the question was open";
    setAdmin(true);
    QMetaObject::invokeMethod(listView, "deleteChat", Q_ARG(QString, plansUri));
    ASSERT_TRUE(answerDelete(pane, true));
    const auto requests = sent();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].first, "groupConversationDelete");
}

TEST_F(GroupChatPagesTest, ARemovedGroupClosesTheChatListAndItsSheet) {
    twoChats();
    GroupChatListPane* pane = pushChatList();
    child<wm::rillwork::ActionItem>(pane->page(), "startChat")->trigger();
    QPointer<wm::rillwork::Dialog> dialog = pane->addChatSheet()->dialog();
    ASSERT_TRUE(dialog && dialog->isOpened());
    deliver(R"({"listRemove":{"type":"group","elements":[{"uri":")" + listsGroupUri + R"("}]}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_navigationPane->count() == 0; }, 5000));
    settle();
    EXPECT_TRUE(!dialog || !dialog->isOpened());
}

}  // namespace
}  // namespace pavui
