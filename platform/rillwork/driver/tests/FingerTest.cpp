// The driver presses as a finger does: only what is drawn, with a size, on the screen and on top.
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/ValueControls.h"
#include "platform/rillwork/driver/Finger.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/UiDriver.h"
#include "platform/rillwork/driver/tests/DriverCommands.h"
#include "platform/rillwork/driver/tests/LabelRows.h"
#include "platform/rillwork/driver/tests/NameCompletions.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

// Rows of a check box and the name beside it, as a list's items are.
class CheckRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = new Container;
        auto* line = new StackLayout;
        line->setOrientation(LayoutOrientation::LeftToRight);
        row->setLayout(line);
        auto* done = new CheckBox;
        done->setObjectName("done");
        row->add(done);
        auto* name = new Label;
        name->setObjectName("name");
        row->add(name);
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        item->findChild<Label*>("name")->setText(data.toString());
    }
};

// Rows of one kind, a name and the button its state offers, as a chat's bubbles are (an
// invitation's Join, a file's Save or Open); each press is noted as "NAME: BUTTON".
class ButtonRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = new Container;
        auto* name = new Label;
        name->setObjectName("name");
        row->add(name);
        auto* button = new Button;
        button->setObjectName("fileAction");
        QObject::connect(button, &Button::clicked,
                         [this, name, button] { pressed << name->text() + ": " + button->text(); });
        row->add(button);
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        QVariantMap const file = data.toMap();
        item->findChild<Label*>("name")->setText(file["name"].toString());
        item->findChild<Button*>("fileAction")->setText(file["button"].toString());
    }
    QStringList pressed;
};

// A voice note's play button, as a bubble holds it.
ImageView* playButton() {
    auto* play = new ImageView;
    play->setObjectName("voiceNoteButton");
    play->setPreferredWidth(80);
    play->setPreferredHeight(80);
    play->setImageSource(QUrl("asset:///images/play.png"));
    return play;
}

// A chat's bubbles as its rows: the sender's name heads each, then what it holds: a text, a file
// with its Accept, or a voice note whose button a long press offers Save on (its set owned by the
// bubble, shown on the button).
class BubbleRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = new Container;
        for (char const* name : {"sender", "text"}) {
            auto* label = new Label;
            label->setObjectName(name);
            row->add(label);
        }
        auto* accept = new Button;
        accept->setObjectName("accept");
        accept->setText("Accept");
        row->add(accept);
        ImageView* play = playButton();
        play->addGestureHandler(new TapHandler(play));
        auto* set = new ActionSet(row);
        auto* save = new ActionItem(set);
        save->setTitle("Save");
        QObject::connect(save, &ActionItem::triggered, [this] { ++saved; });
        set->add(save);
        play->addActionSet(set);
        row->add(play);
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        QVariantMap const bubble = data.toMap();
        item->findChild<Label*>("sender")->setText(bubble["sender"].toString());
        item->findChild<Label*>("text")->setText(bubble["text"].toString());
        item->findChild<Button*>("accept")->setVisible(bubble["kind"] == "file");
        item->findChild<ImageView*>("voiceNoteButton")->setVisible(bubble["kind"] == "voice");
    }
    int saved = 0;
};

// Bubbles as a chat draws them: a header line of the sender and the time over the text or a
// voice note's length, a context menu of the bubble's own, and a received voice note's actions on
// its button (a sent one's kept aside by the bubble, on no control, as a voice note keeps them).
class HeaderBubbleRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* bubble = new Container;
        auto* header = tests::stack(LayoutOrientation::LeftToRight);
        for (char const* name : {"sender", "time"}) {
            auto* label = new Label;
            label->setObjectName(name);
            header->add(label);
        }
        bubble->add(header);
        auto* body = new Label;
        body->setObjectName("body");
        bubble->add(body);
        auto* menu = new ContextMenuHandler(bubble);
        bubble->setContextMenuHandler(menu);
        auto* copy = new ActionItem(bubble);
        copy->setTitle("Copy Message");
        auto* own = new ActionSet(bubble);
        own->add(copy);
        bubble->addActionSet(own);
        ImageView* play = playButton();
        auto* set = new ActionSet(bubble);
        set->setObjectName("voiceNoteActions");
        for (char const* title : {"Save", "Reply By Voice Note"}) {
            auto* action = new ActionItem(set);
            action->setTitle(title);
            QObject::connect(action, &ActionItem::triggered,
                             [this, bubble, title] { pressed << title + (": " + bodyOf(bubble)); });
            set->add(action);
        }
        play->addActionSet(set);
        bubble->add(play);
        return bubble;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        QVariantMap const bubble = data.toMap();
        item->findChild<Label*>("sender")->setText(bubble["sender"].toString());
        item->findChild<Label*>("time")->setText("5:43 AM");
        item->findChild<Label*>("body")->setText(bubble["body"].toString());
        auto* play = item->findChild<ImageView*>("voiceNoteButton");
        play->setVisible(bubble["kind"] == "voice");
        auto* set = item->findChild<ActionSet*>("voiceNoteActions");
        play->removeActionSet(set);
        set->setParent(item);
        if (!bubble["sent"].toBool()) play->addActionSet(set);
    }
    static QString bodyOf(VisualNode* bubble) { return bubble->findChild<Label*>("body")->text(); }
    QStringList pressed;
};

// Rows that draw a picture and no text, as a group's pictures are.
class PictureRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* picture = new ImageView;
        picture->setPreferredWidth(120);
        picture->setPreferredHeight(120);
        return picture;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        static_cast<ImageView*>(item)->setImageSource(QUrl(data.toString()));
    }
};

