// The driver's "state": what a walk checks after each step, on the picture the finger sees.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/VirtualKeyboard.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/DriverCommands.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/tests/support.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/nfx.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <utility>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

class ScreenStateTest : public tests::PageScene {
protected:
    void SetUp() override {
        PageScene::SetUp();
        auto* content = tests::stack(0);
        m_field = new TextField;
        m_field->setHintText("Message");
        content->add(m_field);
        m_page->setContent(content);
        m_send = new ActionItem;
        m_send->setTitle("Send");
        m_send->setActionBarPlacement(ActionBarPlacement::OnBar);
        m_page->addAction(m_send);
    }
    void TearDown() override {
        m_field->loseFocus();
        tests::nextTurn();
        PageScene::TearDown();
    }

    QJsonObject state() {
        EXPECT_EQ(tests::runCommand(m_driver, "state").toStdString(), "");
        return m_driver.scene()["state"].toObject();
    }
    void type() {
        m_field->requestFocus();
        tests::nextTurn();
    }
    // A list of 60 rows under the field, whose head holds a field "Status".
    std::pair<ListView*, TextField*> headField() {
        m_page->setResizeBehavior(PageResizeBehavior::Resize);
        auto* list = new ListView;
        auto* model = new ArrayDataModel;
        for (int i = 0; i < 60; ++i) model->append(QStringLiteral("Update %1").arg(i));
        list->setDataModel(model);
        auto* head = tests::stack(0);
        auto* status = new TextField;
        status->setHintText("Status");
        head->add(status);
        list->setLeadingVisual(head);
        static_cast<Container*>(m_page->content())->add(list);
        return {list, status};
    }

    UiDriver m_driver{nullptr, false};
    TextField* m_field = nullptr;
    ActionItem* m_send = nullptr;
};

QString why(QJsonObject const& state, QString const& action) {
    for (QJsonValue const& listed : state["actions"].toArray())
        if (listed["label"].toString() == action) return listed["why"].toString();
    return "not listed";
}

// The field typed, its keyboard and its cursor, all in sight; its page's actions in reach.
TEST_F(ScreenStateTest, TheFieldBeingTypedShowsItsCursorAboveTheKeyboard) {
    m_page->setResizeBehavior(PageResizeBehavior::Resize);
    QJsonObject before = state();
    EXPECT_EQ(before["keyboard"].toInt(), 0);
    EXPECT_TRUE(before["keyboardField"].isNull());
    EXPECT_TRUE(before["focused"].isNull());
    EXPECT_EQ(why(before, "Send").toStdString(), "");

    type();
    QJsonObject const typed = state();
    EXPECT_EQ(typed["keyboard"].toInt(), VirtualKeyboard::portraitHeight);
    for (char const* field : {"keyboardField", "focused"}) {
        SCOPED_TRACE(field);
        QJsonObject const described = typed[field].toObject();
        EXPECT_EQ(described["label"].toString().toStdString(), "Message");
        EXPECT_TRUE(described["shown"].toBool());
        EXPECT_TRUE(described["inFront"].toBool());
        EXPECT_EQ(described["why"].toString().toStdString(), "");
        EXPECT_EQ(described["cursor"].toString().toStdString(), "");
    }
    EXPECT_EQ(why(typed, "Send").toStdString(), "");
    // Nothing else of the page: no back on a pane's first page.
    EXPECT_EQ(typed["actions"].toArray().size(), 1);
}

