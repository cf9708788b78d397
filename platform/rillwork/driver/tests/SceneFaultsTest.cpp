// Screens with a planted fault each (controls that overlap, a text cut, a text off the screen, a
// text showing markup or emphasis markers, a crossed box where the image's file exists, a list row
// drawing none of its data's text or nothing at all, an input laid out without height, under
// another control or without hint or label, a toggle or drop-down without a label, a pushed page or
// sheet without a way out, a toast past its time-out or over the action bar, a control drawn 0 x 0
// or below a page that does not scroll, a button with neither text nor image or with an image that
// can't be shown, an action bar mixing actions with and without icons, a barcode view that draws no
// code, two actions or an action and a button of a page with one label, a chosen row's tick over a
// text of its row, a label with no room for its text, a list drawn empty with no words on its page, a
// drop-down with no value, a bubble's background smaller than its content): the renderer names the
// fault and the control, and scripts/check-screens fails on their pictures naming the screen; a
// sound screen passes.
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/detail/SceneFaults.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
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
#include "platform/rillwork/multimedia/Camera.h"
#include "platform/rillwork/tests/support.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"
#include "testing/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace wm::rillwork;
using wm::rillwork::tests::quota;
using wm::rillwork::tests::stack;

namespace {

Label* label(QString const& name, QString const& text) {
    auto* made = new Label;
    made->setObjectName(name);
    made->setText(text);
    return made;
}

TextField* field(QString const& name, QString const& hint) {
    auto* made = new TextField;
    made->setObjectName(name);
    made->setHintText(hint);
    return made;
}

// A row of a label and a toggle, as a settings line is.
Container* toggleLine(QString const& label, QString const& name) {
    Container* line = stack(LayoutOrientation::LeftToRight);
    if (!label.isEmpty()) line->add(::label(name + "Label", label));
    auto* toggle = new ToggleButton;
    toggle->setObjectName(name);
    line->add(toggle);
    return line;
}

// A second page pushed on the scene's pane, shown without back buttons.
Page* pushWithoutBack() {
    auto* pane = qobject_cast<NavigationPane*>(Application::instance()->scene());
    auto* page = new Page;
    page->setObjectName("stuck");
    auto* content = new Container;
    content->add(label("stuckText", "Nothing to press here"));
    page->setContent(content);
    pane->setBackButtonsVisible(false);
    pane->push(page);
    return page;
}

// A bubble: its picture laid first in a dock, under a text longer than a tile (stretched across
// the bubble, or at its own size).
Container* bubble(bool stretched) {
    auto* made = new Container;
    made->setObjectName("bubble");
    made->setLayout(new DockLayout);
    made->setHorizontalAlignment(HorizontalAlignment::Fill);
    auto* background = new ImageView;
    background->setObjectName("background");
    background->setImageSource(QUrl("asset:///images/tile.png"));
    if (stretched) {
        background->setHorizontalAlignment(HorizontalAlignment::Fill);
        background->setVerticalAlignment(VerticalAlignment::Fill);
    }
    made->add(background);
    auto* content = new Container;
    content->setHorizontalAlignment(HorizontalAlignment::Fill);
    Label* text = label("inviteMessageLabel", "Bea invites you to follow the channel Town Bakery");
    text->setMultiline(true);
    content->add(text);
    made->add(content);
    return made;
}

// Draws each row of a list as a header with the row's title.
class HeaderRows : public ListItemProvider {
public:
    using ListItemProvider::ListItemProvider;
    VisualNode* createItem(ListView*, QString const&) override { return new Header; }
    void updateItem(ListView*, VisualNode* row, QString const&, QVariantList const&, QVariant const& data) override {
        static_cast<Header*>(row)->setTitle(data.toMap().value("title").toString());
    }
};

struct Planted {
    char const* name;
    // Fills the page's container.
    std::function<void(Container*)> plant;
    // What the fault's line starts with and the control it names.
    char const* fault;
    char const* control;
};

std::vector<Planted> const& planted() {
    static std::vector<Planted> const st_cases{
        {"overlap",
         [](Container* page) {
             page->add(label("first", "First line"));
             Label* second = label("second", "Second line");
             second->setTopMargin(-24);
             page->add(second);
         },
         "overlap: ", "Label \"second\""},
        {"cut",
         [](Container* page) {
             auto* strip = new Container;
             strip->setPreferredHeight(16);
             strip->add(label("squeezed", "Squeezed into a strip"));
             page->add(strip);
         },
         "cut: ", "Label \"squeezed\""},
        {"offscreen",
         [](Container* page) {
             Container* row = stack(LayoutOrientation::LeftToRight);
             auto* spacer = new Container;
             spacer->setPreferredWidth(600);
             row->add(spacer);
             Label* wide = label("wide", "Runs off the right edge");
             wide->setPreferredWidth(400);
             row->add(wide);
             page->add(row);
         },
         "off screen: ", "Label \"wide\""},
        {"markup",
         [](Container* page) {
             Label* raw = label("raw", "<b>3e23e816</b> is now a contact.");
             raw->setTextFormat(TextFormat::Plain);
             page->add(raw);
         },
         "markup: ", "Label \"raw\""},
        {"placeholder",
         [](Container* page) {
             tests::writeAsset("images/broken.png", "not a picture");
             auto* view = new ImageView;
             view->setObjectName("avatar");
             view->setImageSource(QUrl("asset:///images/broken.png"));
             page->add(view);
         },
         "placeholder: ", "ImageView \"avatar\""},
        {"blank-row",
         [](Container* page) {
             // The default row reads only "title": this row's data has texts it never draws.
             auto* list = new ListView;
             list->setObjectName("lists");
             auto* model = new ArrayDataModel(list);
             model->append(QVariantMap{{"name", "Picnic"}, {"numberOfItems", "3"}});
             list->setDataModel(model);
             page->add(list);
         },
         "blank row: ", "\"Picnic\""},
        {"flat-input",
         [](Container* page) {
             auto* entry = new wm::rillwork::tokenentry::TokenEntry;
             entry->setObjectName("recipients");
             entry->setHintText("Name, PIN or e-mail address");
             entry->setPreferredHeight(0.5f);
             page->add(entry);
         },
         "no height: ", "TokenEntry \"recipients\""},
        {"covered-input",
         [](Container* page) {
             page->add(field("covered", "Your name"));
             // A label pulled up over the field takes its taps.
             Label* over = label("over", " ");
             over->setHorizontalAlignment(HorizontalAlignment::Fill);
             over->setTopMargin(-84);
             over->setPreferredHeight(84);
             page->add(over);
         },
         "takes no typing: ", "TextField \"covered\""},
        // First on the page: no label above it.
        {"unlabelled-input", [](Container* page) { page->insert(0, field("nameless", QString())); },
         "unlabelled: ", "TextField \"nameless\""},
        {"unlabelled-toggle", [](Container* page) { page->insert(0, toggleLine(QString(), "mapToggle")); },
         "unlabelled: ", "ToggleButton \"mapToggle\""},
        {"unlabelled-dropdown",
         [](Container* page) {
             auto* drop = new DropDown;
             drop->setObjectName("priority");
             auto* option = new Option;
             option->setText("Normal");
             drop->add(option);
             page->insert(0, drop);
         },
         "unlabelled: ", "DropDown \"priority\""},
        {"no-way-out", [](Container*) { pushWithoutBack(); }, "no way out: ", "Page \"stuck\""},
        {"sheet-without-way-out",
         [](Container* page) {
             auto* sheet = new Sheet(page);
             sheet->setObjectName("statusSheet");
             auto* inner = new Page;
             auto* title = new TitleBar;
             title->setTitle("Custom Status");
             inner->setTitleBar(title);
             inner->setContent(field("status", "What's on your mind?"));
             sheet->setContent(inner);
             sheet->open();
         },
         "no way out: ", "Sheet \"statusSheet\""},
        {"no-size",
         [](Container* page) {
             auto* image = new ImageButton;
             image->setObjectName("emoticonButton");
             page->add(image);
         },
         "no size: ", "ImageButton \"emoticonButton\""},
        {"below-the-page",
         [](Container* page) {
             auto* spacer = new Container;
             spacer->setPreferredHeight(1400);
             page->add(spacer);
             auto* far = new Button;
             far->setObjectName("far");
             far->setText("Save");
             page->add(far);
         },
         "off the screen: ", "Button \"far\""},
        {"blank-button",
         [](Container* page) {
             auto* blank = new Button;
             blank->setObjectName("fileButton");
             page->add(blank);
         },
         "blank: ", "Button \"fileButton\""},
        {"crossed-button",
         [](Container* page) {
             auto* image = new ImageButton;
             image->setObjectName("attachButton");
             image->setDefaultImageSource(QUrl("asset:///images/no-such-icon.png"));
             page->add(image);
         },
         "blank: ", "ImageButton \"attachButton\""},
        {"crossed-icon",
         [](Container* page) {
             auto* owner = qobject_cast<Page*>(page->parent());
             auto* invite = new ActionItem;
             invite->setObjectName("inviteAction");
             invite->setTitle("Invite");
             invite->setImageSource(QUrl("file:///usr/share/icons/no_such_icon.png"));
             owner->addAction(invite);
         },
         "blank: ", "ActionItem \"inviteAction\""},
        {"mixed-icons",
         [](Container* page) {
             tests::writeAsset("images/invite.png", tests::pngBytes(48, 48));
             auto* owner = qobject_cast<Page*>(page->parent());
             auto* start = new ActionItem;
             start->setObjectName("startChat");
             start->setTitle("Start Chat");
             owner->addAction(start);
             auto* invite = new ActionItem;
             invite->setObjectName("inviteAction");
             invite->setTitle("Invite");
             invite->setImageSource(QUrl("asset:///images/invite.png"));
             owner->addAction(invite);
         },
         "mixed icons: ", "\"Invite\" with an icon and \"Start Chat\" without"},
        {"blank-barcode",
         [](Container* page) {
             auto* code = new wm::rillwork::multimedia::QrCodeView;
             code->setObjectName("barcodeImage");
             code->setPreferredWidth(300);
             code->setPreferredHeight(300);
             page->add(code);
         },
         "blank barcode: ", "QrCodeView \"barcodeImage\""},
        {"empty-row",
         [](Container* page) {
             auto* list = new ListView;
             list->setObjectName("categories");
             auto* model = new ArrayDataModel(list);
             model->append(QVariantMap{{"uri", "pav-category://4"}});
             list->setDataModel(model);
             page->add(list);
         },
         "blank row: ", "draws neither text nor picture"},
        {"twin-actions",
         [](Container* page) {
             auto* owner = qobject_cast<Page*>(page->parent());
             for (char const* name : {"deleteChat", "deleteHistory"}) {
                 auto* action = new ActionItem;
                 action->setObjectName(name);
                 action->setTitle("Delete");
                 owner->addAction(action);
             }
         },
         "same label: ", "2 actions \"Delete\""},
        {"label-without-room",
         [](Container* page) {
             // A tile's row: the picture takes the width, the name's share of what is left is nothing.
             Container* row = stack(LayoutOrientation::LeftToRight);
             auto* picture = new Container;
             picture->setPreferredWidth(720);
             picture->setPreferredHeight(40);
             row->add(picture);
             Label* name = label("chatName", "Weekend plans");
             quota(name, 1);
             row->add(name);
             page->add(row);
         },
         "no room: ", "Label \"chatName\""},
        {"silent-empty-list",
         [](Container* page) {
             // A heading over the list, and nothing in it: the heading says not why.
             page->removeAll();
             page->add(label("heading", "Select Members"));
             auto* list = new ListView;
             list->setObjectName("members");
             list->setDataModel(new ArrayDataModel(list));
             page->add(list);
         },
         "empty list: ", "ListView \"members\""},
        {"header-over-nothing",
         [](Container* page) {
             page->removeAll();
             auto* list = new ListView;
             list->setObjectName("comments");
             auto* model = new ArrayDataModel(list);
             model->append(QVariantMap{{"title", "Comments"}});
             list->setDataModel(model);
             list->setListItemProvider(new HeaderRows(list));
             page->add(list);
         },
         "empty list: ", "ListView \"comments\""},
        {"dropdown-without-value",
         [](Container* page) {
             auto* drop = new DropDown;
             drop->setObjectName("dropDown");
             drop->setTitle("Show");
             for (char const* text : {"All", "Channels"}) {
                 auto* option = new Option;
                 option->setText(text);
                 drop->add(option);
             }
             page->add(drop);
         },
         "no value: ", "DropDown \"dropDown\""},
        {"dropdown-without-options",
         [](Container* page) {
             auto* drop = new DropDown;
             drop->setObjectName("categoryDropDown");
             drop->setTitle("Category");
             page->add(drop);
         },
         "no value: ", "offers none"},
        {"emphasis-markers", [](Container* page) { page->add(label("location", "*CA*  3:47 AM GMT")); },
         "markup: ", "Label \"location\""},
        {"twin-action-and-button",
         [](Container* page) {
             auto* owner = qobject_cast<Page*>(page->parent());
             auto* add = new ActionItem;
             add->setObjectName("addAction");
             add->setTitle("Add");
             owner->addAction(add);
             auto* button = new Button;
             button->setObjectName("addButton");
             button->setText("Add");
             page->add(button);
         },
         "same label: ", "an action and a button \"Add\""},
        {"small-background",
         [](Container* page) {
             tests::writeAsset("images/tile.png", tests::pngBytes(48, 48));
             page->add(bubble(false));
         },
         "small background: ", "ImageView \"background\""},
        {"toast-over-button",
         [](Container* page) {
             // As tall as the page: no room clear of it.
             auto* retry = new Button;
             retry->setObjectName("retry");
             retry->setText("Retry");
             retry->setPreferredHeight(SceneRenderer::frameHeight);
             page->add(retry);
             auto* toast = new wm::system::SystemToast(page);
             toast->setBody(QString("Not sent: the phone's storage is full. ").repeated(4));
             toast->setPosition(wm::system::SystemUiPosition::TopCenter);
             toast->show();
         },
         "under the toast: ", "Button \"retry\""},
        {"text-under-tick",
         [](Container* page) {
             // A grid's cell carries its tick over its corner: a name across the cell runs under it.
             auto* list = new ListView;
             list->setObjectName("contacts");
             auto* grid = new GridListLayout;
             grid->setColumnCount(2);
             grid->setCellAspectRatio(4.0f);
             list->setLayout(grid);
             auto* model = new ArrayDataModel(list);
             model->append(QString("Bea Lakeshore-Whitfield of the Jetty"));
             list->setDataModel(model);
             page->add(list);
             list->multiSelectHandler()->setActive(true);
             list->select({0});
         },
         "overlap: ", "\"✓\""},
        {"stale-toast",
         [](Container* page) {
             auto* toast = new wm::system::SystemToast(page);
             toast->setBody("3E23E816 was added");
             toast->show();
             toast->setShownFor(10000);
         },
         "stale toast: ", "\"3E23E816 was added\""},
    };
    return st_cases;
}

// What a planted case left beyond its page's content: sheets, toasts, pushed pages, actions.
void clearPlanted() {
    for (AbstractDialog* open : AbstractDialog::openSheets()) open->close();
    for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts()) toast->cancel();
    auto* pane = qobject_cast<NavigationPane*>(Application::instance()->scene());
    while (pane && pane->count() > 1) delete pane->pop();
    if (pane) pane->setBackButtonsVisible(true);
    if (auto* page = pane ? qobject_cast<Page*>(pane->top()) : nullptr) page->removeAllActions();
}

class SceneFaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_pane = new NavigationPane;
        auto* page = new Page;
        m_content = new Container;
        page->setContent(m_content);
        m_pane->push(page);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        clearPlanted();
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }
    // A sound screen: texts one under another, nothing cut.
    void sound() {
        m_content->add(label("title", "Recent chats"));
        m_content->add(label("line", "Bea: see you at the lake"));
    }

    NavigationPane* m_pane = nullptr;
    Container* m_content = nullptr;
    SceneRenderer m_renderer;
};

TEST_F(SceneFaultsTest, ASoundScreenHasNoFault) {
    sound();
    m_renderer.render();
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

TEST_F(SceneFaultsTest, EachPlantedFaultIsNamedWithItsControl) {
    for (Planted const& fault : planted()) {
        SCOPED_TRACE(fault.name);
        clearPlanted();
        m_content->removeAll();
        sound();
        fault.plant(m_content);
        m_renderer.render();
        QStringList const faults = m_renderer.faults();
        ASSERT_FALSE(faults.isEmpty());
        bool named = false;
        for (QString const& line : faults)
            named = named || (line.startsWith(fault.fault) && line.contains(fault.control));
        EXPECT_TRUE(named) << faults.join('\n').toStdString();
        // The sound part of the screen is not blamed.
        for (QString const& line : faults) EXPECT_FALSE(line.contains("\"title\"")) << line.toStdString();
    }
}

// A form a user can read and leave: a hinted field, a field under its label, a labelled toggle, a
// titled drop-down showing its value, a pushed page with its back button, a sheet with Cancel, a toast in its time.
TEST_F(SceneFaultsTest, LabelledFormsAndScreensWithAWayOutHaveNoFault) {
    m_content->add(field("name", "Your name"));
    m_content->add(label("descriptionLabel", "Description"));
    m_content->add(field("description", QString()));
    m_content->add(toggleLine("Show on map", "mapToggle"));
    auto* drop = new DropDown;
    drop->setTitle("Priority");
    auto* normal = new Option;
    normal->setText("Normal");
    drop->add(normal);
    drop->setSelectedIndex(0);
    m_content->add(drop);
    auto* toast = new wm::system::SystemToast(m_content);
    toast->setBody("Invitation sent");
    toast->show();
    auto* pushed = new Page;
    pushed->setContent(label("detail", "More about Bea"));
    m_pane->push(pushed);
    auto* sheet = new Sheet(m_content);
    auto* inner = new Page;
    auto* title = new TitleBar;
    title->setTitle("Custom Status");
    auto* cancel = new ActionItem;
    cancel->setTitle("Cancel");
    title->setDismissAction(cancel);
    inner->setTitleBar(title);
    // At its own height, clear of the toast in the middle.
    auto* form = new Container;
    form->add(field("status", "What's on your mind?"));
    inner->setContent(form);
    sheet->setContent(inner);
    sheet->open();
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    sheet->close();
    m_pane->pop();
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    delete pushed;
}

// Each row of a list with its name and a button "Remove": the button goes by its row.
class RemovableRows : public ListItemProvider {
public:
    using ListItemProvider::ListItemProvider;
    VisualNode* createItem(ListView*, QString const&) override {
        Container* row = stack(LayoutOrientation::LeftToRight);
        Label* name = label("name", QString());
        quota(name, 1);
        row->add(name);
        auto* remove = new Button;
        remove->setText("Remove");
        row->add(remove);
        return row;
    }
    void updateItem(ListView*, VisualNode* row, QString const&, QVariantList const&, QVariant const& data) override {
        row->findChild<Label*>("name")->setText(data.toString());
    }
};

// What the new kinds must leave alone: an empty list whose page says why, a drop-down showing its
// value, rows each with its own "Remove", a bubble's picture stretched behind its text, and texts
// with stars and underscores that are no emphasis.
TEST_F(SceneFaultsTest, WordsValuesRowsAndStretchedBackgroundsHaveNoFault) {
    tests::writeAsset("images/tile.png", tests::pngBytes(48, 48));
    auto* empty = new ListView;
    empty->setDataModel(new ArrayDataModel(empty));
    m_content->add(empty);
    m_content->add(label("emptyLabel", "No members yet. Add some with Invite."));
    auto* drop = new DropDown;
    drop->setTitle("Show");
    auto* all = new Option;
    all->setText("All");
    drop->add(all);
    drop->setSelectedIndex(0);
    m_content->add(drop);
    auto* rows = new ListView;
    auto* model = new ArrayDataModel(rows);
    model->append(QString("Bea"));
    model->append(QString("Cy"));
    rows->setListItemProvider(new RemovableRows(rows));
    rows->setDataModel(model);
    m_content->add(rows);
    m_content->add(bubble(true));
    for (char const* text : {"holiday_photo_2.png", "5 * 3 = 15", "Rated *", "a__b"})
        m_content->add(label("plain", text));
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
}

// A form filled to its bound: a text area of 2,000 characters pushes the field under it below the
// screen. On a page that does not scroll that field is off the screen; in a scroll view a swipe
// reaches it, and nothing is wrong.
TEST_F(SceneFaultsTest, AFieldPushedBelowByAFullTextAreaIsOffTheScreenUnlessItScrolls) {
    for (bool const scrolls : {false, true}) {
        SCOPED_TRACE(scrolls ? "in a scroll view" : "on a plain container");
        m_content->removeAll();
        auto* form = new Container;
        auto* message = new TextArea;
        message->setObjectName("message");
        message->setHintText("Message");
        QString words;
        while (words.size() < 2000) words += QStringLiteral("a long line of words to the bound ");
        message->setText(words.left(2000));
        form->add(message);
        form->add(field("category", "Category"));
        if (scrolls) {
            auto* scroll = new ScrollView;
            scroll->setContent(form);
            m_content->add(scroll);
        } else {
            m_content->add(form);
        }
        m_renderer.render();
        QStringList const off = m_renderer.faults().filter("off the screen: TextField \"category\"");
        EXPECT_EQ(off.isEmpty(), scrolls) << m_renderer.faults().join('\n').toStdString();
        if (scrolls) {
            EXPECT_EQ(m_renderer.faults(), QStringList());
        }
    }
}

// A list under a header that grew (a long caption) is squeezed to a strip of a row or two: named;
// the same list under a short header has room and passes, as does a short list shown whole.
TEST_F(SceneFaultsTest, AListSqueezedUnderAGrownHeaderIsNamed) {
    struct Case {
        char const* name;
        int headerLines;
        int rows;
        bool squeezed;
    } const cases[] = {
        {"a caption of many lines over 40 comments", 34, 40, true},
        {"a caption of two lines over 40 comments", 2, 40, false},
        {"a caption of many lines over a comment shown whole", 34, 1, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        m_content->removeAll();
        QStringList lines;
        for (int i = 0; i < c.headerLines; ++i) lines << QStringLiteral("Line %1 of the caption").arg(i + 1);
        Label* caption = label("caption", lines.join('\n'));
        caption->setMultiline(true);
        m_content->add(caption);
        auto* comments = new ListView;
        comments->setObjectName("comments");
        auto* model = new ArrayDataModel(comments);
        for (int i = 0; i < c.rows; ++i) model->append(QStringLiteral("Comment %1").arg(i + 1));
        comments->setDataModel(model);
        m_content->add(comments);
        m_renderer.render();
        QStringList const squeezed = m_renderer.faults().filter("ListView \"comments\" is squeezed");
        EXPECT_EQ(!squeezed.isEmpty(), c.squeezed) << m_renderer.faults().join('\n').toStdString();
    }
}

// A dialog whose only way out ends the application (set-up that cannot go on) has one.
TEST_F(SceneFaultsTest, ADialogThatOffersExitHasAWayOut) {
    sound();
    Dialog dialog;
    dialog.setObjectName("setupDialog");
    auto* content = new Container;
    content->add(label("error", "Unable to Complete Setup"));
    auto* exit = new Button;
    exit->setText("Exit");
    content->add(exit);
    dialog.setContent(content);
    dialog.open();
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    dialog.close();
}

// A dialog that only shows work running closes itself: it needs no way out; once the work stopped
// and it still shows, it does.
TEST_F(SceneFaultsTest, ADialogShowingWorkRunningNeedsNoWayOutUntilTheWorkStops) {
    sound();
    Dialog dialog;
    dialog.setObjectName("activityIndicatorDialog");
    auto* content = new Container;
    auto* indicator = new ActivityIndicator;
    content->add(indicator);
    content->add(label("activity", "Deleting chat history"));
    dialog.setContent(content);
    dialog.open();
    indicator->start();
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    indicator->stop();
    m_renderer.render();
    EXPECT_EQ(m_renderer.faults().filter("no way out: ").size(), 1) << m_renderer.faults().join('\n').toStdString();
    dialog.close();
}

// Rows that draw their data's text are no blank rows; a row whose data holds only addresses is
// blank when it draws nothing, and the address is not read out as its text.
TEST_F(SceneFaultsTest, RowsShowingTheirTextAreNotBlankAndAnAddressIsNoText) {
    auto* list = new ListView;
    auto* model = new ArrayDataModel(list);
    model->append(QVariantMap{{"title", "Picnic"}, {"uri", "tuqpim://groupList/1-Picnic"}});
    list->setDataModel(model);
    m_content->add(list);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    model->append(QVariantMap{{"uri", "tuqpim://groupList/1-Chores"}, {"path", "/tmp/x.png"}, {"done", true}});
    m_renderer.render();
    ASSERT_EQ(m_renderer.faults().size(), 1) << m_renderer.faults().join('\n').toStdString();
    EXPECT_TRUE(m_renderer.faults().first().endsWith("draws neither text nor picture"))
        << m_renderer.faults().first().toStdString();
    EXPECT_FALSE(m_renderer.faults().first().contains("tuqpim:"));
}

TEST_F(SceneFaultsTest, WhatScrolledUnderTheTitleBarOverlapsNothing) {
    auto* page = qobject_cast<Page*>(m_pane->top());
    ASSERT_NE(page, nullptr);
    auto* title = new TitleBar;
    title->setTitle("Bea, Cal, Dee and Eve: the lake");
    page->setTitleBar(title);
    // A list scrolled to its end: its first shown row is cut by the title bar, its texts hidden.
    auto* list = new ListView;
    auto* model = new ArrayDataModel(list);
    for (int i = 0; i < 30; ++i) model->append(QString("Message number %1").arg(i));
    list->setDataModel(model);
    list->scrollToPosition(ScrollPosition::End);
    page->setContent(list);
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
}

// A toast over a control of the screen in front is named while the control takes presses: a
// button or a field the toast finds no room beside (one that fills the page or a sheet); not the
// page's under an open sheet. A field or button with room around it the toast goes clear of, a
// field enabled or not.
TEST_F(SceneFaultsTest, AToastOverAnEnabledControlInFrontIsNamed) {
    // An open sheet with Cancel on its title bar, showing the content.
    auto const sheet = [](Container* owner, Control* content) {
        auto* made = new Sheet(owner);
        auto* inner = new Page;
        auto* title = new TitleBar;
        title->setTitle("Custom Status");
        auto* cancel = new ActionItem;
        cancel->setTitle("Cancel");
        title->setDismissAction(cancel);
        inner->setTitleBar(title);
        inner->setContent(content);
        made->setContent(inner);
        made->open();
    };
    struct Case {
        char const* name;
        // Lays out the screen; the control the toast covers.
        std::function<Control*(Container*)> lay;
        bool named;
        // The toast goes clear of it.
        bool clear = false;
    };
    Case const cases[] = {
        {"field",
         [](Container* page) {
             TextField* reply = field("reply", "Write a reply");
             page->add(reply);
             return reply;
         },
         false, true},
        {"a field the whole page's height",
         [](Container* page) {
             TextField* reply = field("reply", "Write a reply");
             reply->setPreferredHeight(SceneRenderer::frameHeight);
             page->add(reply);
             return reply;
         },
         true},
        {"button",
         [](Container* page) {
             auto* button = new Button;
             button->setObjectName("retry");
             button->setText("Retry");
             page->add(button);
             return button;
         },
         false, true},
        {"a button the whole page's height",
         [](Container* page) {
             auto* button = new Button;
             button->setObjectName("retry");
             button->setText("Retry");
             button->setPreferredHeight(SceneRenderer::frameHeight);
             page->add(button);
             return button;
         },
         true},
        {"disabled field",
         [](Container* page) {
             TextField* reply = field("reply", "Write a reply");
             reply->setEnabled(false);
             page->add(reply);
             return reply;
         },
         false, true},
        {"the page's field under a sheet",
         [&](Container* page) {
             TextField* reply = field("reply", "Write a reply");
             page->add(reply);
             sheet(page, label("note", "Nothing to type here"));
             return reply;
         },
         false},
        {"a sheet's field",
         [&](Container* page) {
             TextField* status = field("status", "What's on your mind?");
             sheet(page, status);
             return status;
         },
         true},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.name);
        clearPlanted();
        m_content->removeAll();
        sound();
        Control* covered = row.lay(m_content);
        auto* toast = new wm::system::SystemToast(m_content);
        toast->setBody(QString("Not sent: the phone's storage is full. ").repeated(4));
        toast->setPosition(wm::system::SystemUiPosition::TopCenter);
        toast->show();
        m_renderer.render();
        QStringList const under = m_renderer.faults().filter(QRegularExpression("^under the toast: "));
        if (row.clear) {
            EXPECT_FALSE(m_renderer.rectOf(toast).intersects(m_renderer.rectOf(covered)));
            EXPECT_EQ(under, QStringList());
            continue;
        }
        ASSERT_TRUE(m_renderer.rectOf(toast).intersects(m_renderer.rectOf(covered)));
        if (row.named) {
            ASSERT_EQ(under.size(), 1) << m_renderer.faults().join('\n').toStdString();
            EXPECT_TRUE(under[0].contains(covered->objectName())) << under[0].toStdString();
            EXPECT_TRUE(under[0].contains("covered by the toast \"Not sent:")) << under[0].toStdString();
        } else {
            EXPECT_EQ(under, QStringList());
        }
    }
}

// scripts/check-screens on a folder of pictures: its exit status and what it printed.
QPair<int, QString> checkScreens(QString const& folder) {
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QString::fromStdString(pav::testing::sourceDir() + "/scripts/check-screens"), {"--pictures", folder});
    if (!check.waitForFinished(-1)) return {-1, check.errorString()};
    return {check.exitCode(), QString::fromUtf8(check.readAll())};
}

