#include "platform/pim/contacts/ContactService.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/RowSearch.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/NameCompletions.h"
#include "platform/rillwork/pickers/ContactPicker.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/rillwork/places/PlacePicker.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/Clipboard.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <QJsonArray>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>
#include <cmath>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

QStringList texts(QJsonValue const& described) {
    QStringList list;
    for (auto const& text : described.toObject().value("texts").toArray()) list << text.toString();
    return list;
}

// Two tabs; the first holds a chats page with a list, a field, a button and an action.
class UiDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        wm::system::InvokeManager::reset();
        m_tabs = new TabbedPane;
        m_tabs->setShowTabsOnActionBar(true);
        for (QString name : {"chats", "contacts"}) {
            auto* tab = new Tab;
            tab->setObjectName(name + "Tab");
            tab->setTitle(name == "chats" ? "Chats" : "Contacts");
            tab->setContent(new NavigationPane);
            m_tabs->add(tab);
        }
        m_tabs->at(1)->setUnreadContentCount(2);
        auto* page = new Page;
        page->setObjectName("chatsPage");
        auto* content = new Container;
        auto* label = new Label;
        label->setText("Recent chats");
        content->add(label);
        auto* hidden = new Label;
        hidden->setText("not shown");
        hidden->setVisible(false);
        content->add(hidden);
        m_list = new ListView;
        auto* model = new ArrayDataModel;
        model->append(QVariantList{"Alice", "Bob"});
        m_list->setDataModel(model);
        content->add(m_list);
        m_field = new TextField;
        m_field->setObjectName("search");
        content->add(m_field);
        m_button = new Button;
        m_button->setText("Start chat");
        content->add(m_button);
        page->setContent(content);
        m_action = new ActionItem;
        m_action->setTitle("Compose");
        page->addAction(m_action);
        pane(0)->push(page);
        Application::instance()->setScene(m_tabs);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_tabs;
    }
    NavigationPane* pane(int i) { return qobject_cast<NavigationPane*>(m_tabs->at(i)->content()); }
    QString run(QString const& cmd, QVariantMap more = {}) {
        more.insert("cmd", cmd);
        return m_driver.execute(more);
    }

    UiDriver m_driver{nullptr, false};
    TabbedPane* m_tabs = nullptr;
    ListView* m_list = nullptr;
    TextField* m_field = nullptr;
    Button* m_button = nullptr;
    ActionItem* m_action = nullptr;
};

TEST_F(UiDriverTest, DumpShowsTabsMarkersAndThePagesShownTexts) {
    EXPECT_EQ(run("dump"), "");
    QJsonObject scene = m_driver.scene();
    QJsonArray tabs = scene.value("tabs").toArray();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_EQ(tabs[0].toObject().value("objectName").toString(), "chatsTab");
    EXPECT_TRUE(tabs[0].toObject().value("active").toBool());
    EXPECT_EQ(tabs[1].toObject().value("unreadContentCount").toInt(), 2);
    QJsonArray pages = scene.value("panes").toArray()[0].toObject().value("pages").toArray();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].toObject().value("class").toString(), "wm::rillwork::Page");
    EXPECT_EQ(pages[0].toObject().value("objectName").toString(), "chatsPage");
    QStringList shown = texts(pages[0]);
    for (QString text : {"Recent chats", "Start chat", "Compose", "Alice", "Bob"})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("not shown"));
}

TEST_F(UiDriverTest, TapTypeSubmitAndTriggerActOnTheFrontPage) {
    QSignalSpy rows(m_list, &ListView::triggered);
    QSignalSpy clicks(m_button, &Button::clicked);
    QSignalSpy triggers(m_action, &ActionItem::triggered);
    QSignalSpy submits(m_field->input(), &TextInputProperties::submitted);
    EXPECT_EQ(run("tap Bob"), "");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toList(), QVariantList{1});
    EXPECT_EQ(run("tap Start chat"), "");
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(run("type search", {{"text", "ali"}}), "");
    EXPECT_EQ(m_field->text(), "ali");
    EXPECT_EQ(run("submit search"), "");
    EXPECT_EQ(submits.size(), 1);
    EXPECT_EQ(run("trigger Compose"), "");
    EXPECT_EQ(triggers.size(), 1);
    m_action->setEnabled(false);
    EXPECT_EQ(run("trigger Compose"), "\"Compose\" is disabled");
    EXPECT_EQ(run("tap Carol"), "nothing to tap shows \"Carol\"");
    EXPECT_EQ(run("fly"), "unknown command \"fly\"");
}

// paste NAME pastes the clipboard's text into the field as a finger does (a tap, a long press, its
// menu's Paste); with nothing to paste it says so.
TEST_F(UiDriverTest, PastePutsTheClipboardsTextIntoTheField) {
    wm::system::Clipboard clipboard;
    clipboard.clear();
    EXPECT_EQ(run("paste search"), "the clipboard holds no text to paste into \"search\"");
    clipboard.insert("text/plain", QString::fromUtf8("Copied: ✅").toUtf8());
    EXPECT_EQ(run("type search", {{"text", "was "}}), "");
    EXPECT_EQ(run("paste search"), "");
    EXPECT_EQ(m_field->text(), QString::fromUtf8("was Copied: ✅"));
    EXPECT_EQ(run("paste nothing"), "no text control \"nothing\"");
    clipboard.clear();
}