// A page that keeps its size goes under the keyboard with its bar (a keyboard the platform shows for
// no field of the page, as a test's event does): its actions, on it and in its overflow, are out of
// reach, and the state says why; a disabled one is no matter.
TEST_F(ScreenStateTest, ActionsUnderTheKeyboardAreOutOfReach) {
    m_page->setResizeBehavior(PageResizeBehavior::None);
    auto* archive = new ActionItem;
    archive->setTitle("Archive");
    archive->setActionBarPlacement(ActionBarPlacement::InOverflow);
    m_page->addAction(archive);
    auto* off = new ActionItem;
    off->setTitle("Forward");
    off->setEnabled(false);
    m_page->addAction(off);
    nfx_initialize(0);
    virtualkeyboard_request_events(0);
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_VISIBLE,
                                           VirtualKeyboard::portraitHeight);
    QJsonObject const covered = state();
    wm::AbstractNfxEventHandler::postEvent(virtualkeyboard_get_domain(), VIRTUALKEYBOARD_EVENT_HIDDEN);
    virtualkeyboard_stop_events(0);
    nfx_shutdown();
    EXPECT_EQ(covered["keyboard"].toInt(), VirtualKeyboard::portraitHeight);
    EXPECT_TRUE(covered["keyboardField"].isNull());
    EXPECT_TRUE(why(covered, "Send").contains("is under QObject virtualKeyboard"))
        << why(covered, "Send").toStdString();
    EXPECT_TRUE(why(covered, "Archive").startsWith("it is in the overflow menu, whose marker at ") &&
                why(covered, "Archive").contains("is under QObject \"virtualKeyboard\""))
        << why(covered, "Archive").toStdString();
    EXPECT_EQ(why(covered, "Forward").toStdString(), "not listed");
    EXPECT_EQ(why(state(), "Send").toStdString(), "") << "in reach once the keyboard went";
}

// A system dialog takes every press while it shows: the page's actions under it are none of the
// front's, and come back once it is answered.
TEST_F(ScreenStateTest, UnderASystemDialogThePagesActionsWait) {
    wm::system::SystemDialog dialog;
    dialog.setTitle("End discussion?");
    dialog.cancelButton()->setLabel("Cancel");
    dialog.confirmButton()->setLabel("End");
    dialog.show();
    EXPECT_EQ(state()["actions"].toArray().size(), 0);
    wm::system::SystemDialog::finish(&dialog, wm::system::SystemUiResult::CancelButtonSelection);
    tests::nextTurn();
    EXPECT_EQ(why(state(), "Send").toStdString(), "");
}

// The tabs' sidebar, open, lies over the pages as a system dialog does: the page's actions wait
// under it, and the state says it is open; closed, they are in reach again.
TEST_F(ScreenStateTest, UnderTheTabsSidebarThePagesActionsWait) {
    TabbedPane tabbed;
    for (char const* title : {"Chats", "Contacts"}) {
        auto* tab = new Tab;
        tab->setTitle(title);
        tabbed.add(tab);
    }
    auto* pane = new NavigationPane;
    auto* page = new Page;
    auto* start = new ActionItem;
    start->setTitle("Start Chat");
    start->setActionBarPlacement(ActionBarPlacement::OnBar);
    page->addAction(start);
    pane->push(page);
    tabbed.at(0)->setContent(pane);
    Application::instance()->setScene(&tabbed);
    EXPECT_FALSE(state()["sidebar"].toBool());
    EXPECT_EQ(why(state(), "Start Chat").toStdString(), "");
    tabbed.setSidebarState(SidebarState::VisibleFull);
    QJsonObject const covered = state();
    EXPECT_TRUE(covered["sidebar"].toBool());
    EXPECT_EQ(covered["actions"].toArray().size(), 0);
    tabbed.setSidebarState(SidebarState::Hidden);
    EXPECT_EQ(why(state(), "Start Chat").toStdString(), "");
    Application::instance()->setScene(m_pane);
}

// A cursor drawn where what holds the field cuts it away is not seen.
TEST_F(ScreenStateTest, ACursorCutAwayIsSaidSo) {
    m_page->setResizeBehavior(PageResizeBehavior::Resize);
    // Its holder is lower than the field: the field's middle, where its cursor goes, is cut away.
    auto* holder = new Container;
    holder->setMaxHeight(20);
    auto* cut = new TextField;
    cut->setHintText("Cut");
    holder->add(cut);
    static_cast<Container*>(m_page->content())->add(holder);
    cut->requestFocus();
    tests::nextTurn();
    QString const cursor = state()["keyboardField"].toObject()["cursor"].toString();
    EXPECT_TRUE(cursor.contains("is cut away by what holds it")) << cursor.toStdString();
}