namespace te = wm::rillwork::tokenentry;

// One page in a tab: a column of controls the tests add to.
class FingerTest : public ::testing::Test {
public:
    void SetUp() override {
        m_tabs = new TabbedPane;
        m_tabs->setShowTabsOnActionBar(true);
        auto* tab = new Tab;
        tab->setTitle("Chats");
        auto* pane = new NavigationPane;
        tab->setContent(pane);
        m_tabs->add(tab);
        m_page = new Page;
        m_page->setObjectName("chatsPage");
        m_content = new Container;
        m_page->setContent(m_content);
        pane->push(m_page);
        Application::instance()->setScene(m_tabs);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_tabs;
    }
    QString run(QString const& cmd, QVariantMap more = {}) { return tests::runCommand(m_driver, cmd, more); }
    Button* button(QString const& text) {
        auto* added = new Button;
        added->setText(text);
        m_content->add(added);
        return added;
    }
    // A control that takes the room of a column's height, pushing what follows down.
    void spacer(int height) {
        auto* space = new Container;
        space->setPreferredHeight(height);
        m_content->add(space);
    }
    QStringList listed() { return tests::listedControls(m_driver); }
    // A Save button under 2,000 px of the column's room: below the screen.
    static Button* saveBelowTheScreen(Container* column) {
        auto* space = new Container;
        space->setPreferredHeight(2000);
        column->add(space);
        auto* save = new Button;
        save->setText("Save");
        column->add(save);
        return save;
    }

    UiDriver m_driver{nullptr, false};
    TabbedPane* m_tabs = nullptr;
    Page* m_page = nullptr;
    Container* m_content = nullptr;
};

// What a finger cannot press is refused with why, and nothing is pressed.
TEST_F(FingerTest, WhatAFingerCannotPressIsRefusedWithWhy) {
    struct Case {
        char const* what;
        std::function<QObject*(FingerTest&)> make;
        char const* command;
        char const* refusal;
    };
    Case const cases[] = {
        {"an image button without an image",
         [](FingerTest& t) {
             auto* image = new ImageButton;
             image->setObjectName("emoticons");
             t.m_content->add(image);
             return image;
         },
         "tap emoticons", "ImageButton emoticons is drawn 0 × 0 at"},
        {"a button below the screen",
         [](FingerTest& t) {
             t.spacer(1500);
             return t.button("Far below");
         },
         "tap Far below", "Button \"Far below\" is drawn off the screen at"},
        {"a button of no width",
         [](FingerTest& t) {
             Button* thin = t.button("Thin");
             thin->setMaxWidth(0.5f);
             thin->setPreferredWidth(0.5f);
             return thin;
         },
         "tap Thin", "Button \"Thin\" is drawn 0 × 84 at"},
        {"a text field without height",
         [](FingerTest& t) {
             auto* field = new TextField;
             field->setObjectName("flat");
             field->setMaxHeight(0.5f);
             t.m_content->add(field);
             return field;
         },
         "type flat", "TextField flat is drawn 720 × 0 at"},
    };
    for (Case const& c : cases) {
        m_content->removeAll();
        QObject* made = c.make(*this);
        QString const answer = run(c.command, {{"text", "hello"}});
        EXPECT_TRUE(answer.startsWith(c.refusal)) << c.what << ": " << answer.toStdString();
        if (auto* field = qobject_cast<TextField*>(made)) {
            EXPECT_TRUE(field->text().isEmpty()) << c.what;
        }
    }
}

// A toast takes what is under it; once it has gone, the control is pressed.
// The tab menu of a bar with more tabs than fit is listed and pressed as a finger presses it; the
// sidebar it opens lists its tabs and nothing of the page it covers, and a tab pressed there shows.
TEST_F(FingerTest, TheTabMenuIsListedAndItsSidebarsTabsPressed) {
    button("Start chat");
    EXPECT_FALSE(listed().contains("tabs Tab menu")) << "one tab fits";
    for (QString title : {"Contacts", "Groups", "Updates", "Channels", "Invites"}) {
        auto* tab = new Tab;
        tab->setTitle(title);
        tab->setContent(new NavigationPane);
        m_tabs->add(tab);
    }
    QStringList all = listed();
    ASSERT_TRUE(all.contains("tabs Tab menu")) << all.join(" | ").toStdString();
    EXPECT_TRUE(all.contains("button Start chat"));
    EXPECT_EQ(run(QStringLiteral("act %1").arg(all.indexOf("tabs Tab menu"))), "");
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::VisibleFull));
    all = listed();
    EXPECT_EQ(all,
              QStringList({"tab Chats", "tab Contacts", "tab Groups", "tab Updates", "tab Channels", "tab Invites"}));
    EXPECT_EQ(run(QStringLiteral("act %1").arg(all.indexOf("tab Invites"))), "");
    EXPECT_EQ(m_tabs->activeTab(), m_tabs->at(5));
    EXPECT_EQ(m_tabs->sidebarState(), int(SidebarState::Hidden));
    m_tabs->setActiveTab(m_tabs->at(0));
}