namespace te = wm::rillwork::tokenentry;

// A recipients field takes typing as a user gives it: what is typed is offered as completions, a
// tap on one makes it a token, and a typed address submitted becomes one.
TEST_F(UiDriverTest, TypingIntoARecipientsFieldOffersCompletionsATapPicks) {
    auto* entry = new te::TokenEntry;
    entry->setObjectName("tokenEntry");
    entry->setHintText("Name, PIN or e-mail address");
    entry->setTokenHandler(new tests::NameCompletions(entry));
    qobject_cast<Container*>(pane(0)->top()->content())->add(entry);
    EXPECT_EQ(run("type tokenEntry", {{"text", "be"}}), "");
    ASSERT_EQ(entry->completions().size(), 2);
    EXPECT_TRUE(texts(m_driver.scene()["panes"].toArray()[0].toObject()["pages"].toArray()[0]).contains("Ben Hill"));
    EXPECT_EQ(run("tap Ben Hill"), "");
    ASSERT_EQ(entry->tokens().size(), 1);
    EXPECT_EQ(entry->tokens()[0]->title(), "Ben Hill");
    EXPECT_TRUE(entry->query().isEmpty());
    EXPECT_TRUE(entry->completions().isEmpty());
    EXPECT_EQ(run("type Name, PIN or e-mail address", {{"text", "nobody"}}), "");
    EXPECT_EQ(run("submit tokenEntry"), "\"nobody\" is no recipient");
    EXPECT_EQ(run("type tokenEntry", {{"text", "cal@example.org"}}), "");
    EXPECT_EQ(run("submit tokenEntry"), "");
    ASSERT_EQ(entry->tokens().size(), 2);
    EXPECT_EQ(entry->tokens()[1]->title(), "cal@example.org");
    entry->setEnabled(false);
    EXPECT_EQ(run("type tokenEntry", {{"text", "be"}}), "\"tokenEntry\" is disabled");
}

// In a list of multiple selection a tap toggles the row's selection, as a phone's pickers do, and
// triggers nothing.
TEST_F(UiDriverTest, ATapTogglesARowOfAListOfMultipleSelection) {
    m_list->setSelectionMode(ListSelectionMode::Multiple);
    QSignalSpy rows(m_list, &ListView::triggered);
    QSignalSpy selections(m_list, &ListView::selectionChanged);
    EXPECT_EQ(run("tap Bob"), "");
    EXPECT_EQ(run("tap Alice"), "");
    EXPECT_EQ(m_list->selectionList(), (QVariantList{QVariant(QVariantList{0}), QVariant(QVariantList{1})}));
    EXPECT_EQ(run("tap Bob"), "");
    EXPECT_EQ(m_list->selectionList(), QVariantList{QVariant(QVariantList{0})});
    ASSERT_EQ(selections.size(), 3);
    EXPECT_EQ(selections[2][0].toList(), QVariantList{1});
    EXPECT_FALSE(selections[2][1].toBool());
    EXPECT_EQ(rows.size(), 0);
}

// A list's multi-select action starts choosing from a row's menu, that row chosen; the bar then
// shows the choosing's Cancel and its status; back ends it, the choice dropped, before it leaves
// the page, and so does Cancel.
TEST_F(UiDriverTest, SelectMoreOnARowChoosesItAndBackOrCancelEndsIt) {
    m_list->setMultiSelectAction(new MultiSelectActionItem);
    auto* row = qobject_cast<Control*>(m_list->rowAt({0}));
    ASSERT_NE(row, nullptr);
    row->setContextMenuHandler(new ContextMenuHandler);
    EXPECT_EQ(run("trigger Select More"), "");
    ASSERT_TRUE(m_list->multiSelectHandler()->isActive());
    EXPECT_EQ(m_list->selectionList(), QVariantList{QVariant(QVariantList{0})}) << "the row of the menu";
    EXPECT_EQ(run("tap Bob"), "");
    EXPECT_EQ(m_list->selectionList(), (QVariantList{QVariant(QVariantList{0}), QVariant(QVariantList{1})}));
    m_list->multiSelectHandler()->setStatus("2 chosen");
    SceneRenderer renderer;
    renderer.render();
    QStringList drawn;
    for (detail::DrawnItem const& item : renderer.items())
        if (item.kind == detail::DrawnItem::Text) drawn << item.shown;
    EXPECT_TRUE(drawn.contains("✕ Cancel")) << drawn.join(", ").toStdString();
    EXPECT_TRUE(drawn.contains("2 chosen")) << drawn.join(", ").toStdString();
    EXPECT_FALSE(drawn.contains("Compose")) << "the page's own action is off the bar while choosing";
    // The scene says the page chooses; its Cancel is listed as the way out of it.
    EXPECT_EQ(run("controls"), "");
    EXPECT_TRUE(m_driver.scene()["choosing"].toBool());
    QJsonObject const cancel = m_driver.scene()["controls"].toArray()[0].toObject();
    EXPECT_EQ(cancel["label"].toString(), "Cancel");
    EXPECT_EQ(cancel["role"].toString(), "cancel");
    EXPECT_EQ(run("back"), "");
    EXPECT_FALSE(m_driver.scene().contains("choosing"));
    EXPECT_FALSE(m_list->multiSelectHandler()->isActive());
    EXPECT_TRUE(m_list->selectionList().isEmpty());
    EXPECT_EQ(run("trigger Select More"), "");
    ASSERT_TRUE(m_list->multiSelectHandler()->isActive());
    EXPECT_EQ(run("trigger Cancel"), "");
    EXPECT_FALSE(m_list->multiSelectHandler()->isActive());
    EXPECT_TRUE(m_list->selectionList().isEmpty());
    EXPECT_FALSE(m_list->multiSelectHandler()->isActive());
    EXPECT_TRUE(m_list->selectionList().isEmpty());
    EXPECT_EQ(run("back"), "nothing to go back from");
}

