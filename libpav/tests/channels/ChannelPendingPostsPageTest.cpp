// The pending posts page over the core's live pending list: newest first, whether a post is still
// on its way, retry and cancel touching only the failed posts, rows that follow the list; the
// pending rows' texts, counters, picture and menu.
#include "ChannelPagesSupport.h"

#include "iface/FilteredList.h"
#include "pav/ChannelManager.h"
#include "pav/MetaType.h"
#include "pavui/ActivityContext.h"
#include "pavui/channels/ChannelPendingPostsPage.h"
#include "pavui/channels/ChannelPostElement.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/PendingChannelPostActionHandler.h"
#include "pavui/channels/PendingChannelPostRenderer.h"
#include "pavui/channels/channelCounts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/system/LocaleHandler.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace pavui::test {
namespace {

const QString st_channel = "pavpim://channel/ex/C0FFEE";
const QString st_other = "pavpim://channel/ex/0DD";

QJsonObject pending(const QString& id, qint64 seconds, const QString& reason = QString(),
                    const QString& channel = st_channel) {
    QJsonObject post{{"id", id},
                     {"channelUri", channel},
                     {"title", "Title " + id},
                     {"content", "Text " + id},
                     {"timestamp", QString::number(seconds * 1000)}};
    if (!reason.isEmpty()) post["failureReason"] = reason;
    return post;
}

class ChannelPendingPostsPageTest : public ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        knownChannel({{"uri", st_channel}, {"displayName", "News"}, {"isOwner", true}, {"commentsEnabled", true}});
    }
    void TearDown() override {
        wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
        ChannelPagesTest::TearDown();
    }
    void releaseHeld() override {
        delete m_page.data();
        ChannelPagesTest::releaseHeld();
    }
    // The core's pending posts, all of them.
    void pendingPosts(const QList<QJsonObject>& posts) {
        channels().pendingPosts();
        QJsonArray elements;
        for (const QJsonObject& p : posts) elements.append(p);
        deliver(R"({"listAll":{"type":"pendingPost"}})");
        deliver(QString(R"({"listChunk":{"type":"pendingPost","elements":%1,"last":true}})").arg(compact(elements)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return channels().pendingPosts().size() == posts.size(); }, 5000));
        iface::testing::turnLoop();
    }
    void open() {
        const ChannelPendingPostsPage::PendingPosts mine =
            iface::filter(ChannelPendingPostsPage::PendingPosts(channels().pendingPosts()),
                          [](const pav::PendingChannelPost& p) { return p.channelUri() == st_channel; });
        m_page = new ChannelPendingPostsPage(PageContext{SpNavigationContext(), m_activity, m_services}, mine);
        ASSERT_NE(m_page->page(), nullptr);
        iface::testing::turnLoop();
    }
    wm::rillwork::Page* page() const { return m_page->page(); }
    wm::rillwork::ListView* list() const { return page()->findChild<wm::rillwork::ListView*>("listView"); }
    ChannelPostListItem* row(int i) const { return qobject_cast<ChannelPostListItem*>(list()->rowAt({i})); }
    QStringList rowTitles() const {
        QStringList titles;
        for (wm::rillwork::VisualNode* node : list()->rows())
            titles << qobject_cast<ChannelPostListItem*>(node)->rowProperty("titleText").toString();
        return titles;
    }
    void trigger(const char* name) { page()->findChild<wm::rillwork::AbstractActionItem*>(name)->trigger(); }
    // The ids the requests of a kind name.
    QStringList ids(const QStringList& all, const QString& kind) {
        QStringList out;
        for (const QString& r : all)
            if (ContactsUiTest::kind(r) == kind && body(r).value("type") == "pendingPost")
                for (const QJsonValue& e : body(r).value("elements").toArray())
                    out << (kind == "requestListAdd" ? e.toObject().value("title").toString()
                                                     : e.toObject().value("id").toString());
        return out;
    }

    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelPendingPostsPage> m_page;
};

TEST_F(ChannelPendingPostsPageTest, AnEmptyListShowsNothingInProgress) {
    pendingPosts({});
    open();
    EXPECT_EQ(page()->property("numPendingPost").toInt(), 0);
    EXPECT_FALSE(page()->property("postInProgress").toBool());
    EXPECT_TRUE(list()->rows().isEmpty());
    // Nothing failed: nothing to retry or delete, and the page says why it is empty.
    EXPECT_FALSE(page()->findChild<wm::rillwork::AbstractActionItem*>("retryPendingPosts")->isEnabled());
    EXPECT_TRUE(page()->findChild<wm::rillwork::Control*>("noPendingLabel")->isVisible());
}