TEST_F(FingerTest, AControlUnderAToastIsPressedOnlyOnceTheToastHasGone) {
    // Controls all the way down: the toast finds no room clear of them.
    button("Above")->setPreferredHeight(800);
    Button* send = button("Send");
    send->setHorizontalAlignment(HorizontalAlignment::Center);
    QSignalSpy clicks(send, &Button::clicked);
    wm::system::SystemToast toast;
    toast.setBody(QString("A long notice that wraps over many lines ").repeated(12));
    toast.setPosition(wm::system::SystemUiPosition::BottomCenter);
    toast.show();
    QString const answer = run("tap Send");
    EXPECT_TRUE(answer.startsWith("Button \"Send\" is under the toast \"A long notice")) << answer.toStdString();
    EXPECT_EQ(clicks.size(), 0);
    toast.cancel();
    EXPECT_EQ(run("tap Send"), "");
    EXPECT_EQ(clicks.size(), 1);
}

// A toast's button is listed while the toast shows, and pressed as a tap on it answers.
TEST_F(FingerTest, AToastsButtonIsListedWhileItShows) {
    wm::system::SystemToast toast;
    toast.setBody("Attachment deleted");
    toast.button()->setLabel("Undo");
    toast.show();
    EXPECT_EQ(listed(), QStringList{"button Attachment deleted: Undo"});
    EXPECT_EQ(m_driver.scene()["controls"].toArray()[0].toObject()["role"].toString(), "toast");
    QSignalSpy finished(&toast, &wm::system::SystemToast::finished);
    EXPECT_EQ(run("act 0"), "");
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(finished[0][0].toInt(), wm::system::SystemUiResult::ButtonSelection);
    EXPECT_EQ(listed(), QStringList());
}

// A system dialog covers the page: its buttons answer it, any of them, and nothing else is pressed.
TEST_F(FingerTest, ASystemDialogIsAnsweredWithAnyOfItsButtonsAndCoversThePage) {
    Button* start = button("Start chat");
    QSignalSpy clicks(start, &Button::clicked);
    wm::system::SystemDialog dialog;
    dialog.setTitle("Delete chat?");
    dialog.setBody("All its messages are deleted.");
    dialog.cancelButton()->setLabel("Cancel");
    dialog.confirmButton()->setLabel("Delete");
    dialog.show();
    EXPECT_EQ(listed(), (QStringList{"button Cancel", "button Delete"}));
    QJsonArray const dialogs = m_driver.scene()["dialogs"].toArray();
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(dialogs[0].toObject()["texts"].toArray().contains("Delete"));
    EXPECT_EQ(run("tap Start chat"), "Button \"Start chat\" is under the system dialog \"Delete chat?\"");
    EXPECT_EQ(clicks.size(), 0);
    QSignalSpy finished(&dialog, &wm::system::SystemDialog::finished);
    EXPECT_EQ(run("tap Delete"), "");
    ASSERT_TRUE(finished.wait(2000));
    EXPECT_EQ(finished[0][0].toInt(), wm::system::SystemUiResult::ConfirmButtonSelection);
}

// A row out of view is found and swiped into view as a user does; the rows the list does not
// realise are listed as how many lie each way, and a swipe there brings them, to the last.
TEST_F(FingerTest, ARowOutOfViewIsScrolledToAndTapped) {
    auto* list = new ListView;
    auto* model = new ArrayDataModel;
    for (int i = 0; i < 600; ++i) model->append(QStringLiteral("Row %1").arg(i));
    list->setDataModel(model);
    m_content->add(list);
    QSignalSpy rows(list, &ListView::triggered);
    EXPECT_EQ(run("tap Row 350"), "");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0][0].toList(), QVariantList{350});
    EXPECT_LT(list->rows().size(), 100) << "only what is near the view is made";
    // The count of each side and the rows listed make the whole list.
    auto const more = [&](QString const& side) {
        for (QString const& control : listed())
            if (control.startsWith("more ListView: ") && control.endsWith(side))
                return control.section(' ', 2, 2).toInt();
        return 0;
    };
    QStringList const all = listed();
    EXPECT_TRUE(all.contains("row Row 350"));
    EXPECT_EQ(more("above") + more("below") + all.filter(QRegularExpression("^row ")).size(), 600);
    for (int swipes = 0; swipes < 200 && !listed().contains("row Row 599"); ++swipes)
        ASSERT_EQ(run("act " + QString::number(listed().indexOf(QRegularExpression("^more .* below$")))), "");
    EXPECT_TRUE(listed().contains("row Row 599"));
    EXPECT_EQ(more("below"), 0);
}

// What a scroll view holds below its viewport is swiped into it first.
TEST_F(FingerTest, AButtonBelowAScrollViewsViewportIsScrolledToAndTapped) {
    auto* view = new ScrollView;
    auto* column = new Container;
    Button* save = saveBelowTheScreen(column);
    view->setContent(column);
    m_content->add(view);
    QSignalSpy clicks(save, &Button::clicked);
    EXPECT_EQ(listed(), QStringList{"button Save"});
    EXPECT_EQ(run("tap Save"), "");
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_GT(view->scrollPosition().y(), 1000);
}