// What a user can act on in front, listed once, each acted on by its number: the page's action, its
// text field, its button, each option of a segmented control, a tile, every row of a list; hidden
// and disabled controls are not listed. One drawn again since it was listed is acted on as shown now.
TEST_F(UiDriverTest, ControlsListWhatCanBeActedOnAndActTapsOneByItsNumber) {
    auto* content = qobject_cast<Container*>(pane(0)->top()->content());
    auto* views = new SegmentedControl;
    for (QString text : {"Received", "Sent"}) {
        auto* option = new Option;
        option->setText(text);
        views->add(option);
    }
    content->add(views);
    auto* tile = new Container;
    auto* pictures = new Label;
    pictures->setText("Pictures (1)");
    tile->add(pictures);
    auto* tapped = new TapHandler(tile);
    QSignalSpy taps(tapped, &TapHandler::tapped);
    content->add(tile);
    auto* off = new Button;
    off->setText("Off");
    off->setEnabled(false);
    content->add(off);
    EXPECT_EQ(run("controls"), "");
    QStringList listed;
    for (QJsonValue const& control : m_driver.scene()["controls"].toArray())
        listed << control.toObject()["kind"].toString() + " " + control.toObject()["label"].toString();
    EXPECT_EQ(listed, (QStringList{"action Compose", "field search", "button Start chat", "segment Received",
                                   "segment Sent", "tile Pictures (1)", "row Alice", "row Bob"}));
    auto const act = [&](QString const& control) { return run(QStringLiteral("act %1").arg(listed.indexOf(control))); };
    QSignalSpy rows(m_list, &ListView::triggered);
    EXPECT_EQ(act("segment Sent"), "");
    EXPECT_EQ(views->selectedIndex(), 1);
    EXPECT_EQ(act("tile Pictures (1)"), "");
    EXPECT_EQ(taps.size(), 1);
    EXPECT_EQ(act("row Bob"), "");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toList(), QVariantList{1});
    EXPECT_EQ(run("act 8"), "no control 8 of the 8 listed");
    // Drawn again since it was listed: the new one of its label is tapped, as a person taps it.
    delete tile;
    tile = new Container;
    pictures = new Label;
    pictures->setText("Pictures (1)");
    tile->add(pictures);
    QSignalSpy newTaps(new TapHandler(tile), &TapHandler::tapped);
    content->add(tile);
    EXPECT_EQ(act("tile Pictures (1)"), "");
    EXPECT_EQ(newTaps.size(), 1);
    EXPECT_EQ(taps.size(), 1);
    EXPECT_EQ(run("controls"), "");
    delete tile;
    EXPECT_EQ(act("tile Pictures (1)"), "\"Pictures (1)\" is gone");
}

// The user's choice in the next system picker: a file, a place, a device contact, or nothing.
TEST_F(UiDriverTest, PickScriptsWhatTheNextPickerAnswers) {
    EXPECT_EQ(run("pick file", {{"path", "/tmp/lake.png"}}), "");
    wm::rillwork::pickers::FilePicker picker;
    QSignalSpy selected(&picker, &wm::rillwork::pickers::FilePicker::fileSelected);
    picker.open();
    ASSERT_TRUE(selected.wait(2000));
    EXPECT_EQ(selected[0][0].toStringList(), QStringList{"/tmp/lake.png"});
    EXPECT_EQ(run("pick place", {{"name", "North beach"}, {"latitude", "45.5"}, {"longitude", "-73.6"}}), "");
    std::unique_ptr<wm::rillwork::places::SelectedPlace> place(wm::rillwork::places::PlacePicker().show());
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->name(), "North beach");
    EXPECT_DOUBLE_EQ(place->longitude(), -73.6);
    EXPECT_TRUE(std::isnan(place->altitude()));
    // The command's own id, which its answer carries, beside the contact (one of the address book's).
    wm::pim::contacts::Contact dan;
    dan.setId(4);
    dan.setDisplayName("Dan Diaz");
    wm::pim::contacts::ContactService::seed({dan});
    EXPECT_EQ(run("pick contact", {{"id", "t7"}, {"contact", "4"}}), "");
    wm::rillwork::pickers::ContactPicker contacts;
    QSignalSpy chosen(&contacts, &wm::rillwork::pickers::ContactPicker::contactSelected);
    contacts.open();
    ASSERT_TRUE(chosen.wait(2000));
    EXPECT_EQ(chosen[0][0].toInt(), 4);
    wm::pim::contacts::ContactService::seed({});
    EXPECT_EQ(run("pick nothing"), "");
    EXPECT_EQ(wm::rillwork::places::PlacePicker().show(), nullptr);
    EXPECT_EQ(run("pick song"), "pick file|contact|event|place|nothing, not \"song\"");
}

