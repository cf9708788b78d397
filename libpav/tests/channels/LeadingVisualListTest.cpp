// A post's comments on a list view headed by the post: the post row first, one row per comment in
// the source's order; the page's provider sees the bare comment element with the channel URI; the
// post's updater runs from its row's monitor on the loop, and switching comments off and on while
// the list is shown rebuilds the rows on a later turn while the post stays usable.
#include "iface/tests/listsupport.h"
#include "iface/tests/support.h"
#include "pavui/channels/ChannelPostCommentList.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/QmlDocument.h"
#include "testing/TestPaths.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using iface::testing::SourceList;
using iface::testing::turnLoop;
using wm::rillwork::Container;
using Element = LeadingVisualListItemElement<ChannelPostCommentElement>;

pav::ChannelPostComment comment(const QString& id) {
    pav::ChannelPostComment c;
    c.editFields().id = id;
    c.editFields().content = "comment " + id;
    return c;
}

// A comment row of the page: what it was last given.
class CommentRow : public Container {
public:
    QVariant data;
    QString type;
};

class CommentProvider : public wm::rillwork::ListItemProvider {
public:
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView*, const QString& type) override {
        auto* row = new CommentRow;
        row->type = type;
        return row;
    }
    void updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* row, const QString&, const QVariantList&,
                    const QVariant& data) override {
        static_cast<CommentRow*>(row)->data = data;
    }
};

class LeadingVisualListTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        st_previousAssets = qgetenv("PAV_ASSET_DIR");
        qputenv("PAV_ASSET_DIR", QByteArray::fromStdString(pav::testing::sourceDir() + "/libpav/tests/assets"));
    }
    static void TearDownTestSuite() { qputenv("PAV_ASSET_DIR", st_previousAssets); }

    LeadingVisualListTest() {
        auto* document = wm::rillwork::QmlDocument::create(QUrl("asset:///ChannelPostView.qml"));
        m_post = document->createRootObject<Container>();
        document->setParent(m_post);
        m_page.add(m_post);
        m_view = std::make_unique<ChannelPostCommentList::View>(m_post, &m_page);
        m_view->setListItemProvider(&m_comments, [this] { prv_updatePost(); });
    }
    ~LeadingVisualListTest() override { m_list.reset(); }

    wm::rillwork::ListView& listView() { return *m_view->control()->listView(); }
    int rowCount() { return listView().rows().size(); }
    // The comment ids the rows show, after checking each row's element.
    QStringList shownComments() {
        QStringList ids;
        for (int r = 1; r < rowCount(); ++r) {
            const auto* row = dynamic_cast<CommentRow*>(listView().rowAt({r}));
            if (!row) return {QStringLiteral("no comment row at %1").arg(r)};
            EXPECT_STREQ(row->data.typeName(), "pavui::ChannelPostCommentElement");
            const auto element = row->data.value<ChannelPostCommentElement>();
            EXPECT_EQ(element.channelUri, "channel:1");
            ids << element.comment.id();
        }
        return ids;
    }
    void showComments(bool enabled) {
        m_list = std::make_unique<ChannelPostCommentList>(
            *m_view, "channel:1", [this] { return ChannelPostCommentList::Comments(m_source); }, enabled);
    }

    // The page's updater: reads the channel's flag and the post's title.
    void prv_updatePost() {
        ++m_updates;
        m_post->findChild<wm::rillwork::Label*>("postTitle")->setText(QString::number(m_title->get()));
        if (m_list) m_list->followCommentsEnabled(m_commentsEnabled->get() != 0);
    }

    static inline QByteArray st_previousAssets;
    Container m_page;
    CommentProvider m_comments;
    Container* m_post = nullptr;
    std::unique_ptr<ChannelPostCommentList::View> m_view;
    std::unique_ptr<ChannelPostCommentList> m_list;
    SourceList<pav::ChannelPostComment>::Handle m_source =
        SourceList<pav::ChannelPostComment>::create({comment("9"), comment("8")});
    iface::testing::CellRef m_title = iface::testing::makeCell(1);
    iface::testing::CellRef m_commentsEnabled = iface::testing::makeCell(1);
    int m_updates = 0;
};

TEST_F(LeadingVisualListTest, ThePostHeadsItsComments) {
    showComments(true);
    ASSERT_EQ(rowCount(), 3);
    auto* postRow = dynamic_cast<LeadingVisualListItem*>(listView().rowAt({0}));
    ASSERT_NE(postRow, nullptr);
    EXPECT_EQ(postRow->root(), m_post);
    EXPECT_EQ(shownComments(), QStringList({"9", "8"}));

    m_source->insertAt(0, comment("10"));
    EXPECT_EQ(shownComments(), QStringList({"10", "9", "8"})) << "the new top comment is row 1";
    EXPECT_EQ(listView().rowAt({0}), postRow);
    m_source->removeAt(2);
    EXPECT_EQ(shownComments(), QStringList({"10", "9"}));
    EXPECT_EQ(listView().verify(), QString());
}