// What a list's head holds below the view is swiped into it with the list, in whichever list
// the head was handed to last.
TEST_F(FingerTest, AButtonInAListsHeadBelowTheViewIsScrolledToAndTapped) {
    // Rows under the head, or none (a search that matched nothing): the head scrolls either way.
    for (int rows : {30, 0}) {
        SCOPED_TRACE(rows);
        m_content->removeAll();
        auto* first = new ListView;
        auto* second = new ListView;
        for (ListView* list : {first, second}) {
            auto* model = new ArrayDataModel;
            for (int i = 0; i < rows; ++i) model->append(QStringLiteral("Row %1").arg(i));
            list->setDataModel(model);
        }
        auto* head = new Container;
        Button* save = saveBelowTheScreen(head);
        first->setLeadingVisual(head);
        second->setLeadingVisual(head);
        EXPECT_EQ(first->leadingVisual(), nullptr) << "one head leads one list";
        EXPECT_EQ(head->parent(), second);
        first->setVisible(false);
        m_content->add(first);
        m_content->add(second);
        QSignalSpy clicks(save, &Button::clicked);
        EXPECT_TRUE(listed().contains("button Save"));
        EXPECT_EQ(run("tap Save"), "");
        EXPECT_EQ(clicks.size(), 1);
        EXPECT_TRUE(second->lastScrollTarget().isValid()) << "the list was swiped to it";
    }
}

// A button a row holds takes the tap on it, the row the taps beside it.
TEST_F(FingerTest, AButtonInARowTakesTheTapOnItAndTheRowTheRest) {
    auto* list = new ListView;
    auto* provider = new ButtonRows;
    list->setListItemProvider(provider);
    auto* model = new ArrayDataModel;
    model->append(QVariantMap{{"name", "Lake Cafe"}, {"button", "Join"}});
    list->setDataModel(model);
    m_content->add(list);
    QSignalSpy rows(list, &ListView::triggered);
    EXPECT_EQ(run("tap Join"), "");
    EXPECT_EQ(provider->pressed, QStringList{"Lake Cafe: Join"});
    EXPECT_EQ(rows.size(), 0);
    EXPECT_EQ(run("tap Lake Cafe"), "");
    EXPECT_EQ(rows.size(), 1);
    EXPECT_EQ(provider->pressed.size(), 1);
}

// An action the bar has no slot for is pressed in the overflow menu its marker opens.
TEST_F(FingerTest, AnActionOfTheOverflowMenuIsPressedThroughItsMarker) {
    QList<QSignalSpy*> spies;
    for (QString title : {"One", "Two", "Three", "Four", "Five"}) {
        auto* action = new ActionItem;
        action->setTitle(title);
        m_page->addAction(action);
        spies << new QSignalSpy(action, &ActionItem::triggered);
    }
    EXPECT_EQ(run("trigger Five"), "");
    EXPECT_EQ(spies[4]->size(), 1);
    EXPECT_EQ(run("trigger Two"), "");
    EXPECT_EQ(spies[1]->size(), 1);
    for (int i : {0, 2, 3}) EXPECT_EQ(spies[i]->size(), 0);
    qDeleteAll(spies);
}

// A list's multi-select handler takes the bar for its actions while it is active; inactive, its
// actions are nowhere a finger reaches, and a page action of the same title is the one pressed.
TEST_F(FingerTest, AMultiSelectHandlersActionsAreOnTheBarOnlyWhileItIsActive) {
    auto* list = new ListView;
    auto* model = new ArrayDataModel;
    model->append(QVariantList{"Bea", "Cy"});
    list->setDataModel(model);
    m_content->add(list);
    auto* pageUnblock = new ActionItem;
    pageUnblock->setTitle("Unblock");
    m_page->addAction(pageUnblock);
    auto* choosingUnblock = new ActionItem;
    choosingUnblock->setTitle("Unblock");
    list->multiSelectHandler()->addAction(choosingUnblock);
    QSignalSpy pagePresses(pageUnblock, &ActionItem::triggered);
    QSignalSpy choosingPresses(choosingUnblock, &ActionItem::triggered);
    EXPECT_EQ(run("trigger Unblock"), "");
    EXPECT_EQ(pagePresses.size(), 1);
    list->multiSelectHandler()->setActive(true);
    EXPECT_EQ(run("trigger Unblock"), "");
    EXPECT_EQ(choosingPresses.size(), 1);
    EXPECT_EQ(pagePresses.size(), 1);
}

// An action a context menu handler offers only while its menu shows is reached by a long press.
TEST_F(FingerTest, AnActionOfAContextMenuShownOnlyByALongPressIsTriggered) {
    auto* row = new Container;
    auto* name = new Label;
    name->setText("Bea");
    row->add(name);
    auto* handler = new ContextMenuHandler;
    row->setContextMenuHandler(handler);
    auto* set = new ActionSet;
    row->addActionSet(set);
    int deleted = 0;
    QObject::connect(handler, &ContextMenuHandler::populating, [&](ContextMenuShowingEvent*) {
        if (set->count() > 0) return;
        auto* remove = new ActionItem;
        remove->setTitle("Delete Bea");
        QObject::connect(remove, &ActionItem::triggered, [&] { ++deleted; });
        set->add(remove);
    });
    m_content->add(row);
    EXPECT_EQ(run("trigger Delete Bea"), "");
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(run("trigger Block Bea"), "no action \"Block Bea\"");
    row->setVisible(false);
    EXPECT_EQ(run("trigger Delete Bea"), "no action \"Delete Bea\"");
}

