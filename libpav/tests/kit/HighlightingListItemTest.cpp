// The common list row on a list view with its own provider: pieces made on first use, the
// selected and pressed highlights driven by the list, recycled rows showing only their new data,
// and the message-state icon table.
#include "iface/tests/support.h"
#include "pav/Message.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/messageStateIcon.h"
#include "platform/rillwork/ArrayDataModel.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/TextStyle.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using namespace wm::rillwork;

// Rows from maps {"title", "time", "description"}; every update sets every piece.
class RowProvider : public ListItemProvider {
public:
    RowProvider(QSharedPointer<UILayoutManager> layout, QSharedPointer<UIStyleManager> style)
        : m_layout(layout), m_style(style) {}
    VisualNode* createItem(ListView*, const QString&) override {
        return new HighlightingListItem(m_layout, m_style, false);
    }
    void updateItem(ListView*, VisualNode* node, const QString&, const QVariantList&, const QVariant& data) override {
        auto* row = static_cast<HighlightingListItem*>(node);
        const QVariantMap map = data.toMap();
        row->setTitle(map.value("title").toString());
        row->setTime(map.value("time").toString());
        row->setDescription(map.value("description").toString(), false);
    }

private:
    QSharedPointer<UILayoutManager> m_layout;
    QSharedPointer<UIStyleManager> m_style;
};

QVariantMap rowData(const QString& title, const QString& time = QString(), const QString& description = QString()) {
    return {{"title", title}, {"time", time}, {"description", description}};
}

class HighlightingListItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(style->highlightTextColor(), style->primaryTextColor());
        list.setListItemProvider(new RowProvider(layout, style));
        list.setDataModel(model);
    }

    HighlightingListItem* row(int i) { return qobject_cast<HighlightingListItem*>(list.rowAt({i})); }
    template <class T = Control>
    static T* piece(QObject* row, const char* name) {
        return row->findChild<T*>(QString::fromLatin1(name));
    }
    static Color color(QObject* row, const char* name) { return piece<Label>(row, name)->textStyle()->color(); }
    static int highlights(QObject* row, const char* layer) { return piece<Container>(row, layer)->count(); }
    void expectPlainColors(QObject* r) {
        EXPECT_EQ(color(r, "name"), style->primaryTextColor());
        EXPECT_EQ(color(r, "time"), style->timestampTextColor());
        EXPECT_EQ(color(r, "description"), style->secondaryTextColor());
    }

    QSharedPointer<UILayoutManager> layout{new UILayoutManager};
    QSharedPointer<UIStyleManager> style{new UIStyleManager};
    ListView list;
    // Adopted by the list.
    ArrayDataModel* model = new ArrayDataModel;
};

TEST_F(HighlightingListItemTest, RowsShowTheirDataAsPlainTextAndMakeOptionalPiecesOnFirstUse) {
    model->append(QVariant(rowData("<b>x</b>&amp;", "12:30", "hello")));
    HighlightingListItem* r = row(0);
    ASSERT_TRUE(r);
    EXPECT_EQ(piece<Label>(r, "name")->text(), "<b>x</b>&amp;");
    for (const char* name : {"name", "time", "description"})
        EXPECT_EQ(piece<Label>(r, name)->textFormat(), TextFormat::Plain) << name;
    EXPECT_TRUE(piece<Label>(r, "description")->isVisible());
    for (const char* name : {"tpaText", "busy", "messageStatus", "actionIcon", "expandIconContainer", "highlight"})
        EXPECT_FALSE(piece(r, name)) << name;
    model->replace(0, QVariant(rowData("Ann")));
    EXPECT_EQ(piece<Label>(row(0), "name")->text(), "Ann");
    EXPECT_FALSE(piece<Label>(row(0), "description")->isVisible());

    r->setDescription("no network", true);
    EXPECT_EQ(color(r, "description"), Color::Red);
    r->setBottomRightText("<i>App</i>", true);
    EXPECT_EQ(piece<Label>(r, "tpaText")->text(), "<i>App</i>");
    EXPECT_EQ(color(r, "tpaText"), style->tpaTextColor());
    r->setBottomRightText("Other", false);
    EXPECT_EQ(r->findChildren<Label*>("tpaText").size(), 1);
    EXPECT_EQ(color(r, "tpaText"), Color::fromARGB(0xFF4A4A4A));
    int tapped = 0;
    QObject::connect(r, &HighlightingListItem::bottomRightTextTapped, [&] { ++tapped; });
    static_cast<TapHandler*>(piece(r, "tpaText")->gestureHandlerAt(0))->tap();
    EXPECT_EQ(tapped, 1);
}