// An event from the calendar's picker is a text of several lines: its attribute holds it as a
// JSON string. An attribute of another type, or a JSON value that is no string, is its text.
TEST_F(UiDriverTest, AnAttributeTypedJsonHoldsATextOfSeveralLines) {
    QVariantMap const command =
        UiDriver::attributes({"cmd::pick event", R"(data:json:"BEGIN:VCALENDAR\nSUMMARY:Team lunch\nEND:VCALENDAR\n")",
                              "id:n:7", "text:json:{\"a\":1}", "no type"});
    EXPECT_EQ(command.value("cmd").toString(), "pick event");
    EXPECT_EQ(command.value("data").toString(), "BEGIN:VCALENDAR\nSUMMARY:Team lunch\nEND:VCALENDAR\n");
    EXPECT_EQ(command.value("id").toString(), "7");
    EXPECT_EQ(command.value("text").toString(), "{\"a\":1}");
    EXPECT_EQ(command.size(), 4);
    EXPECT_EQ(run("pick event", {{"data", command.value("data")}}), "");
    wm::rillwork::pickers::CalendarEventPicker picker;
    QSignalSpy selected(&picker, &wm::rillwork::pickers::CalendarEventPicker::eventSelected);
    picker.open();
    ASSERT_TRUE(selected.wait(2000));
    EXPECT_EQ(selected[0][0].toByteArray(), "BEGIN:VCALENDAR\nSUMMARY:Team lunch\nEND:VCALENDAR\n");
}

// What the application asked another one to do (the calendar to make a group's event) is in the
// scene, oldest first, for the one that plays that application.
TEST_F(UiDriverTest, TheSceneListsTheApplicationsInvocations) {
    EXPECT_TRUE(m_driver.scene().value("invocations").toArray().isEmpty());
    wm::system::InvokeManager manager;
    for (char const* target : {"sys.pim.calendar.viewer.eventcreate", "sys.browser"}) {
        wm::system::InvokeRequest request;
        request.setTarget(target);
        request.setAction("wm.action.CREATE");
        request.setData("syncId::tuqpim://group/1\n");
        delete manager.invoke(request);
    }
    QJsonArray const invocations = m_driver.scene().value("invocations").toArray();
    ASSERT_EQ(invocations.size(), 2);
    QJsonObject const first = invocations[0].toObject();
    EXPECT_EQ(first.value("target").toString(), "sys.pim.calendar.viewer.eventcreate");
    EXPECT_EQ(first.value("action").toString(), "wm.action.CREATE");
    EXPECT_EQ(first.value("data").toString(), "syncId::tuqpim://group/1\n");
    EXPECT_EQ(invocations[1].toObject().value("target").toString(), "sys.browser");
}

TEST_F(UiDriverTest, TappingAnOptionSelectsIt) {
    auto* views = new SegmentedControl;
    for (QString text : {"Received (0)", "Sent (1)"}) {
        auto* option = new Option;
        option->setText(text);
        views->add(option);
    }
    views->setSelectedIndex(0);
    qobject_cast<Container*>(pane(0)->top()->content())->add(views);
    QSignalSpy changed(views, &OptionList::selectedIndexChanged);
    EXPECT_EQ(run("tap Sent (1)"), "");
    EXPECT_EQ(views->selectedIndex(), 1);
    EXPECT_EQ(changed.size(), 1);
    views->setVisible(false);
    EXPECT_EQ(run("tap Received (0)"), "nothing to tap shows \"Received (0)\"");
}

TEST_F(UiDriverTest, BackClosesTheSheetFirstThenPopsAndTabSwitches) {
    auto* second = new Page;
    second->setObjectName("second");
    pane(0)->push(second);
    Sheet sheet;
    sheet.setObjectName("picker");
    sheet.open();
    EXPECT_EQ(m_driver.scene().value("sheets").toArray()[0].toObject().value("objectName").toString(), "picker");
    EXPECT_EQ(run("back"), "");
    EXPECT_FALSE(sheet.isOpened());
    EXPECT_EQ(run("back"), "");
    EXPECT_EQ(pane(0)->top()->objectName(), "chatsPage");
    delete second;
    EXPECT_EQ(run("back"), "nothing to go back from");
    EXPECT_EQ(run("tab Contacts"), "");
    EXPECT_EQ(m_tabs->activeTab(), m_tabs->at(1));
    EXPECT_EQ(run("tab chatsTab"), "");
    EXPECT_EQ(m_tabs->activeTab(), m_tabs->at(0));
    EXPECT_EQ(run("tab Groups"), "no tab \"Groups\"");
}

