// The renderer lays controls out as their documents ask and draws what they hold: rows of a list
// row side by side, a list filling its page, leading visuals, selected values, rich text styled,
// images from files and bytes, the tab and action bars' titles whole.
#include "platform/rillwork/driver/SceneRenderer.h"

#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Image.h"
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
#include "platform/rillwork/TextStyle.h"
#include "platform/rillwork/driver/tests/PageScene.h"
#include "platform/rillwork/tests/support.h"

#include <QBuffer>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace wm::rillwork;
using wm::rillwork::tests::quota;
using wm::rillwork::tests::stack;

namespace {

std::string str(QRect const& rect) {
    return QString("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height()).toStdString();
}

Label* label(QString const& name, QString const& text) {
    auto* made = new Label;
    made->setObjectName(name);
    made->setText(text);
    return made;
}

// A class made at run time, as markup makes one, whose meta-object sits in storage that the next
// such class reuses once the first is gone.
QMetaObject st_madeType;

template <class Base>
class Made : public Base {
public:
    QMetaObject const* metaObject() const override { return &st_madeType; }
};

void makeType(QMetaObject const& base) {
    st_madeType = base;
    st_madeType.d.superdata = &base;
}

// Tiles as wide as their row's value and 100 high, as a mosaic's provider sizes them.
class SizedTiles : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* tile = new Container;
        tile->add(label("tile", "x"));
        return tile;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        auto* tile = static_cast<Container*>(item);
        tile->setPreferredWidth(data.toInt());
        tile->setPreferredHeight(100);
    }
};

// A page on a navigation pane as the application's scene.
class SceneLayoutTest : public wm::rillwork::tests::PageScene {
protected:
    // The texts drawn for controls whose record names the object name, in drawing order.
    QStringList shown(QString const& objectName) const {
        QStringList texts;
        for (auto const& item : m_renderer.report().value("items").toArray()) {
            QJsonObject const entry = item.toObject();
            if (entry.value("kind") == "text" && entry.value("name").toString().contains('"' + objectName + '"'))
                texts << entry.value("shown").toString();
        }
        return texts;
    }
    bool elided(QString const& objectName) const {
        for (auto const& item : m_renderer.report().value("items").toArray())
            if (item.toObject().value("name").toString().contains('"' + objectName + '"') &&
                item.toObject().value("elided").toBool())
                return true;
        return false;
    }

    SceneRenderer m_renderer;
};

TEST_F(SceneLayoutTest, ARowPutsItsFixedChildrenAtTheirWidthAndSharesTheRestByQuota) {
    // A chat row: avatar, then a column of name over message, the name's row ending in the time.
    auto* row = stack(LayoutOrientation::LeftToRight);
    auto* avatar = new ImageView;
    avatar->setPreferredWidth(119);
    avatar->setPreferredHeight(119);
    avatar->setImage(Image(QByteArray(tests::pngBytes(8, 8))));
    row->add(avatar);
    auto* column = new Container;
    quota(column, 1);
    auto* titleRow = stack(LayoutOrientation::LeftToRight);
    titleRow->setHorizontalAlignment(HorizontalAlignment::Fill);
    Label* name = label("name", "3e23e816");
    quota(name, 1);
    titleRow->add(name);
    Label* time = label("time", "1 minute ago");
    titleRow->add(time);
    column->add(titleRow);
    column->add(label("description", "Hello from Bea"));
    row->add(column);
    m_page->setContent(row);

    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(avatar), QRect(0, 0, 119, 119));
    QRect const columnRect = m_renderer.rectOf(column);
    EXPECT_EQ(columnRect.left(), 119) << str(columnRect);
    EXPECT_EQ(columnRect.right(), SceneRenderer::frameWidth - 1) << str(columnRect);
    QRect const nameRect = m_renderer.rectOf(name);
    QRect const timeRect = m_renderer.rectOf(time);
    EXPECT_EQ(timeRect.right(), SceneRenderer::frameWidth - 1) << str(timeRect);
    EXPECT_EQ(nameRect.right() + 1, timeRect.left()) << str(nameRect) << " " << str(timeRect);
    EXPECT_EQ(shown("name"), QStringList{"3e23e816"});
    EXPECT_FALSE(elided("name"));
    EXPECT_EQ(shown("time"), QStringList{"1 minute ago"});
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