TEST_F(HighlightingListItemTest, TheListSelectsAndPressesRowsAndOneHighlightFadesIn) {
    model->append(QVariantList{QVariant(rowData("Ann", "1", "a")), QVariant(rowData("Bob", "2", "b"))});
    HighlightingListItem* r = row(0);
    list.select({0});
    list.select({0}, false);
    list.select({0});
    EXPECT_EQ(highlights(r, "highlightContainer"), 1);
    EXPECT_EQ(piece<ImageView>(r, "highlight")->imageSource(),
              QUrl("asset:///images/listitem/core_listitem_active_9slice.amd"));
    r->select(true);
    EXPECT_EQ(highlights(r, "highlightContainer"), 1);
    iface::testing::turnLoop();
    EXPECT_EQ(piece<ImageView>(r, "highlight")->opacity(), 0.9f);
    for (const char* name : {"name", "time", "description"}) EXPECT_EQ(color(r, name), style->highlightTextColor());
    expectPlainColors(row(1));
    list.select({0}, false);
    EXPECT_EQ(highlights(r, "highlightContainer"), 0);
    expectPlainColors(r);

    list.press({1}, true);
    EXPECT_EQ(highlights(row(1), "pressedHighlightContainer"), 1);
    EXPECT_TRUE(piece(row(1), "pressedHighlight"));
    list.press({1}, false);
    EXPECT_EQ(highlights(row(1), "pressedHighlightContainer"), 0);
}

TEST_F(HighlightingListItemTest, ARowUnselectedBeforeTheFadeEndsKeepsItsOwnColours) {
    model->append(QVariant(rowData("Ann", "1", "a")));
    list.select({0});
    list.select({0}, false);
    iface::testing::turnLoop();
    expectPlainColors(row(0));
}

TEST_F(HighlightingListItemTest, ARecycledRowShowsOnlyItsNewData) {
    model->append(QVariantList{QVariant(rowData("Ann", "12:30", "typing")), QVariant(rowData("Bob"))});
    HighlightingListItem* first = row(0);
    list.select({0});
    iface::testing::turnLoop();
    model->removeAt(0);
    model->append(QVariant(rowData("Cy")));
    ASSERT_EQ(row(1), first);
    EXPECT_EQ(piece<Label>(first, "name")->text(), "Cy");
    EXPECT_EQ(piece<Label>(first, "time")->text(), "");
    EXPECT_FALSE(piece<Label>(first, "description")->isVisible());
    EXPECT_EQ(highlights(first, "highlightContainer"), 0);
    expectPlainColors(first);
}

TEST_F(HighlightingListItemTest, LeadingSlotsIconsAndTheChevron) {
    HighlightingListItem r(layout, style, true);
    r.setMessageStatus(QUrl("asset:///images/message_states/sent.png"));
    QPointer<ImageView> icon = piece<ImageView>(&r, "messageStatus");
    ASSERT_TRUE(icon);
    auto* row = qobject_cast<Container*>(icon->parent());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at(0), icon.data());
    r.setMessageStatus(QUrl("asset:///images/message_states/read.png"));
    EXPECT_EQ(piece<ImageView>(&r, "messageStatus"), icon.data());
    EXPECT_EQ(icon->imageSource(), QUrl("asset:///images/message_states/read.png"));
    r.setMessageStatus(QUrl());
    EXPECT_TRUE(icon.isNull());
    EXPECT_EQ(row->at(0)->preferredWidth(), float(layout->messageStateIconWidth()));
    r.setMessageStatus(QUrl("asset:///images/message_states/clock.png"));
    ASSERT_TRUE(piece<ImageView>(&r, "messageStatus"));
    EXPECT_EQ(row->at(0), piece(&r, "messageStatus"));

    r.setBusy(true);
    r.setBusy(true);
    EXPECT_EQ(r.findChildren<ImageView*>("busy").size(), 1);
    r.setBusy(false);
    EXPECT_FALSE(piece(&r, "busy"));

    r.setExpandable(true, true);
    r.setActionIcon(QUrl("asset:///images/call.png"));
    auto* chevron = piece<Container>(&r, "expandIconContainer");
    ASSERT_TRUE(chevron);
    auto* contentRow = qobject_cast<Container*>(chevron->parent());
    EXPECT_EQ(contentRow->indexOf(piece(&r, "actionIcon")) + 1, contentRow->indexOf(chevron));
    auto* button = qobject_cast<ImageButton*>(chevron->at(0));
    EXPECT_EQ(button->defaultImageSource(), QUrl("asset:///images/chevron_down_large.png"));
    r.setExpandable(false, true);
    EXPECT_EQ(button->pressedImageSource(), QUrl("asset:///images/chevron_up_pressed_large.png"));
    int toggled = 0;
    QObject::connect(&r, &HighlightingListItem::expandCollapseTapped, [&] { ++toggled; });
    button->click();
    EXPECT_EQ(toggled, 1);
    r.setExpandable(false, false);
    EXPECT_FALSE(piece(&r, "expandIconContainer"));
    r.setExpandable(true, true);
    EXPECT_TRUE(piece(&r, "expandIconContainer"));
}