// Controls are named as they are drawn: a sender's bubbles by the file each shows, pictures without
// a text by their place; a bubble's long-press actions shown on one of its controls are listed and
// pressed there. A control that takes the touches around a list is no tile, and the list's Cancel
// (drawn on the bar only while it chooses rows) names nothing; a tile inside a tile of its name
// is listed once.
TEST_F(FingerTest, ControlsNameBubblesPicturesAndTilesAsTheyAreDrawn) {
    auto* frame = new Container;
    QObject::connect(frame, &VisualNode::touch, [](TouchEvent*) {});
    auto* bubbles = new ListView;
    bubbles->setObjectName("bubbles");
    auto* bubbleRows = new BubbleRows;
    bubbles->setListItemProvider(bubbleRows);
    auto* bubbleModel = new ArrayDataModel;
    bubbleModel->append(QVariantList{QVariantMap{{"sender", "Bea"}, {"text", "See you"}, {"kind", "text"}},
                                     QVariantMap{{"sender", "Bea"}, {"text", "lake-song.mp3"}, {"kind", "file"}},
                                     QVariantMap{{"sender", "Bea"}, {"text", "hello.amr"}, {"kind", "voice"}}});
    bubbles->setDataModel(bubbleModel);
    bubbles->setPreferredHeight(600);
    frame->add(bubbles);
    m_content->add(frame);
    auto* pictures = new ListView;
    pictures->setObjectName("picturesList");
    pictures->setListItemProvider(new PictureRows);
    auto* pictureModel = new ArrayDataModel;
    pictureModel->append(QVariantList{"asset:///images/lake.png", "asset:///images/swim.png"});
    pictures->setDataModel(pictureModel);
    pictures->setPreferredHeight(300);
    m_content->add(pictures);
    auto* viewer = new Container;
    viewer->setObjectName("viewer");
    QObject::connect(viewer, &VisualNode::touch, [](TouchEvent*) {});
    auto* caption = new Container;
    caption->setObjectName("caption");
    QObject::connect(caption, &VisualNode::touch, [](TouchEvent*) {});
    auto* title = new Label;
    title->setText("Picture 1 of 2");
    caption->add(title);
    viewer->add(caption);
    m_content->add(viewer);

    QStringList const all = listed();
    EXPECT_EQ(all,
              (QStringList{"tile Picture 1 of 2", "row Bea / See you", "row Bea / lake-song.mp3",
                           "button Bea / lake-song.mp3: Accept", "row Bea / hello.amr", "context Bea / hello.amr: Save",
                           "tile Bea / hello.amr: voiceNoteButton", "row Picture 1", "row Picture 2"}))
        << all.join(" | ").toStdString();
    EXPECT_EQ(run(QStringLiteral("act %1").arg(all.indexOf("context Bea / hello.amr: Save"))), "");
    EXPECT_EQ(bubbleRows->saved, 1);
}

// Every long-press action a finger reaches is listed: a bubble's own menu and the actions on a
// control it holds (a voice note's button), and no action a long press does not show (a sent voice
// note's, kept aside). Bubbles that one sender heads are told apart by what each shows below her
// name (the start of the text, a voice note's length), and the rows a list holds beyond them are
// named by what holds the list.
TEST_F(FingerTest, ControlsListEveryLongPressActionAndTellBubblesOfOneSenderApart) {
    auto* messages = new Container;
    messages->setObjectName("messageList");
    auto* bubbles = new ListView;
    auto* rows = new HeaderBubbleRows;
    bubbles->setListItemProvider(rows);
    auto* model = new ArrayDataModel;
    for (int i = 0; i < 300; ++i)
        model->append(QVariantMap{{"sender", "Ann"}, {"body", QString("Earlier text %1").arg(i)}, {"kind", "text"}});
    QString const story = QString("Once upon a time by the harbour the boats came in ").repeated(4) + "\nand the end.";
    model->append(
        QVariantList{QVariantMap{{"sender", "Bea"}, {"body", "See you"}, {"kind", "text"}},
                     QVariantMap{{"sender", "Bea"}, {"body", "Voice note, 00:05"}, {"kind", "voice"}},
                     QVariantMap{{"sender", "Bea"}, {"body", "Voice note, 00:12"}, {"kind", "voice"}},
                     QVariantMap{{"sender", "Bea"}, {"body", story}, {"kind", "text"}},
                     QVariantMap{{"sender", "Al"}, {"body", "Voice note, 00:20"}, {"kind", "voice"}, {"sent", true}}});
    bubbles->setDataModel(model);
    bubbles->scrollToPosition(ScrollPosition::End);
    messages->add(bubbles);
    m_content->add(messages);

    QStringList const all = listed();
    QString const start = "Bea / Once upon a time by the harbour the boats came in Once upon…";
    for (QString const& expected :
         QStringList{"row Bea / See you", "context Bea / See you: Copy Message", "row Bea / Voice note, 00:05",
                     "context Bea / Voice note, 00:05: Copy Message", "context Bea / Voice note, 00:05: Save",
                     "context Bea / Voice note, 00:05: Reply By Voice Note", "row Bea / Voice note, 00:12",
                     "context Bea / Voice note, 00:12: Save", "context Bea / Voice note, 00:12: Reply By Voice Note",
                     "row " + start, "context " + start + ": Copy Message"})
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString() << " in " << all.join(" | ").toStdString();
    EXPECT_FALSE(all.contains("context Bea / See you: Save")) << "a text has no voice note's actions";
    EXPECT_TRUE(all.contains("context Al: Copy Message")) << all.join(" | ").toStdString();
    EXPECT_EQ(all.filter(QRegularExpression("^context Al: (Save|Reply By Voice Note)$")), QStringList())
        << "a sent voice note's long press offers neither";
    EXPECT_EQ(all.filter(QRegularExpression("^row Bea /")).size(), 4) << all.join(" | ").toStdString();
    EXPECT_EQ(all.filter(QRegularExpression("^more messageList: [0-9]+ more rows above$")).size(), 1)
        << all.join(" | ").toStdString();
    EXPECT_EQ(run(QStringLiteral("act %1").arg(all.indexOf("context Bea / Voice note, 00:12: Reply By Voice Note"))),
              "");
    EXPECT_EQ(rows->pressed, QStringList{"Reply By Voice Note: Voice note, 00:12"});
    // Pressed by name, the sent one's is refused: no long press shows it.
    QList<ActionItem*> kept;
    for (auto const& realized : bubbles->realizedRows())
        if (HeaderBubbleRows::bodyOf(realized.second) == "Voice note, 00:20")
            kept << qobject_cast<ActionItem*>(realized.second->findChild<ActionSet*>("voiceNoteActions")->at(0));
    ASSERT_EQ(kept.size(), 1);
    SceneInput input;
    user::Finger finger(input);
    EXPECT_EQ(finger.tap(kept.first()).toStdString(), "ActionItem \"Save\" is offered by no long press");
    EXPECT_EQ(rows->pressed.size(), 1);
}