// A field at the head of a list the user swiped past is out of sight, and a swipe away.
TEST_F(ScreenStateTest, AFieldSwipedOutOfSightIsASwipeAway) {
    TextField* status = headField().second;
    status->requestFocus();
    tests::nextTurn();
    QJsonObject const near = state()["keyboardField"].toObject();
    EXPECT_FALSE(near["away"].toBool());
    EXPECT_EQ(near["cursor"].toString().toStdString(), "");

    ASSERT_EQ(tests::runCommand(m_driver, "scroll end").toStdString(), "");
    QJsonObject const far = state()["keyboardField"].toObject();
    EXPECT_TRUE(far["away"].toBool());
    EXPECT_EQ(far["why"].toString().toStdString(), "");
    EXPECT_EQ(far["cursor"].toString().toStdString(), "");
    status->loseFocus();
    tests::nextTurn();
}

// A field at the head of a list scrolled partly past it comes into view as it takes the focus, its
// cursor in sight; the rows move with the head.
TEST_F(ScreenStateTest, AFieldAtAListsHeadTakingTheFocusComesIntoView) {
    auto [list, status] = headField();
    // The first row 10 pixels below the list's top: the head, and its field, mostly above it.
    list->scrollToItemTop(QVariantList{0}, 10);
    status->requestFocus();
    tests::nextTurn();
    QJsonObject const typed = state()["keyboardField"].toObject();
    EXPECT_EQ(typed["label"].toString().toStdString(), "Status");
    EXPECT_FALSE(typed["away"].toBool());
    EXPECT_EQ(typed["why"].toString().toStdString(), "");
    EXPECT_EQ(typed["cursor"].toString().toStdString(), "");
    EXPECT_EQ(state()["faults"].toArray().size(), 0)
        << QJsonDocument(state()["faults"].toArray()).toJson().toStdString();
    status->loseFocus();
    tests::nextTurn();
}

// The texts of every screen's fields, by the screen, which keeps its number while it lives; never a
// password's.
TEST_F(ScreenStateTest, EveryScreensFieldsAreTold) {
    m_field->setText("Bea at the lake");
    auto* over = new Page;
    auto* content = tests::stack(0);
    auto* note = new TextArea;
    note->setHintText("Note");
    note->setText("Bring bread");
    content->add(note);
    auto* password = new TextField;
    password->setHintText("Password");
    password->setInputMode(TextInputMode::Password);
    password->setText("secret");
    content->add(password);
    over->setContent(content);
    m_pane->push(over);
    QJsonObject const first = state();
    QJsonObject const again = state();
    EXPECT_EQ(first["front"], again["front"]);
    QStringList told;
    int page = -1;
    for (QJsonValue const& field : first["fields"].toArray()) {
        told << field["label"].toString() + "=" + field["text"].toString();
        if (field["label"] == "Note") {
            EXPECT_EQ(field["screen"], first["front"]);
        }
        if (field["label"] == "Message") page = field["screen"].toInt();
    }
    EXPECT_EQ(told.join(", ").toStdString(), "Message=Bea at the lake, Note=Bring bread");
    EXPECT_NE(page, first["front"].toInt());
    // A page pushed over another goes back to it.
    EXPECT_EQ(why(first, "Back").toStdString(), "");
    EXPECT_FALSE(QJsonDocument(first).toJson().contains("secret"));

    // A page made anew is another screen; the one under keeps its number.
    m_pane->pop();
    delete over;
    m_pane->push(new Page);
    QJsonObject const later = state();
    EXPECT_NE(later["front"], first["front"]);
    EXPECT_EQ(later["fields"].toArray().first()["screen"].toInt(), page);
}

}  // namespace