// Toasts, two at once, sit above the bar of the page in front, a tab's page too, its back button
// and actions free to press; one drawn over the bar (here moved there) is named with the action.
TEST_F(SceneFaultsTest, ToastsSitAboveTheActionBarAndOneOverItIsNamed) {
    TabbedPane tabs;
    tabs.setShowTabsOnActionBar(true);
    auto* tab = new Tab;
    tab->setTitle("Invites");
    auto* pane = new NavigationPane;
    tab->setContent(pane);
    tabs.add(tab);
    pane->push(new Page);
    auto* pushed = new Page;
    pushed->setContent(label("detail", "Invite Bea"));
    auto* send = new ActionItem;
    send->setTitle("Send");
    send->setActionBarPlacement(ActionBarPlacement::OnBar);
    pushed->addAction(send);
    pane->push(pushed);
    Application::instance()->setScene(&tabs);
    for (QString const body : {"Invitation sent", "Bea was added"}) {
        auto* toast = new wm::system::SystemToast(m_content);
        toast->setBody(body);
        toast->show();
    }
    m_renderer.render();
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();
    QRect const bar = m_renderer.rectOf(send);
    ASSERT_FALSE(bar.isNull());
    for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts())
        EXPECT_LT(m_renderer.rectOf(toast).bottom(), bar.top()) << toast->body().toStdString();

    QList<detail::DrawnItem> items = m_renderer.items();
    for (detail::DrawnItem& item : items)
        if (qobject_cast<wm::system::SystemToast const*>(item.node) && item.kind == detail::DrawnItem::Control)
            item.rect.moveBottom(bar.bottom());
    QStringList const faults =
        detail::sceneFaults(items, QRect(0, 0, SceneRenderer::frameWidth, SceneRenderer::frameHeight));
    EXPECT_TRUE(faults.filter(QRegularExpression("^under the toast: .*Send.*covered by the toast")).size() > 0)
        << faults.join('\n').toStdString();
    Application::instance()->setScene(m_pane);
}