// Toggles, check boxes and fields are listed by what names them; a control drawn 0 × 0 is not.
TEST_F(FingerTest, ControlsListTogglesCheckBoxesAndFieldsAndNothingDrawnWithoutASize) {
    auto* row = new Container;
    auto* layout = new StackLayout;
    layout->setOrientation(LayoutOrientation::LeftToRight);
    row->setLayout(layout);
    auto* label = new Label;
    label->setText("Read receipts");
    row->add(label);
    auto* toggle = new ToggleButton;
    row->add(toggle);
    m_content->add(row);
    auto* check = new CheckBox;
    check->setText("Block Bea");
    check->setChecked(true);
    m_content->add(check);
    auto* field = new TextField;
    field->setHintText("Search");
    m_content->add(field);
    auto* blank = new ImageToggleButton;
    blank->setObjectName("ignore");
    m_content->add(blank);
    EXPECT_EQ(listed(), (QStringList{"toggle Read receipts", "toggle Block Bea", "field Search"}));
    QJsonArray const controls = m_driver.scene()["controls"].toArray();
    EXPECT_TRUE(controls[1].toObject()["selected"].toBool());
    EXPECT_EQ(run("act 0"), "");
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_TRUE(run("tap ignore").startsWith("ImageToggleButton ignore is drawn 0 × 0"));
    EXPECT_FALSE(blank->isChecked());
}

// A composite field is typed into by its own name; a password's text never reaches the scene.
TEST_F(FingerTest, ACompositeFieldTakesTypingByItsNameAndAPasswordIsNeverShown) {
    auto* composite = new Container;
    composite->setObjectName("messageField");
    auto* area = new TextArea;
    composite->add(area);
    m_content->add(composite);
    auto* password = new TextField;
    password->setObjectName("password");
    password->setInputMode(TextInputMode::Password);
    m_content->add(password);
    EXPECT_EQ(run("type messageField", {{"text", "Hello"}}), "");
    EXPECT_EQ(area->text(), "Hello");
    EXPECT_EQ(run("type password", {{"text", "hunter2"}}), "");
    EXPECT_EQ(password->text(), "hunter2");
    QByteArray const scene = QJsonDocument(m_driver.scene()).toJson();
    EXPECT_TRUE(scene.contains("Hello"));
    EXPECT_FALSE(scene.contains("hunter2"));
}

// Every control a finger presses is listed, each acted on by its number: the back button a page
// has of its own, a recipients field's completions, the filter over a list's rows, the check boxes
// of its rows and the buttons of every row, not only of the first of its kind.
TEST_F(FingerTest, ControlsListEveryControlAFingerPresses) {
    auto* chat = new Page;
    chat->setObjectName("chatPage");
    auto* back = new ActionItem;
    back->setTitle("Back");
    chat->setNavigationBackButton(back);
    auto* column = new Container;
    chat->setContent(column);
    auto* entry = new te::TokenEntry;
    entry->setObjectName("recipients");
    entry->setHintText("To");
    entry->setTokenHandler(new tests::NameCompletions(entry));
    column->add(entry);
    auto* tasks = new ListView;
    tasks->setListItemProvider(new CheckRows);
    auto* taskModel = new ArrayDataModel;
    taskModel->append(QVariantList{"Buy milk", "Bake bread"});
    tasks->setDataModel(taskModel);
    auto* show = new DropDown;
    show->setTitle("Show");
    for (QString text : {"All", "Done"}) {
        auto* option = new Option;
        option->setText(text);
        show->add(option);
    }
    show->setSelectedIndex(0);
    tasks->setLeadingVisual(show);
    column->add(tasks);
    auto* files = new ListView;
    auto* fileRows = new ButtonRows;
    files->setListItemProvider(fileRows);
    auto* fileModel = new ArrayDataModel;
    fileModel->append(QVariantMap{{"name", "minutes.pdf"}, {"button", "Save"}});
    fileModel->append(QVariantMap{{"name", "plan.pdf"}, {"button", "Open"}});
    files->setDataModel(fileModel);
    column->add(files);
    auto* pane = qobject_cast<NavigationPane*>(m_tabs->at(0)->content());
    pane->push(chat);
    QSignalSpy backs(back, &ActionItem::triggered);
    QObject::connect(back, &ActionItem::triggered, pane, [pane] { pane->pop(); });

    EXPECT_EQ(run("type recipients", {{"text", "Be"}}), "");
    QStringList const all = listed();
    EXPECT_EQ(all, (QStringList{"action Back", "field To", "completion Bea Lake", "completion Ben Hill", "button +",
                                "choice Show: All", "choice Show: Done", "row Buy milk", "toggle Buy milk: done",
                                "row Bake bread", "toggle Bake bread: done", "row minutes.pdf",
                                "button minutes.pdf: Save", "row plan.pdf", "button plan.pdf: Open"}));
    // The parts of rows of one kind say so, and what each is in its row.
    QJsonArray const controls = m_driver.scene()["controls"].toArray();
    QJsonObject const save = controls[all.indexOf("button minutes.pdf: Save")].toObject();
    QJsonObject const open = controls[all.indexOf("button plan.pdf: Open")].toObject();
    EXPECT_FALSE(save["rowKind"].toString().isEmpty());
    EXPECT_EQ(save["rowKind"], open["rowKind"]);
    EXPECT_EQ(save["part"].toString(), "Save");
    EXPECT_EQ(open["part"].toString(), "Open");

    auto const act = [&](QString const& control) { return run(QStringLiteral("act %1").arg(all.indexOf(control))); };
    EXPECT_EQ(act("choice Show: Done"), "");
    EXPECT_EQ(show->selectedIndex(), 1);
    EXPECT_EQ(act("button plan.pdf: Open"), "");
    EXPECT_EQ(fileRows->pressed, QStringList{"plan.pdf: Open"});
    EXPECT_EQ(act("toggle Bake bread: done"), "");
    EXPECT_TRUE(tasks->rowAt({1})->findChild<CheckBox*>("done")->isChecked());
    EXPECT_FALSE(tasks->rowAt({0})->findChild<CheckBox*>("done")->isChecked());
    EXPECT_EQ(act("completion Ben Hill"), "");
    ASSERT_EQ(entry->tokens().size(), 1);
    EXPECT_EQ(entry->tokens()[0]->title(), "Ben Hill");
    EXPECT_EQ(act("action Back"), "");
    EXPECT_EQ(backs.size(), 1);
    EXPECT_EQ(pane->top(), m_page);
}