TEST_F(HighlightingListItemTest, AnAvatarControlReplacesTheViewAndAnUpdaterGetsTheValue) {
    HighlightingListItem r(layout, style, false);
    r.setIconSource(QUrl("asset:///images/defaultAvatar.png"));
    EXPECT_EQ(piece<ImageView>(&r, "avatar")->imageSource(), QUrl("asset:///images/defaultAvatar.png"));
    r.setImage(Image());
    EXPECT_EQ(piece<ImageView>(&r, "avatar")->imageSource(), QUrl());
    QVariant seen;
    r.updateAvatar(1);
    r.setAvatar([&](const QVariant& value) { seen = value; });
    r.updateAvatar(QString("pin"));
    EXPECT_EQ(seen, QVariant(QString("pin")));
    auto* own = new Container;
    r.setAvatarControl(own);
    EXPECT_FALSE(piece(&r, "avatar"));
    EXPECT_EQ(piece<Container>(&r, "avatarContainer")->at(0), own);
    r.setIconSource(QUrl("asset:///x.png"));
}

TEST(MessageStateIconTest, ByTypeStatusDirectionAndReceipts) {
    enum { Text = 0, Ping = 1, Broadcast = 2, File = 4, Picture = 5 };
    enum { Failed = 0, Sending = 1, Sent = 2, Delivered = 3, Read = 4, Pending = 5 };
    struct Case {
        int type, status;
        bool incoming, receipts;
        const char* file;
    };
    const Case cases[] = {
        {Ping, Delivered, true, true, "ping.png"},
        {Ping, Delivered, false, true, "delivered.png"},
        {Broadcast, Read, false, false, "broadcast_read.png"},
        {Broadcast, Sent, true, true, "broadcast_unread.png"},
        {File, Failed, false, true, "file.png"},
        {Picture, Read, true, true, "file.png"},
        {Text, Pending, false, true, "clock.png"},
        {Text, Sending, false, false, "sending.png"},
        {Text, Sent, false, true, "sent.png"},
        {Text, Delivered, true, true, "yellow_pellet.png"},
        {Text, Delivered, false, false, "yellow_pellet.png"},
        {Text, Delivered, false, true, "delivered.png"},
        {Text, Read, true, true, "grey_pellet.png"},
        {Text, Read, false, false, "grey_pellet.png"},
        {Text, Read, false, true, "read.png"},
        {Text, Failed, false, true, "failed.png"},
        {Text, Failed, false, false, ""},
        {Text, 6, false, true, ""},
    };
    for (const Case& c : cases) {
        const QUrl expected = *c.file ? QUrl(QString("asset:///images/message_states/") + c.file) : QUrl();
        EXPECT_EQ(messageStateIcon(c.type, c.status, c.incoming, c.receipts), expected)
            << c.type << " " << c.status << " " << c.incoming << " " << c.receipts;
    }
    const pav::Message read =
        pav::Message::create("1", false, pav::MessageStatus::Read, "pavpim://user/pin/1", pav::MessageType::Text, 0);
    EXPECT_EQ(messageStateIcon(read, true), QUrl("asset:///images/message_states/read.png"));
}

}  // namespace
}  // namespace pavui