// Chat rows: a name and its time on one line, the time at the row's right end.
class TimedRows : public ListItemProvider {
public:
    VisualNode* createItem(ListView*, QString const&) override {
        auto* row = stack(LayoutOrientation::LeftToRight);
        row->setHorizontalAlignment(HorizontalAlignment::Fill);
        Label* name = label("name", QString());
        quota(name, 1);
        row->add(name);
        row->add(label("time", "7:06 PM"));
        return row;
    }
    void updateItem(ListView*, VisualNode* item, QString const&, QVariantList const&, QVariant const& data) override {
        item->findChild<Label*>("name")->setText(data.toString());
    }
};

// While a list chooses, a chosen row's tick sits at its right end and the row's own texts keep
// clear of it: the time stays whole beside the tick, not under it.
TEST_F(SceneLayoutTest, AChosenRowsTickLeavesItsTimeClear) {
    auto* list = new ListView;
    list->setListItemProvider(new TimedRows);
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{"Bea", "Cy"});
    list->setDataModel(model);
    m_page->setContent(list);
    list->multiSelectHandler()->setActive(true);
    list->select({0});

    m_renderer.render();
    QRect const chosen = m_renderer.rectOf(list->rowAt({0})->findChild<Label*>("time"));
    QRect const other = m_renderer.rectOf(list->rowAt({1})->findChild<Label*>("time"));
    QRect tick;
    for (auto const& item : m_renderer.items())
        if (item.kind == detail::DrawnItem::Text && item.shown == QStringLiteral("✓")) tick = item.ink;
    ASSERT_FALSE(tick.isNull()) << "the chosen row shows its tick";
    EXPECT_LT(chosen.right(), tick.left()) << str(chosen) << " " << str(tick);
    EXPECT_EQ(other.right(), chosen.right()) << "every row keeps the room, chosen or not";
    EXPECT_EQ(shown("time"), (QStringList{"7:06 PM", "7:06 PM"}));
    EXPECT_TRUE(m_renderer.faults().isEmpty()) << m_renderer.faults().join('\n').toStdString();

    list->multiSelectHandler()->setActive(false);
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({0})->findChild<Label*>("time")).right(), SceneRenderer::frameWidth - 1)
        << "done choosing, the row takes its whole width again";
}

TEST_F(SceneLayoutTest, AListFillsItsPageAndWhatFollowsItSitsAtTheBottom) {
    auto* content = new Container;
    auto* list = new ListView;
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{"Hi", "How are you?"});
    list->setDataModel(model);
    content->add(list);
    auto* input = new TextArea;
    input->setHintText("Enter a message");
    content->add(input);
    m_page->setContent(content);

    m_renderer.render();
    QRect const page = m_renderer.rectOf(m_page);
    EXPECT_EQ(m_renderer.rectOf(input).bottom(), page.bottom()) << str(m_renderer.rectOf(input));
    EXPECT_EQ(m_renderer.rectOf(list).top(), page.top());
    EXPECT_EQ(m_renderer.rectOf(list).bottom() + 1, m_renderer.rectOf(input).top());
    EXPECT_EQ(m_renderer.drawnRows(list), 2);
}

TEST_F(SceneLayoutTest, AFlowListsRowsGoSideBySideAtTheirWidthsAndWrapWhenTheLineIsFull) {
    auto* list = new ListView;
    list->setLayout(new FlowListLayout);
    list->setListItemProvider(new SizedTiles);
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{360, 180, 360, 900});
    list->setDataModel(model);
    m_page->setContent(list);
    m_renderer.render();
    QRect const area = m_renderer.rectOf(list);
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({0})), QRect(area.left(), area.top(), 360, 100));
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({1})), QRect(area.left() + 360, area.top(), 180, 100));
    // No room for the third beside the first two: the next line; one wider than the list takes its width.
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({2})), QRect(area.left(), area.top() + 100, 360, 100));
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({3})), QRect(area.left(), area.top() + 200, area.width(), 100));
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

TEST_F(SceneLayoutTest, AListScrolledToItsEndShowsItsLastRowAtItsBottom) {
    auto* list = new ListView;
    auto* model = new ArrayDataModel(list);
    for (int i = 0; i < 30; ++i) model->append(QString("Message %1").arg(i));
    list->setDataModel(model);
    m_page->setContent(list);
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({0})).top(), m_renderer.rectOf(list).top());
    EXPECT_TRUE(m_renderer.rectOf(list->rowAt({29})).isNull());

    list->scrollToPosition(ScrollPosition::End);
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({29})).bottom(), m_renderer.rectOf(list).bottom());
    EXPECT_TRUE(m_renderer.rectOf(list->rowAt({0})).isNull());
    EXPECT_EQ(m_renderer.faults(), QStringList()) << "rows scrolled past are not cut";

    list->scrollToItem({20});
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({20})).bottom(), m_renderer.rectOf(list).bottom());
}