TEST_F(UiDriverTest, WindowStatesInvocationsPoolingAndToasts) {
    QSignalSpy fullscreen(Application::instance(), &Application::fullscreen);
    EXPECT_EQ(run("fullscreen"), "");
    EXPECT_EQ(fullscreen.size(), 1);
    wm::system::InvokeManager manager;
    QSignalSpy invoked(&manager, &wm::system::InvokeManager::invoked);
    QSignalSpy pooled(&manager, &wm::system::InvokeManager::cardPooled);
    EXPECT_EQ(run("invoke wm.pav.card", {{"action", "wm.action.VIEW"}, {"uri", "pav-chat://x"}}), "");
    ASSERT_EQ(invoked.size(), 1);
    auto request = invoked[0][0].value<wm::system::InvokeRequest>();
    EXPECT_EQ(request.target(), "wm.pav.card");
    EXPECT_EQ(request.action(), "wm.action.VIEW");
    EXPECT_EQ(request.uri(), QUrl("pav-chat://x"));
    EXPECT_EQ(run("pool closed"), "");
    ASSERT_EQ(pooled.size(), 1);
    EXPECT_EQ(pooled[0][0].value<wm::system::CardDoneMessage>().reason(), "closed");

    EXPECT_EQ(run("toast"), "no toast is shown");
    wm::system::SystemToast toast;
    toast.setBody("Alice was added");
    toast.show();
    QSignalSpy finished(&toast, &wm::system::SystemToast::finished);
    EXPECT_EQ(run("toast"), "");
    tests::nextTurn();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(m_driver.scene().value("toasts").toArray().last().toString(), "Alice was added");
}

TEST_F(UiDriverTest, AnInvocationComesFromTheApplicationItsSourceNames) {
    wm::system::InvokeManager manager;
    QSignalSpy invoked(&manager, &wm::system::InvokeManager::invoked);
    const struct {
        QVariantMap attributes;
        QString error;
        unsigned groupId;
        QString installId;
    } cases[] = {
        {{}, "", 0, ""},
        {{{"source", "2701"}}, "", 2701, ""},
        {{{"source", "2701"}, {"installId", "lakewords.app"}}, "", 2701, "lakewords.app"},
        {{{"source", "Lake Words"}}, "source \"Lake Words\" is no group id", 0, ""},
        {{{"source", "0"}}, "source \"0\" is no group id", 0, ""},
        {{{"source", "-3"}}, "source \"-3\" is no group id", 0, ""},
    };
    for (auto const& c : cases) {
        QVariantMap attributes = c.attributes;
        attributes.insert("action", "pav.sp.action.DOWNLOAD_INVITE");
        invoked.clear();
        EXPECT_EQ(run("invoke sys.socialplatform", attributes), c.error)
            << c.attributes.value("source").toString().toStdString();
        // A refused source delivers nothing: a card would answer an application that never asked.
        ASSERT_EQ(invoked.size(), c.error.isEmpty() ? 1 : 0) << c.attributes.value("source").toString().toStdString();
        if (!c.error.isEmpty()) continue;
        auto const request = invoked[0][0].value<wm::system::InvokeRequest>();
        EXPECT_EQ(request.action(), "pav.sp.action.DOWNLOAD_INVITE");
        EXPECT_EQ(request.source().groupId(), c.groupId);
        EXPECT_EQ(request.source().installId(), c.installId);
    }
}

TEST_F(UiDriverTest, TriggerFallsBackToTheApplicationMenuWhileItIsEnabled) {
    auto menu = std::make_unique<Menu>();
    auto* settings = new SettingsActionItem;
    settings->setTitle("Settings");
    menu->setSettingsAction(settings);
    auto* compose = new ActionItem;
    compose->setTitle("Compose");
    menu->addAction(compose);
    Application::instance()->setMenu(menu.get());
    QSignalSpy settingsTriggers(settings, &ActionItem::triggered);
    QSignalSpy menuComposes(compose, &ActionItem::triggered);
    QSignalSpy pageComposes(m_action, &ActionItem::triggered);
    // The page's own action comes first.
    EXPECT_EQ(run("trigger Compose"), "");
    EXPECT_EQ(pageComposes.size(), 1);
    EXPECT_EQ(menuComposes.size(), 0);
    EXPECT_EQ(run("trigger Settings"), "");
    EXPECT_EQ(settingsTriggers.size(), 1);
    settings->setEnabled(false);
    EXPECT_EQ(run("trigger Settings"), "\"Settings\" is disabled");
    settings->setEnabled(true);
    Application::instance()->setMenuEnabled(false);
    EXPECT_EQ(run("trigger Settings"), "no action \"Settings\"");
    Application::instance()->setMenuEnabled(true);
    EXPECT_EQ(settingsTriggers.size(), 1);
    Application::instance()->setMenu(nullptr);
    EXPECT_EQ(run("trigger Settings"), "no action \"Settings\"");
}