TEST_F(ChannelPendingPostsPageTest, NewestFirstAndRetryOrCancelTouchOnlyTheFailedPosts) {
    pendingPosts({pending("p1", 100), pending("p2", 300, "NetworkFailure"), pending("p3", 200, "Timeout"),
                  pending("x1", 400, "NetworkFailure", st_other)});
    open();
    EXPECT_EQ(rowTitles(), QStringList({"Title p2", "Title p3", "Title p1"}));
    EXPECT_EQ(page()->property("numPendingPost").toInt(), 3);
    EXPECT_TRUE(page()->property("postInProgress").toBool());
    EXPECT_EQ(page()->property("numFailedPosts").toInt(), 2);
    EXPECT_TRUE(page()->findChild<wm::rillwork::AbstractActionItem*>("retryPendingPosts")->isEnabled());

    requests();
    trigger("retryPendingPosts");
    QStringList sent = requests();
    EXPECT_EQ(ids(sent, "requestListRemove"), QStringList({"p2", "p3"}));
    EXPECT_EQ(ids(sent, "requestListAdd"), QStringList({"Title p2", "Title p3"}));

    trigger("cancelPendingPosts");
    sent = requests();
    EXPECT_EQ(ids(sent, "requestListRemove"), QStringList({"p2", "p3"}));
    EXPECT_EQ(ids(sent, "requestListAdd"), QStringList());
}

TEST_F(ChannelPendingPostsPageTest, RowsAndPropertiesFollowTheLiveList) {
    pendingPosts({pending("p1", 100), pending("p2", 300, "NetworkFailure")});
    open();
    ASSERT_EQ(rowTitles(), QStringList({"Title p2", "Title p1"}));
    EXPECT_TRUE(row(0)->rowProperty("failedPost").toBool());
    EXPECT_FALSE(row(1)->rowProperty("failedPost").toBool());
    EXPECT_FALSE(row(0)->rowProperty("isLast").toBool());
    EXPECT_TRUE(row(1)->rowProperty("isLast").toBool());

    // The post in progress is published: it leaves, and nothing is on its way any more.
    deliver(R"({"listRemove":{"type":"pendingPost","elements":[{"id":"p1"}]}})");
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->rows().size() == 1; }, 5000));
    iface::testing::turnLoop();
    EXPECT_EQ(rowTitles(), QStringList({"Title p2"}));
    EXPECT_EQ(page()->property("numPendingPost").toInt(), 1);
    EXPECT_FALSE(page()->property("postInProgress").toBool());

    // A new one arrives on top, in progress.
    deliver(QString(R"({"listAdd":{"type":"pendingPost","elements":[%1]}})").arg(compact(pending("p4", 500))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return list()->rows().size() == 2; }, 5000));
    iface::testing::turnLoop();
    EXPECT_EQ(rowTitles(), QStringList({"Title p4", "Title p2"}));
    EXPECT_TRUE(page()->property("postInProgress").toBool());
    EXPECT_EQ(list()->verify(), QString());
}

TEST_F(ChannelPendingPostsPageTest, APendingRowShowsItsTextsZeroCountersAndItsPicture) {
    const QString picture = filePath("staged.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture, "PNG"));
    QJsonObject withPicture = pending("p1", 100, "ImageTooLarge");
    withPicture["imagePath"] = picture;
    withPicture["title"] = "<b>Bold</b>";
    pendingPosts({withPicture, pending("p2", 50)});
    wm::system::LocaleHandler::setSystemLocale(QLocale("ar_EG"));
    open();
    ChannelPostListItem* item = row(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->id(), "p1");
    EXPECT_EQ(item->rowProperty("titleText").toString(), "<b>Bold</b>");
    EXPECT_EQ(item->rowProperty("postText").toString(), "Text p1");
    EXPECT_TRUE(item->rowProperty("isPending").toBool());
    EXPECT_TRUE(item->rowProperty("failedPost").toBool());
    EXPECT_TRUE(item->rowProperty("isOwner").toBool());
    EXPECT_TRUE(item->rowProperty("commentsEnabled").toBool());
    EXPECT_FALSE(item->rowProperty("timeText").toString().isEmpty());
    const QString zero = QLocale("ar_EG").toString(0);
    EXPECT_NE(zero, "0");
    EXPECT_EQ(item->rowProperty("commentCount").toString(), channelCounts::comments(0));
    EXPECT_EQ(item->rowProperty("readCount").toString(), channelCounts::reads(0));
    EXPECT_EQ(item->rowProperty("likeCount").toString(), channelCounts::hypes(0));
    for (const char* counter : {"commentCount", "readCount", "likeCount"})
        EXPECT_TRUE(item->rowProperty(counter).toString().contains(zero)) << counter;
    auto* postImage = item->findChild<wm::rillwork::ImageView*>("postImage");
    ASSERT_NE(postImage, nullptr);
    EXPECT_TRUE(postImage->isVisible());
    EXPECT_FALSE(postImage->image().isNull());

    // The row without a picture shows none.
    auto* plain = row(1);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->findChild<wm::rillwork::ImageView*>("postImage")->isVisible());
    EXPECT_FALSE(plain->rowProperty("failedPost").toBool());
}