// The driver's back is the bar's: a page's own back button is pressed, not passed by.
TEST_F(FingerTest, BackPressesAPagesOwnBackButton) {
    auto* chat = new Page;
    auto* back = new ActionItem;
    back->setTitle("Back");
    chat->setNavigationBackButton(back);
    auto* pane = qobject_cast<NavigationPane*>(m_tabs->at(0)->content());
    pane->push(chat);
    QSignalSpy backs(back, &ActionItem::triggered);
    QObject::connect(back, &ActionItem::triggered, pane, [pane] { pane->pop(); });
    EXPECT_EQ(run("back"), "");
    EXPECT_EQ(backs.size(), 1);
    EXPECT_EQ(pane->top(), m_page);
    EXPECT_EQ(run("back"), "nothing to go back from");
    EXPECT_EQ(backs.size(), 1);
}

// A pushed page's bar shows Back: it is listed and a tap on it goes back; the first page has none.
TEST_F(FingerTest, ThePushedPagesBackIsListedAndATapOnItGoesBack) {
    auto* pane = qobject_cast<NavigationPane*>(m_tabs->at(0)->content());
    EXPECT_EQ(listed(), QStringList());
    pane->push(new Page);
    EXPECT_EQ(listed(), QStringList{"action Back"});
    EXPECT_EQ(m_driver.scene()["controls"].toArray()[0].toObject()["role"].toString(), "back");
    EXPECT_EQ(run("act 0"), "");
    EXPECT_EQ(pane->top(), m_page);
    pane->setBackButtonsVisible(false);
    pane->push(new Page);
    EXPECT_EQ(listed(), QStringList());
}

// controls lists each control by the label it shows, and the commands find it by that label: a
// field by the label before it, a toggle by the one beside it, a picker of dates and times (opened
// by a tap, its wheels turned, typed a value) by its title or the label before it, else by the date
// it shows; a row whose label takes a tap all over it is listed by what it offers (its label's tap
// and its context menu), and a tap on its text reaches that label; a row showing rich text is
// named by the text without its markup.

// The page of FingerTest, with what the tests of labels add to it.
class ControlLabelsTest : public FingerTest {
protected:
    // Acts on the control listed so; the error text.
    QString act(QString const& label) {
        int const at = int(listed().indexOf(label));
        return at < 0 ? QString("no control \"%1\"").arg(label) : run(QString("act %1").arg(at));
    }
    // A line of a label and a toggle, as a due date's.
    ToggleButton* labelledToggle(QString const& text) {
        auto* line = new Container;
        auto* layout = new StackLayout;
        layout->setOrientation(LayoutOrientation::LeftToRight);
        line->setLayout(layout);
        auto* shown = new Label;
        shown->setText(text);
        line->add(shown);
        auto* toggle = new ToggleButton;
        line->add(toggle);
        m_content->add(line);
        return toggle;
    }
    Label* label(QString const& text) {
        auto* added = new Label;
        added->setText(text);
        m_content->add(added);
        return added;
    }
};