TEST_F(UiDriverTest, OnlyShownEnabledControlsAreReachedAndATitleOfSeveralIsNamedNotGuessed) {
    Page* page = pane(0)->top();
    auto* content = qobject_cast<Container*>(page->content());
    // A second Compose, hidden with its bar: the page's own is the only one reached.
    auto* bar = new Container;
    bar->setVisible(false);
    auto* hiddenCompose = new ActionItem;
    hiddenCompose->setTitle("Compose");
    hiddenCompose->setParent(bar);
    content->add(bar);
    QSignalSpy triggers(m_action, &ActionItem::triggered);
    QSignalSpy hiddenTriggers(hiddenCompose, &ActionItem::triggered);
    EXPECT_EQ(run("trigger Compose"), "");
    EXPECT_EQ(triggers.size(), 1);
    bar->setVisible(true);
    EXPECT_EQ(run("trigger Compose"), "\"Compose\" matches 2 controls: ActionItem \"Compose\"; ActionItem \"Compose\"");
    EXPECT_EQ(triggers.size() + hiddenTriggers.size(), 1);
    // A disabled one is out of reach: the enabled one is the match, but no bar or menu draws it.
    m_action->setEnabled(false);
    EXPECT_EQ(run("trigger Compose"), "ActionItem \"Compose\" is not drawn");
    EXPECT_EQ(hiddenTriggers.size(), 0);
    // Controls disabled through their container are out of reach too.
    bar->setProperty("enabled", false);
    EXPECT_EQ(run("trigger Compose"), "\"Compose\" is disabled");

    // Buttons: a disabled twin is skipped, an enabled one makes the tap ambiguous.
    auto* twin = new Button;
    twin->setObjectName("again");
    twin->setText("Start chat");
    twin->setEnabled(false);
    content->add(twin);
    QSignalSpy clicks(m_button, &Button::clicked);
    QSignalSpy twinClicks(twin, &Button::clicked);
    EXPECT_EQ(run("tap Start chat"), "");
    EXPECT_EQ(clicks.size(), 1);
    twin->setEnabled(true);
    EXPECT_EQ(run("tap Start chat"),
              "\"Start chat\" matches 2 controls: Button \"Start chat\"; Button again \"Start chat\"");
    twin->setVisible(false);
    EXPECT_EQ(run("tap Start chat"), "");
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_EQ(twinClicks.size(), 0);
}

// A tap on a text that several shown rows show names them all and taps none; a precise text, or
// hiding the other list, makes it one.
TEST_F(UiDriverTest, ATapOnATextOfSeveralRowsNamesThemAndTapsNone) {
    auto* content = qobject_cast<Container*>(pane(0)->top()->content());
    auto* other = new ListView;
    other->setObjectName("groups");
    auto* model = new ArrayDataModel;
    model->append(QVariantList{"Bob", "Carol"});
    other->setDataModel(model);
    content->add(other);
    QSignalSpy rows(m_list, &ListView::triggered);
    QSignalSpy otherRows(other, &ListView::triggered);
    EXPECT_EQ(run("tap Bob"), "\"Bob\" matches 2 rows: ListView row 1 (Bob); ListView groups row 0 (Bob)");
    qobject_cast<ArrayDataModel*>(m_list->dataModel())->append(QVariant("Bob"));
    EXPECT_EQ(run("tap Bob"),
              "\"Bob\" matches 3 rows: ListView row 1 (Bob); ListView row 2 (Bob); "
              "ListView groups row 0 (Bob)");
    EXPECT_EQ(rows.size() + otherRows.size(), 0);
    EXPECT_EQ(run("tap Carol"), "");
    ASSERT_EQ(otherRows.size(), 1);
    EXPECT_EQ(otherRows[0][0].toList(), QVariantList{1});
    other->setVisible(false);
    qobject_cast<ArrayDataModel*>(m_list->dataModel())->removeAt(2);
    EXPECT_EQ(run("tap Bob"), "");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toList(), QVariantList{1});
}

TEST_F(UiDriverTest, ATapLandsOnTheInnermostTapHandledControlShowingTheText) {
    auto* content = qobject_cast<Container*>(pane(0)->top()->content());
    auto* tile = new Container;
    auto* tileTap = new TapHandler(tile);
    auto* photo = new Label;
    photo->setText("Pictures (1)");
    auto* photoTap = new TapHandler(photo);
    tile->add(photo);
    auto* other = new Container;
    auto* otherTap = new TapHandler(other);
    auto* label = new Label;
    label->setText("Lists");
    other->add(label);
    content->add(tile);
    content->add(other);
    QSignalSpy tileTaps(tileTap, &TapHandler::tapped);
    QSignalSpy photoTaps(photoTap, &TapHandler::tapped);
    QSignalSpy otherTaps(otherTap, &TapHandler::tapped);
    EXPECT_EQ(run("tap Pictures (1)"), "");
    EXPECT_EQ(photoTaps.size(), 1);
    EXPECT_EQ(tileTaps.size(), 0);
    // Two tiles showing the same text, neither inside the other: the driver says so.
    label->setText("Pictures (1)");
    EXPECT_EQ(run("tap Pictures (1)"), "\"Pictures (1)\" matches 2 controls: Label \"Pictures (1)\"; Container");
    EXPECT_EQ(otherTaps.size(), 0);
}

TEST_F(UiDriverTest, AControlFreedByItsOwnClickIsNotTouchedAgain) {
    // As a sheet's button that closes the sheet and frees it.
    QObject::connect(m_button, &Button::clicked, [this] { delete m_button; });
    EXPECT_EQ(run("tap Start chat"), "");
    QObject::connect(m_action, &ActionItem::triggered, [this] { delete m_action; });
    EXPECT_EQ(run("trigger Compose"), "");
    EXPECT_EQ(run("trigger Compose"), "no action \"Compose\"");
}

}  // namespace