TEST_F(SceneFaultsTest, CheckScreensFailsOnEachPlantedScreenNamingItAndPassesASoundOne) {
    QTemporaryDir sound;
    QTemporaryDir faulty;
    m_content->removeAll();
    this->sound();
    ASSERT_EQ(m_renderer.save(QDir(sound.path()).filePath("01-sound.png")), "");
    auto const passed = checkScreens(sound.path());
    EXPECT_EQ(passed.first, 0) << passed.second.toStdString();

    int index = 1;
    for (Planted const& fault : planted()) {
        clearPlanted();
        m_content->removeAll();
        this->sound();
        fault.plant(m_content);
        QString const file = QString("%1-%2.png").arg(index++, 2, 10, QChar('0')).arg(fault.name);
        ASSERT_EQ(m_renderer.save(QDir(faulty.path()).filePath(file)), "");
    }
    auto const failed = checkScreens(faulty.path());
    EXPECT_EQ(failed.first, 1) << failed.second.toStdString();
    index = 1;
    for (Planted const& fault : planted()) {
        QString const file = QString("%1-%2.png").arg(index++, 2, 10, QChar('0')).arg(fault.name);
        bool named = false;
        for (QString const& line : failed.second.split('\n'))
            named = named || (line.contains(file + ": " + fault.fault) && line.contains(fault.control));
        EXPECT_TRUE(named) << file.toStdString() << " in\n" << failed.second.toStdString();
    }
}

}  // namespace