// A chat's list: it opens at its newest row, follows the rows that come while it shows it, and stays
// on a row scrolled back to.
TEST_F(SceneLayoutTest, AListThatSticksToItsEndOpensThereAndFollowsNewRows) {
    auto* list = new ListView;
    ASSERT_TRUE(list->setProperty("stickToEdgePolicy", int(ListStickToEdgePolicy::End)));
    auto* model = new ArrayDataModel(list);
    for (int i = 0; i < 30; ++i) model->append(QString("Message %1").arg(i));
    list->setDataModel(model);
    m_page->setContent(list);
    m_renderer.render();
    QRect const view = m_renderer.rectOf(list);
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({29})).bottom(), view.bottom());
    EXPECT_TRUE(m_renderer.rectOf(list->rowAt({0})).isNull());

    model->append(QString("Message 30"));
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({30})).bottom(), view.bottom());

    list->scrollToItem({20});
    model->append(QString("Message 31"));
    m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(list->rowAt({20})).bottom(), view.bottom());
    EXPECT_TRUE(m_renderer.rectOf(list->rowAt({31})).isNull()) << "read back, the list does not jump";
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

TEST_F(SceneLayoutTest, AListsLeadingVisualAndADropDownsSelectedValueAreDrawn) {
    auto* list = new ListView;
    auto* filter = new DropDown;
    filter->setObjectName("filter");
    filter->setTitle("Show");
    for (QString const text : {"All", "PAV Chats", "Channel Chats", "Group Chats"}) {
        auto* option = new Option;
        option->setText(text);
        filter->add(option);
    }
    filter->setSelectedIndex(2);
    list->setLeadingVisual(filter);
    auto* model = new ArrayDataModel(list);
    model->append(QVariantList{"Bea"});
    list->setDataModel(model);
    m_page->setContent(list);

    m_renderer.render();
    QRect const dropDown = m_renderer.rectOf(filter);
    ASSERT_FALSE(dropDown.isEmpty());
    EXPECT_EQ(dropDown.top(), m_renderer.rectOf(list).top());
    EXPECT_GT(m_renderer.rectOf(list->rowAt({0})).top(), dropDown.bottom());
    EXPECT_EQ(shown("filter"), (QStringList{"Channel Chats  ▾", "Show"}));
}