TEST_F(LeadingVisualListTest, TheUpdaterRunsFromTheRowsMonitorOnTheLoop) {
    showComments(true);
    EXPECT_EQ(m_updates, 0) << "not while the row was made and bound";
    turnLoop();
    EXPECT_EQ(m_updates, 1);
    EXPECT_EQ(m_post->findChild<wm::rillwork::Label*>("postTitle")->text(), "1");

    m_title->set(2);
    turnLoop();
    EXPECT_EQ(m_updates, 2) << "what it read changed";
    EXPECT_EQ(m_post->findChild<wm::rillwork::Label*>("postTitle")->text(), "2");

    m_source->insertAt(0, comment("10"));
    turnLoop();
    EXPECT_EQ(m_updates, 2) << "a comment row's change leaves the post alone";
}

TEST_F(LeadingVisualListTest, TheLeadingRowIgnoresSelectionAndActivation) {
    showComments(true);
    turnLoop();
    auto* postRow = dynamic_cast<LeadingVisualListItem*>(listView().rowAt({0}));
    ASSERT_NE(postRow, nullptr);
    listView().select({0});
    postRow->activate(true);
    postRow->reset(true, true);
    turnLoop();
    EXPECT_EQ(postRow->root(), m_post);
    EXPECT_EQ(m_updates, 1);
}

TEST_F(LeadingVisualListTest, WithCommentsOffOnlyThePostShows) {
    showComments(false);
    m_commentsEnabled->set(0);
    EXPECT_EQ(rowCount(), 1);
    m_source->insertAt(0, comment("10"));
    EXPECT_EQ(rowCount(), 1);
    turnLoop();
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(dynamic_cast<LeadingVisualListItem*>(listView().rowAt({0}))->root(), m_post);
}

TEST_F(LeadingVisualListTest, SwitchingCommentsOffAndOnWhileShown) {
    showComments(true);
    turnLoop();
    QPointer<wm::rillwork::DataModel> firstModel = listView().dataModel();

    m_commentsEnabled->set(0);
    turnLoop();
    EXPECT_FALSE(m_list->commentsEnabled());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(firstModel.isNull()) << "the replaced model is deleted";
    EXPECT_EQ(dynamic_cast<LeadingVisualListItem*>(listView().rowAt({0}))->root(), m_post);

    m_source->insertAt(0, comment("10"));
    m_commentsEnabled->set(1);
    turnLoop();
    EXPECT_TRUE(m_list->commentsEnabled());
    EXPECT_EQ(shownComments(), QStringList({"10", "9", "8"}));
    m_title->set(5);
    turnLoop();
    EXPECT_EQ(m_post->findChild<wm::rillwork::Label*>("postTitle")->text(), "5") << "the new post row follows";

    const wm::rillwork::DataModel* model = listView().dataModel();
    m_list->followCommentsEnabled(false);
    m_list->followCommentsEnabled(true);
    turnLoop();
    EXPECT_EQ(listView().dataModel(), model) << "off and on before the loop turned: nothing to rebuild";
    EXPECT_EQ(rowCount(), 4);
}

TEST_F(LeadingVisualListTest, ThePostOutlivesItsRows) {
    showComments(true);
    turnLoop();
    QPointer<Container> post = m_post;
    listView().recycle(false);
    listView().resetDataModel();
    ASSERT_FALSE(post.isNull());
    EXPECT_EQ(post->parent(), &m_page) << "back in the page when its row is deleted";

    m_list.reset();
    showComments(true);
    auto* postRow = dynamic_cast<LeadingVisualListItem*>(listView().rowAt({0}));
    ASSERT_NE(postRow, nullptr);
    EXPECT_EQ(postRow->root(), m_post);
    turnLoop();
    EXPECT_EQ(m_updates, 2) << "the new row's monitor ran";

    listView().recycle(true);
    m_list.reset();
    showComments(true);
    EXPECT_EQ(dynamic_cast<LeadingVisualListItem*>(listView().rowAt({0}))->root(), m_post) << "a recycled row";
    turnLoop();
    EXPECT_EQ(m_updates, 3);
}

TEST(LeadingVisualItemTypeMapper, TypesOfTheRows) {
    const QVariant leading = QVariant::fromValue(Element());
    const QVariant data = QVariant::fromValue(Element(ChannelPostCommentElement{comment("1"), "channel:1"}));
    EXPECT_STREQ(leading.typeName(), "pavui::LeadingVisualListItemElement<pavui::ChannelPostCommentElement>");

    LeadingVisualItemTypeMapper<ChannelPostCommentElement> plain;
    EXPECT_EQ(plain.itemType(leading, {0}), "LeadingVisualListItemProvider::leading_visual_data_type");
    EXPECT_EQ(plain.itemType(data, {1}), "LeadingVisualListItemProvider::data_type");
    EXPECT_EQ(plain.itemType(QVariant(QStringLiteral("other")), {1}),
              "LeadingVisualListItemProvider::leading_visual_data_type");
    EXPECT_EQ(plain.itemType(QVariant(), {1}), "LeadingVisualListItemProvider::leading_visual_data_type");

    LeadingVisualItemTypeMapper<ChannelPostCommentElement> typed(
        [](const QVariant&, const QVariantList& path) { return QStringLiteral("row%1").arg(path.value(0).toInt()); });
    EXPECT_EQ(typed.itemType(data, {3}), "row3");
    EXPECT_EQ(typed.itemType(leading, {0}), "LeadingVisualListItemProvider::leading_visual_data_type");
}

}  // namespace
}  // namespace pavui