namespace {

// The scene's list: its rows' first texts, the number of the first and the count.
struct SceneList {
    QStringList rows;
    int first = -1;
    int count = -1;
};

SceneList sceneList(QJsonObject const& scene) {
    SceneList list;
    QJsonObject const shown = scene["lists"].toArray().first().toObject();
    for (auto const& row : shown["rows"].toArray()) list.rows << row.toArray().first().toString();
    list.first = shown["first"].toInt(-1);
    list.count = shown["count"].toInt(-1);
    return list;
}

}  // namespace

// scroll swipes the front's list a screen, to its ends, or to a row by its text; the scene lists
// the rows near what it shows, where they start and how many there are.
TEST_F(UiDriverTest, ScrollReachesEveryRowOfALongListAndTheSceneSaysWhereItIs) {
    auto* model = new ArrayDataModel;
    for (int i = 0; i < 5000; ++i) model->append(QString("Chat %1").arg(i));
    m_list->setDataModel(model);
    for (int swipes = 0; swipes < 4; ++swipes) EXPECT_EQ(run("scroll down"), "");
    SceneList shown = sceneList(m_driver.scene());
    EXPECT_EQ(shown.count, 5000);
    EXPECT_LT(shown.rows.size(), 120);
    EXPECT_GT(shown.first, 0) << "the first rows went once swiped past";
    EXPECT_EQ(shown.rows.first(), QString("Chat %1").arg(shown.first));

    EXPECT_EQ(run("scroll end"), "");
    shown = sceneList(m_driver.scene());
    EXPECT_EQ(shown.rows.last(), "Chat 4999");
    EXPECT_EQ(run("scroll down"), "ListView shows its end");
    EXPECT_EQ(run("scroll to Chat 2500"), "");
    EXPECT_TRUE(sceneList(m_driver.scene()).rows.contains("Chat 2500"));
    EXPECT_EQ(run("tap Chat 17"), "") << "a row out of view is found";
    EXPECT_EQ(run("scroll to Chat 9999"), "no row of ListView shows \"Chat 9999\"");
    EXPECT_EQ(run("scroll top"), "");
    EXPECT_EQ(sceneList(m_driver.scene()).rows.first(), "Chat 0");
    EXPECT_EQ(run("scroll up"), "ListView shows its beginning");
    EXPECT_EQ(run("scroll sideways"), "scroll down|up|top|end|to TEXT, not \"sideways\"");
    EXPECT_EQ(run("scroll down", {{"list", "none"}}), "no list \"none\" is shown");
}

TEST_F(UiDriverTest, ASwipeDragsWhatIsUnderTheFingerSidewaysAndPassesItsTouchesOn) {
    auto* page = new Page;
    auto* pager = new Container;
    pager->setObjectName("pager");
    // What the finger lands on: a slide, which passes its touches on.
    auto* slide = new Container;
    slide->setPreferredWidth(720);
    slide->setPreferredHeight(1000);
    pager->add(slide);
    page->setContent(pager);
    pane(0)->push(page);
    struct Heard {
        int type;
        float x;
    };
    QList<Heard> touches;
    QObject::connect(pager, &VisualNode::touch, pager, [&touches](TouchEvent* event) {
        touches << Heard{event->touchType(), event->screenX()};
    });
    int onSlide = 0;
    QObject::connect(slide, &VisualNode::touch, slide, [&onSlide] { ++onSlide; });
    EXPECT_EQ(run("swipe left pager"), "");
    ASSERT_GE(touches.size(), 4);
    EXPECT_EQ(touches.first().type, TouchType::Down);
    EXPECT_EQ(touches.last().type, TouchType::Up);
    EXPECT_EQ(onSlide, touches.size()) << "the slide under the finger hears each touch too";
    // Leftwards, three quarters of the width.
    EXPECT_NEAR(touches.first().x - touches.last().x, 540, 2);
    for (int i = 1; i + 1 < touches.size(); ++i) {
        EXPECT_LT(touches[i].x, touches[i - 1].x);
        EXPECT_EQ(touches[i].type, TouchType::Move);
    }

    // A page that lets no one peek under it (as the picture viewer) keeps a drag to the right.
    pane(0)->setPeekEnabled(false);
    touches.clear();
    EXPECT_EQ(run("swipe right"), "") << "across the screen's middle";
    ASSERT_GE(touches.size(), 4);
    EXPECT_LT(touches.first().x, touches.last().x);

    EXPECT_EQ(run("swipe up"), "swipe left|right [NAME], not \"up\"");
    EXPECT_EQ(run("swipe left harbour"), "no control \"harbour\" is shown");
    Dialog dialog;
    dialog.setObjectName("confirm");
    dialog.open();
    touches.clear();
    EXPECT_EQ(run("swipe left pager"), "no control \"pager\" is shown") << "the dialog is in front";
    EXPECT_EQ(run("swipe left"), "630,639 is under the dialog \"confirm\"");
    EXPECT_TRUE(touches.isEmpty());
    dialog.close();
    QObject::disconnect(pager, &VisualNode::touch, nullptr, nullptr);
    QObject::disconnect(slide, &VisualNode::touch, nullptr, nullptr);
    EXPECT_EQ(run("swipe left pager"), "Container at 630,531 takes no swipe") << "nothing there hears touches";
}