TEST_F(ControlLabelsTest, AFieldAndAToggleAnswerToTheLabelsTheyAreListedBy) {
    label("Description");
    auto* description = new TextArea;
    description->setObjectName("description");
    m_content->add(description);
    ToggleButton* toggle = labelledToggle("Notify followers");
    EXPECT_EQ(listed(), (QStringList{"field Description", "toggle Notify followers"}));
    EXPECT_EQ(run("type Description", {{"text", "Fresh bread daily"}}), "");
    EXPECT_EQ(description->text(), "Fresh bread daily");
    EXPECT_EQ(run("tap Notify followers"), "");
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(ControlLabelsTest, APickerOfDatesAndTimesOpensTurnsItsWheelsAndTakesATypedValue) {
    ToggleButton* toggle = labelledToggle("Due date");
    toggle->setChecked(true);
    auto* due = new DateTimePicker;
    due->setValue(QDateTime(QDate(2027, 1, 31), QTime(9, 30)));
    m_content->add(due);
    label("Reminder");
    auto* reminder = new DateTimePicker;
    reminder->setValue(QDateTime(QDate(2027, 3, 1), QTime(8, 0)));
    m_content->add(reminder);
    // The due date's label is its toggle's: it goes by the date it shows.
    EXPECT_EQ(listed(), (QStringList{"toggle Due date", "picker 2027-01-31 09:30", "picker Reminder"}));
    EXPECT_EQ(act("picker 2027-01-31 09:30"), "");
    EXPECT_TRUE(due->isExpanded());
    QStringList const open = listed();
    for (char const* part : {"Year", "Month", "Day", "Hour", "Minute"})
        for (char const* way : {"+", "−"})
            EXPECT_TRUE(open.contains(QString("wheel 2027-01-31 09:30: %1 %2").arg(part, way))) << part << way;
    // The day's wheel goes round within its month; the month's keeps the day within the month.
    EXPECT_EQ(act("wheel 2027-01-31 09:30: Day +"), "");
    EXPECT_EQ(due->value(), QDateTime(QDate(2027, 1, 1), QTime(9, 30)));
    EXPECT_EQ(act("wheel 2027-01-01 09:30: Minute −"), "");
    EXPECT_EQ(due->value(), QDateTime(QDate(2027, 1, 1), QTime(9, 29)));
    due->setValue(QDateTime(QDate(2027, 1, 31), QTime(9, 29)));
    EXPECT_EQ(act("wheel 2027-01-31 09:29: Month +"), "");
    EXPECT_EQ(due->value(), QDateTime(QDate(2027, 2, 28), QTime(9, 29)));
    QTemporaryDir const dir;
    EXPECT_EQ(run("screenshot " + dir.filePath("picker.png")), "");
    EXPECT_EQ(act("picker 2027-02-28 09:29"), "");
    EXPECT_FALSE(due->isExpanded()) << "a tap on its line closes it";

    EXPECT_EQ(run("type Reminder", {{"text", "2030-12-24 18:45"}}), "");
    EXPECT_EQ(reminder->value(), QDateTime(QDate(2030, 12, 24), QTime(18, 45)));
    EXPECT_TRUE(reminder->isExpanded());
    EXPECT_EQ(run("type Reminder", {{"text", "Christmas Eve"}}),
              "\"Christmas Eve\" is no date and time as yyyy-MM-dd hh:mm");
    EXPECT_EQ(run("tap Reminder"), "");
    EXPECT_FALSE(reminder->isExpanded());
}

// Rows of one label each that edits the row on a tap, as custom statuses are; a long label takes
// the whole row.
class EditedRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = new Container;
        auto* text = new Label;
        text->setObjectName("text");
        auto* quota = new StackLayoutProperties;
        quota->setSpaceQuota(1);
        text->setLayoutProperties(quota);
        auto* tap = new TapHandler(text);
        QObject::connect(tap, &TapHandler::tapped, tap, [this, text] { edited << text->text(); });
        text->addGestureHandler(tap);
        row->add(text);
        auto* set = new ActionSet(row);
        auto* remove = new DeleteActionItem(set);
        remove->setTitle("Delete");
        set->add(remove);
        row->addActionSet(set);
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        item->findChild<Label*>("text")->setText(data.toString());
    }
    QStringList edited;
};

TEST_F(ControlLabelsTest, ARowWhoseLabelTakesTheTapAllOverItIsListedByWhatItOffers) {
    auto* list = new ListView;
    auto* rows = new EditedRows;
    list->setListItemProvider(rows);
    auto* model = new ArrayDataModel;
    QString const longer = "Out on the water until noon, back at the boathouse for lunch with the crew";
    model->append(QVariantList{"Rowing", longer});
    list->setDataModel(model);
    m_content->add(list);
    QStringList const all = listed();
    EXPECT_TRUE(all.contains("row Rowing"));
    EXPECT_TRUE(all.contains("context Rowing: Delete"));
    QString const start = "Out on the water until noon, back at the boathouse for lunch…";
    EXPECT_FALSE(all.contains("row " + start)) << "a tap on it reaches its label";
    EXPECT_TRUE(all.contains("context " + start + ": Delete")) << all.join(", ").toStdString();
    EXPECT_TRUE(all.contains("tile " + start + ": " + longer)) << all.join(", ").toStdString();
    EXPECT_EQ(run("tap " + longer), "");
    EXPECT_EQ(rows->edited, QStringList{longer});
}

TEST_F(ControlLabelsTest, ARowShowingRichTextIsNamedByTheTextWithoutItsMarkup) {
    auto* list = new ListView;
    list->setListItemProvider(new tests::LabelRows);
    auto* model = new ArrayDataModel;
    model->append(QVariantList{"<html>You changed display name to <b>a Zel</b>.</html>"});
    list->setDataModel(model);
    m_content->add(list);
    EXPECT_TRUE(listed().contains("row You changed display name to a Zel.")) << listed().join(", ").toStdString();
}

}  // namespace