TEST_F(SceneLayoutTest, RichTextIsDrawnStyledWithoutItsMarkup) {
    auto* content = new Container;
    Label* rich = label("rich", "<html><b>3e23e816</b> is now a contact.</html>");
    content->add(rich);
    Label* plain = label("plain", "3e23e816 is now a contact.");
    plain->setTextFormat(TextFormat::Plain);
    content->add(plain);
    Label* lines = label("lines", "<html>first<br/>second <i>line</i><blink>!</blink></html>");
    lines->setMultiline(true);
    content->add(lines);
    m_page->setContent(content);

    m_renderer.render();
    EXPECT_EQ(shown("rich"), QStringList{"3e23e816 is now a contact."});
    // Bold glyphs are wider than the plain ones.
    EXPECT_GT(m_renderer.rectOf(rich).width(), m_renderer.rectOf(plain).width());
    EXPECT_EQ(shown("lines"), QStringList{"first\nsecond line!"});
    EXPECT_GT(m_renderer.rectOf(lines).height(), 2 * m_renderer.rectOf(plain).height() - 4);
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

TEST_F(SceneLayoutTest, ImagesComeFromFilesOrBytesAndAViewWithoutOneTakesNoRoom) {
    tests::writeAsset("images/mark.png", tests::pngBytes(32, 32));
    auto* content = new Container;
    auto* empty = new ImageView;
    content->add(empty);
    auto* fromFile = new ImageView;
    fromFile->setImageSource(QUrl("asset:///images/mark.png"));
    content->add(fromFile);
    auto* fromBytes = new ImageView;
    fromBytes->setImage(Image(QByteArray(tests::pngBytes(40, 20))));
    content->add(fromBytes);
    m_page->setContent(content);

    QImage const image = m_renderer.render();
    EXPECT_EQ(m_renderer.rectOf(empty).height(), 0);
    EXPECT_EQ(m_renderer.rectOf(fromFile).size(), QSize(32, 32));
    QRect const bytes = m_renderer.rectOf(fromBytes);
    EXPECT_EQ(bytes.size(), QSize(40, 20));
    EXPECT_EQ(image.pixel(bytes.center()), 0xff336699u);
    int placeholders = 0;
    for (auto const& item : m_renderer.report().value("items").toArray())
        placeholders += item.toObject().value("placeholder").toBool();
    EXPECT_EQ(placeholders, 0);
}

// Of six tabs the bar shows the four that fit beside its tab menu, each title whole, and the
// sidebar the tab menu opens shows all six; long action titles show whole.
TEST_F(SceneLayoutTest, SixTabTitlesAndLongActionTitlesShowWhole) {
    TabbedPane tabs;
    tabs.setShowTabsOnActionBar(true);
    for (QString title : {"Chats", "Contacts", "Groups", "Updates", "Channels", "Invites"}) {
        auto* tab = new Tab;
        tab->setObjectName(title.toLower());
        tab->setTitle(title);
        tabs.add(tab);
    }
    tabs.setActiveTab(tabs.at(1));
    tabs.at(1)->setContent(m_pane);
    for (QString title : {"Start Multiperson Chat", "Send Broadcast Message", "Invite to PAV"}) {
        auto* action = new ActionItem;
        action->setObjectName(title);
        action->setTitle(title);
        action->setActionBarPlacement(ActionBarPlacement::OnBar);
        m_page->addAction(action, ActionBarPlacement::OnBar);
    }
    Application::instance()->setScene(&tabs);

    m_renderer.render();
    for (QString name : {"chats", "contacts", "groups", "updates"}) {
        EXPECT_EQ(shown(name).size(), 1) << name.toStdString();
        EXPECT_FALSE(elided(name)) << name.toStdString();
    }
    for (QString name : {"channels", "invites"}) EXPECT_EQ(shown(name), QStringList()) << name.toStdString();
    EXPECT_FALSE(m_renderer.rectOf(&tabs).isNull()) << "the tab menu";
    for (QString title : {"Start Multiperson Chat", "Send Broadcast Message", "Invite to PAV"}) {
        EXPECT_FALSE(elided(title)) << title.toStdString();
        EXPECT_EQ(shown(title).join(' ').replace('\n', ' '), title);
    }
    EXPECT_EQ(m_renderer.faults(), QStringList());
    tabs.setSidebarState(SidebarState::VisibleFull);
    m_renderer.render();
    for (QString name : {"chats", "contacts", "groups", "updates", "channels", "invites"}) {
        EXPECT_EQ(shown(name).size(), 1) << name.toStdString();
        EXPECT_FALSE(elided(name)) << name.toStdString();
    }
    EXPECT_EQ(m_renderer.faults(), QStringList());
    tabs.setSidebarState(SidebarState::Hidden);
    m_pane->setParent(nullptr);
    tabs.at(1)->setContent(nullptr);
    Application::instance()->setScene(m_pane);
}

TEST_F(SceneLayoutTest, ActionsPlacedOnTheBarTakeItsSlotsBeforeDefaultOnes) {
    // Placements in page order; the three slots go to the bar's own first, then to defaults in order.
    struct Case {
        QList<int> placements;
        QList<int> onBar;
    } const cases[] = {
        {{0, 0, 0, 2}, {0, 1, 3}},
        {{2, 0, 0, 0, 2}, {0, 1, 4}},
        {{0, 1, 0, 0, 0}, {0, 2, 3}},
        {{0, 2, 2, 2, 2}, {1, 2, 3}},
        {{1, 1}, {}},
    };
    for (Case const& c : cases) {
        QList<ActionItem*> actions;
        for (int placement : c.placements) {
            auto* action = new ActionItem;
            action->setTitle(QString("Action %1").arg(actions.size()));
            m_page->addAction(action, placement);
            actions << action;
        }
        m_renderer.render();
        QList<int> drawn;
        for (int i = 0; i < actions.size(); ++i)
            if (!m_renderer.rectOf(actions[i]).isNull()) drawn << i;
        EXPECT_EQ(drawn, c.onBar);
        for (ActionItem* action : actions) {
            m_page->removeAction(action);
            delete action;
        }
    }
}

TEST_F(SceneLayoutTest, AClassMadeAtRunTimeIsDrawnAsItsBaseEvenWhenItsStorageIsReused) {
    makeType(Label::staticMetaObject);
    auto* first = new Made<Label>;
    first->setObjectName("first");
    first->setText("A label");
    m_page->setContent(first);
    m_renderer.render();
    EXPECT_EQ(shown("first"), QStringList{"A label"});

    m_page->setContent(nullptr);  // the page deletes the first
    makeType(Container::staticMetaObject);
    auto* second = new Made<Container>;
    second->add(label("inside", "In a container"));
    m_page->setContent(second);
    m_renderer.render();
    EXPECT_EQ(shown("inside"), QStringList{"In a container"});
    EXPECT_EQ(m_renderer.faults(), QStringList());
}

}  // namespace