namespace {

// Rows whose data comes later, as a chat's texts come from its core: a row read shows nothing
// until the batch asked for is answered, a moment later.
class LoadingRows : public DataModel {
public:
    explicit LoadingRows(int count) : m_count(count) {}
    int childCount(QVariantList const& path) override { return path.isEmpty() ? m_count : 0; }
    bool hasChildren(QVariantList const& path) override { return path.isEmpty(); }
    QVariant data(QVariantList const& path) override {
        int const row = path.value(0).toInt();
        if (m_loaded.contains(row)) return QString("Chat %1").arg(row);
        if (m_asked.isEmpty()) QTimer::singleShot(20, this, [this] { prv_answer(); });
        m_asked.insert(row);
        return QString();
    }
    int loaded() const { return m_loaded.size(); }

private:
    void prv_answer() {
        QSet<int> const batch = std::exchange(m_asked, {});
        for (int row : batch) {
            m_loaded.insert(row);
            emit itemUpdated({row});
        }
    }

    int m_count;
    QSet<int> m_asked;
    QSet<int> m_loaded;
};

}  // namespace

// A far row is reached as a finger reaches it: swiped to screen by screen, each screen read once
// the rows it brought in have loaded, never all the list's rows at once.
TEST_F(UiDriverTest, AFarRowIsFoundOnceTheRowsTheSwipesBringInHaveLoaded) {
    auto* model = new LoadingRows(1000);
    m_list->setDataModel(model);
    m_list->scrollToPosition(ScrollPosition::End);
    EXPECT_EQ(run("scroll to Chat 700"), "");
    EXPECT_TRUE(sceneList(m_driver.scene()).rows.contains("Chat 700"));
    QSignalSpy rows(m_list, &ListView::triggered);
    EXPECT_EQ(run("tap Chat 250"), "");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toList(), QVariantList{250});
    EXPECT_LT(model->loaded(), 900) << "only the rows swiped past are read";
    EXPECT_EQ(run("scroll to Chat 999"), "") << "back down, past where it began";
}

// A row found partly in view is shown whole, which may bring in rows still loading: the search
// answers once they have loaded, so the screen it leaves draws no blank row.
TEST_F(UiDriverTest, TheRowsShowingAFoundRowBringsInHaveLoadedWhenTheSearchAnswers) {
    m_list->setDataModel(new LoadingRows(1000));
    m_list->scrollToPosition(ScrollPosition::End);
    for (int row = 990; row > 600; row -= 13) {
        QString const text = QString("Chat %1").arg(row);
        ASSERT_EQ(run("scroll to " + text), "");
        SceneRenderer renderer;
        renderer.render();
        EXPECT_EQ(renderer.faults().filter("blank row"), QStringList()) << row;
    }
}

namespace {

// Rows that show the data they are bound to a loop turn later, as rows computing their content do:
// a row taken from the pool shows the texts of the row it was until then.
class LateRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override { return new Label; }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        QPointer<Label> const label = static_cast<Label*>(item);
        QTimer::singleShot(0, label, [label, text = data.toString()] { label->setText(text); });
    }
};

}  // namespace

// Each screen a swipe brings in is read as it shows once the rows took their new data, not with the
// texts of the rows they were before.
TEST_F(UiDriverTest, ARowShowingItsDataALoopTurnLaterIsFound) {
    auto* model = new ArrayDataModel;
    for (int i = 0; i < 300; ++i) model->append(QString("Item %1").arg(i));
    m_list->setListItemProvider(new LateRows);
    m_list->setDataModel(model);
    EXPECT_EQ(run("scroll to Item 280"), "");
    EXPECT_TRUE(sceneList(m_driver.scene()).rows.contains("Item 280"));
    QSignalSpy rows(m_list, &ListView::triggered);
    EXPECT_EQ(run("tap Item 12"), "");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toList(), QVariantList{12});
}

// At its end a list waits for what the application asked its service for: while answers come in
// on its socket, however long it takes, the finger waits for the rows they bring.
using wm::rillwork::user::RowSearch;

TEST_F(UiDriverTest, AtAnEndTheSearchWaitsWhileTheApplicationTakesInItsServicesAnswers) {
    auto* model = new ArrayDataModel;
    for (int i = 0; i < 40; ++i) model->append(QString("Post %1").arg(i));
    m_list->setDataModel(model);
    int pipe[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pipe), 0);
    // The service answers piece by piece, well past the quiet the finger allows between two.
    QSocketNotifier service(pipe[0], QSocketNotifier::Read);
    int pieces = 0;
    QObject::connect(&service, &QSocketNotifier::activated, &service, [&](int fd) {
        char byte;
        if (::read(fd, &byte, 1) == 1 && ++pieces == 8)
            for (int i = 40; i < 80; ++i) model->append(QString("Post %1").arg(i));
    });
    QTimer answering;
    QObject::connect(&answering, &QTimer::timeout, &answering, [&] { (void)::write(pipe[1], "x", 1); });
    answering.start(RowSearch::endQuietMs / 3);
    EXPECT_EQ(run("scroll to Post 70"), "");
    EXPECT_TRUE(sceneList(m_driver.scene()).rows.contains("Post 70"));
    EXPECT_GE(pieces, 8);
    answering.stop();
    ::close(pipe[0]);
    ::close(pipe[1]);
}