TEST_F(ChannelPendingPostsPageTest, TheRowMenuCopiesAndDeletesThePost) {
    pendingPosts({pending("p1", 100, "NetworkFailure")});
    open();
    ChannelPostListItem* item = row(0);
    ASSERT_NE(item, nullptr);
    auto* menu = item->contextMenuHandler();
    ASSERT_NE(menu, nullptr);
    menu->showMenu();
    menu->showMenu();
    ASSERT_EQ(item->actionSetCount(), 1);
    wm::rillwork::ActionSet* set = item->actionSetAt(0);
    EXPECT_EQ(set->title(), "Title p1");
    auto* copy = item->findChild<wm::rillwork::ActionItem*>("copyMessageAction");
    auto* remove = item->findChild<wm::rillwork::DeleteActionItem*>("deleteChannelPostAction");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(copy->title(), "Copy Post");
    EXPECT_EQ(remove->title(), "Delete Post");

    auto* highlight = item->findChild<wm::rillwork::Container*>("messageHighlight");
    ASSERT_NE(highlight, nullptr);
    emit menu->visualStateChanged(wm::rillwork::ContextMenuVisualState::VisibleCompact);
    EXPECT_TRUE(highlight->isVisible());
    emit menu->visualStateChanged(wm::rillwork::ContextMenuVisualState::Hidden);
    EXPECT_FALSE(highlight->isVisible());

    copy->trigger();
    EXPECT_EQ(clipboard(), "Text p1");
    EXPECT_TRUE(toasts().contains("Message Copied"));

    requests();
    remove->trigger();
    EXPECT_EQ(ids(requests(), "requestListRemove"), QStringList({"p1"}));
}

// Deleting asks the core to take the post back, whether it failed or is still on its way.
TEST_F(ChannelPendingPostsPageTest, DeleteTakesBackAFailedPostAndOneStillOnItsWay) {
    pendingPosts({pending("p1", 100, "NetworkFailure"), pending("p2", 200)});
    open();
    ASSERT_EQ(rowTitles(), QStringList({"Title p2", "Title p1"}));
    const char* const ids[] = {"p2", "p1"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i]);
        ChannelPostListItem* item = row(i);
        ASSERT_NE(item, nullptr);
        item->contextMenuHandler()->showMenu();
        requests();
        item->findChild<wm::rillwork::DeleteActionItem*>("deleteChannelPostAction")->trigger();
        EXPECT_EQ(this->ids(requests(), "requestListRemove"), QStringList({ids[i]}));
    }
}

TEST_F(ChannelPendingPostsPageTest, ARendererTakesAPendingPostOrAPendingElementAndNothingElse) {
    auto* item = new ChannelPostListItem(m_services->pavServices()->channelManager());
    auto* renderer = new PendingChannelPostRenderer(item, m_services);
    item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
    EXPECT_TRUE(item->rowProperty("isPending").toBool());
    const pav::PendingChannelPost post("q1", "", st_channel, "Title", "Text", "", 100, pav::PostError::Timeout);
    pav::ChannelPost published;
    published.setContent("Published");
    struct Case {
        const char* what;
        QVariant value;
        bool shown;
    };
    for (const Case& c : {Case{"a pending post", pav::variantOf(post), true},
                          Case{"a pending element", ChannelPostElement(post, st_channel).toVariant(), true},
                          Case{"a published element", ChannelPostElement(published, st_channel).toVariant(), false},
                          Case{"a text", QVariant(QStringLiteral("not a post")), false}}) {
        SCOPED_TRACE(c.what);
        item->setData(c.value);
        EXPECT_EQ(item->rowProperty("titleText").toString(), c.shown ? "Title" : "");
        EXPECT_EQ(item->rowProperty("postText").toString(), c.shown ? "Text" : "");
        EXPECT_EQ(item->rowProperty("failedPost").toBool(), c.shown);
        // A failed post's row says why.
        EXPECT_EQ(item->rowProperty("failureText").toString(), c.shown ? "A timeout occurred." : "");
        EXPECT_EQ(item->id(), c.shown ? "q1" : "");
    }
    delete item;
}

}  // namespace
}  // namespace pavui::test
