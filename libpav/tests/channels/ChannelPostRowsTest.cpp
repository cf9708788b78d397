// Post and comment rows over a scripted core: the values a row shows for own and others' posts,
// hyped or not, read or not, with or without a picture; the menus, which a reused row builds
// again for its new channel; the buttons' requests; and comment rows' names and menus.
#include "NavigationSupport.h"
#include "channels/ChannelPostsSupport.h"

#include "jsonapi/tests/JsonText.h"
#include "pavui/SmartTextArea.h"

#include "iface/WritableList.h"
#include "pav/MetaType.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/NavigationContext.h"
#include "pavui/channels/ChannelPostCommentActionHandler.h"
#include "pavui/channels/ChannelPostCommentElement.h"
#include "pavui/channels/ChannelPostCommentListItem.h"
#include "pavui/channels/ChannelPostCommentListItemProvider.h"
#include "pavui/channels/ChannelPostElement.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/channelCounts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/testing/ListMirror.h"
#include "testing/Pictures.h"
#include "testing/webservices/WebServices.h"

#include <QtCore/QDir>
#include <QtGui/QImage>

#include <memory>

namespace pavui {
namespace {

const QString st_own = "pavpim://channel/ex/0WN0WN01";
const QString st_other = "pavpim://channel/ex/07HE7001";

class ChannelPostRowsTest : public test::ChannelPostsTest {
protected:
    void SetUp() override {
        ChannelPostsTest::SetUp();
        knownChannel(channelRecord(st_own, true, true, "Own"));
        knownChannel(channelRecord(st_other, false, false, "Other"));
        requests();
    }
    void TearDown() override {
        m_rows.clear();
        ChannelPostsTest::TearDown();
    }
    ChannelPostListItem* row() {
        m_rows.emplace_back(makePostRow());
        return m_rows.back().get();
    }
    static QVariant element(const QString& channel, const QJsonObject& post) {
        return ChannelPostElement(postOf(post), channel).toVariant();
    }
    static pav::ChannelPost postOf(const QJsonObject& record) {
        pav::ChannelPost post;
        fromJson(post, pav::test::JsonText(compact(record)).element());
        return post;
    }
    // The menu's action names after a long press.
    static QStringList openMenu(wm::rillwork::Control* item) {
        item->contextMenuHandler()->showMenu();
        QStringList names;
        if (item->actionSetCount() == 0) return names;
        wm::rillwork::ActionSet* set = item->actionSetAt(0);
        for (int i = 0; i < set->count(); ++i) names << set->at(i)->objectName();
        item->contextMenuHandler()->hideMenu();
        return names;
    }

    std::vector<std::unique_ptr<ChannelPostListItem>> m_rows;
};

TEST_F(ChannelPostRowsTest, RowsShowTheirPostAndOfferTheMenuOfItsChannel) {
    const QString count = channelCounts::hypes(1234);
    pav::testing::WebServices web;
    pav::testing::WebServices::Route served;
    served.path = "/p.png";
    served.bytes = pav::testing::encodePicture(pav::testing::makePicture(30, 30), "png");
    web.route(served);
    const QString pictureUrl = QString::fromStdString(web.url("/p.png"));
    const pav::ChannelManager::PostList::Handle ownPosts = channels().channelPosts(st_own);
    const pav::ChannelManager::PostList::Handle otherPosts = channels().channelPosts(st_other);
    const struct {
        QString channel;
        bool hyped;
        bool read;
        QString picture;
        QStringList menu;
        bool markedRead;
    } cases[] = {
        {st_own, false, false, "", {"copyMessageAction", "deleteChannelPostAction"}, false},
        {st_own, true, true, pictureUrl, {"copyMessageAction", "deleteChannelPostAction"}, false},
        {st_other, true, false, pictureUrl, {"copyMessageAction"}, true},
        {st_other, false, true, "", {"copyMessageAction"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 hyped %2 read %3 picture %4")
                         .arg(c.channel)
                         .arg(c.hyped)
                         .arg(c.read)
                         .arg(c.picture)
                         .toStdString());
        ChannelPostListItem* item = row();
        const QJsonObject record = postRecord("p1", "<b>Title</b>", c.hyped, c.read, c.picture);
        channelPosts(c.channel, {record});
        bindPostRow(item, element(c.channel, record));
        iface::testing::turnLoop();
        EXPECT_EQ(item->id(), "p1");
        EXPECT_EQ(item->channelUri(), c.channel);
        EXPECT_EQ(item->rowProperty("titleText").toString(), "<b>Title</b>");
        EXPECT_EQ(item->rowProperty("postText").toString(), "text of <b>Title</b>");
        EXPECT_EQ(item->rowProperty("hyped").toBool(), c.hyped);
        EXPECT_EQ(item->isOwner(), c.channel == st_own);
        EXPECT_EQ(item->rowProperty("commentsEnabled").toBool(), c.channel == st_own);
        EXPECT_EQ(item->rowProperty("likeCount").toString(), count);
        EXPECT_EQ(item->rowProperty("readCount").toString(), channelCounts::reads(7));
        EXPECT_FALSE(item->rowProperty("timeText").toString().isEmpty());
        auto* picture = item->root()->findChild<wm::rillwork::ImageView*>("postImage");
        if (c.picture.isEmpty()) {
            EXPECT_FALSE(picture->isVisible());
            EXPECT_TRUE(picture->image().isNull());
        } else {
            // The served picture, in a square half as wide as the display: the posts around it show.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    iface::testing::turnLoop();
                    return !picture->image().isNull();
                },
                10000));
            EXPECT_TRUE(picture->isVisible());
            EXPECT_EQ(picture->preferredWidth(), 360.0f);
            EXPECT_EQ(picture->preferredHeight(), 360.0f);
        }
        auto* title = item->root()->findChild<wm::rillwork::Label*>("title");
        EXPECT_EQ(title->textFormat(), wm::rillwork::TextFormat::Plain);

        EXPECT_EQ(openMenu(item), c.menu);
        EXPECT_EQ(item->actionSetAt(0)->title(), "<b>Title</b>");
        QStringList sent = requests();
        if (c.markedRead) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(kind(sent[0]), "channelMarkPostsAsRead");
            EXPECT_EQ(body(sent[0])["ids"].toArray(), QJsonArray{"p1"});
            openMenu(item);
            EXPECT_EQ(requests().size(), 1) << "once per opening";
        } else {
            EXPECT_EQ(sent, QStringList());
        }
    }
}

TEST_F(ChannelPostRowsTest, AReusedRowBuildsTheMenuOfItsNewChannel) {
    ChannelPostListItem* item = row();
    bindPostRow(item, element(st_own, postRecord("p1", "Mine")));
    EXPECT_EQ(openMenu(item), QStringList({"copyMessageAction", "deleteChannelPostAction"}));
    bindPostRow(item, element(st_other, postRecord("p2", "Theirs", false, true)));
    EXPECT_EQ(openMenu(item), QStringList({"copyMessageAction"}));
    EXPECT_EQ(item->actionSetAt(0)->title(), "Theirs");
    bindPostRow(item, element(st_own, postRecord("p3", "Mine again")));
    EXPECT_EQ(openMenu(item), QStringList({"copyMessageAction", "deleteChannelPostAction"}));
    bindPostRow(item, element(st_own, postRecord("p4", "No picture")));
    EXPECT_FALSE(item->root()->findChild<wm::rillwork::ImageView*>("postImage")->isVisible());
    bindPostRow(item, QVariant(42));
    EXPECT_EQ(item->id(), QString()) << "another type shows the empty post";
    EXPECT_EQ(item->rowProperty("titleText").toString(), QString());
}

TEST_F(ChannelPostRowsTest, ButtonsAndActionsSendTheirRequests) {
    ChannelPostListItem* item = row();
    for (bool hyped : {false, true}) {
        bindPostRow(item, element(st_other, postRecord("p1", "T", hyped, true)));
        click<wm::rillwork::ImageButton>(item->root(), "hypeButton");
        const QStringList sent = requests();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(kind(sent[0]), "channelMarkPostAsHyped");
        EXPECT_EQ(body(sent[0])["postId"].toString(), "p1");
        EXPECT_EQ(body(sent[0])["channelUri"].toString(), st_other);
        EXPECT_EQ(body(sent[0])["hype"].toBool(), !hyped);
    }

    openMenu(item);
    item->findChild<wm::rillwork::ActionItem*>("copyMessageAction")->trigger();
    EXPECT_EQ(clipboard(), "text of T");
    EXPECT_TRUE(toasts().contains("Message Copied"));

    bindPostRow(item, element(st_own, postRecord("p2", "Mine")));
    openMenu(item);
    for (bool confirm : {false, true}) {
        item->findChild<wm::rillwork::ActionItem*>("deleteChannelPostAction")->trigger();
        wm::rillwork::Dialog* dialog = nullptr;
        for (auto* d : wm::rillwork::AbstractDialog::openSheets())
            if ((dialog = qobject_cast<wm::rillwork::Dialog*>(d))) break;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->property("dialogTitle").toString(), "Delete Post");
        click<wm::rillwork::Button>(dialog, confirm ? "actionButton" : "cancelButton");
        pavtest::turnAndDelete();
        const QStringList sent = requests();
        if (!confirm) {
            EXPECT_EQ(sent, QStringList());
            continue;
        }
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(kind(sent[0]), "requestChannelPostDelete");
        EXPECT_EQ(body(sent[0])["postId"].toString(), "p2");
    }

    channels().pendingPosts().size();
    deliver(QString(R"({"listAdd":{"type":"pendingPost","elements":[%1]}})")
                .arg(compact(QJsonObject{{"id", "q1"}, {"channelUri", st_own}, {"failureReason", "Timeout"}})));
    iface::testing::turnLoop();
    ASSERT_TRUE(channels().pendingPost("q1").isFailed());
    requests();
    item->setId("q1");
    click<wm::rillwork::Button>(item->root(), "cancelButton");
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(kind(sent[0]), "requestListRemove");
}

TEST_F(ChannelPostRowsTest, TheCommentButtonOpensThePostPageWithItsInputFocused) {
    wm::rillwork::NavigationPane::ImmediateTransitions immediate;
    wm::rillwork::NavigationPane pane;
    SpNavigationContext navigation(new NavigationContext(&pane));
    SpActivityContext activity(new ActivityContext);
    m_rows.emplace_back(makePostRow(navigation, activity));
    ChannelPostListItem* item = m_rows.back().get();
    bindPostRow(item, element(st_own, postRecord("p1", "T")));
    click<wm::rillwork::ImageButton>(item->root(), "commentButton");
    ASSERT_EQ(pane.count(), 1);
    auto* input = pane.at(0)->findChild<SmartTextArea*>("input");
    ASSERT_NE(input, nullptr);
    EXPECT_TRUE(input->isFocused());
    navigation->performPop(nullptr);
    pavtest::turnAndDelete();
}

TEST_F(ChannelPostRowsTest, PostRowsFollowTheirListThroughAMirroredView) {
    auto source = iface::WritableList<ChannelPostElement>::create();
    wm::rillwork::ListView list;
    wm::rillwork::testing::ListMirror mirror;
    list.setListItemProvider(&mirror);
    auto* model =
        new pav::DataModelAdapter<ChannelPostElement>(iface::ObservableList<ChannelPostElement>(source.data()));
    list.setDataModel(model);
    source->append(ChannelPostElement(postOf(postRecord("p1", "One")), st_own));
    source->append(ChannelPostElement(postOf(postRecord("p2", "Two")), st_other));
    EXPECT_EQ(wm::rillwork::testing::ListMirror::compare(list, *model), QString());
    // Each bound value renders a post row with the row's post and channel.
    for (int i = 0; i < 2; ++i) {
        ChannelPostListItem* item = row();
        bindPostRow(item, model->data({i}));
        EXPECT_EQ(item->id(), source->at(i).post.id());
        EXPECT_EQ(openMenu(item).size(), i == 0 ? 2 : 1);
    }
    source->removeAt(0);
    EXPECT_EQ(wm::rillwork::testing::ListMirror::compare(list, *model), QString());
    list.setDataModel(nullptr);
    delete model;
}

class ChannelPostCommentRowsTest : public ChannelPostRowsTest {
protected:
    ChannelPostCommentListItem* commentRow() {
        if (!m_provider)
            m_provider =
                std::make_unique<ChannelPostCommentListItemProvider>(PageContext{nullptr, m_activity, m_services});
        auto* item = qobject_cast<ChannelPostCommentListItem*>(m_provider->createItem(nullptr, QString()));
        m_comments.emplace_back(item);
        return item;
    }
    static QVariant comment(const QString& channel, const QJsonObject& record) {
        pav::ChannelPostComment c;
        fromJson(c, pav::test::JsonText(compact(record)).element());
        return pav::variantOf(makeChannelPostCommentElement(c, channel));
    }
    void TearDown() override {
        m_comments.clear();
        m_provider.reset();
        ChannelPostRowsTest::TearDown();
    }

    SpActivityContext m_activity{new ActivityContext};
    std::unique_ptr<ChannelPostCommentListItemProvider> m_provider;
    std::vector<std::unique_ptr<ChannelPostCommentListItem>> m_comments;
};

TEST_F(ChannelPostCommentRowsTest, CommentRowsNameTheirWriterAsText) {
    const struct {
        QJsonObject record;
        QString name;
    } cases[] = {
        {commentRecord("c1", "by owner", "ignored", true), "Own"},
        {commentRecord("c2", "<i>hi</i>", "<b>Ann</b>"), "<b>Ann</b>"},
        {commentRecord("c3", "anon", ""), "Anonymous"},
    };
    for (const auto& c : cases) {
        ChannelPostCommentListItem* item = commentRow();
        m_provider->updateItem(nullptr, item, QString(), {1}, comment(st_own, c.record));
        iface::testing::turnLoop();
        EXPECT_EQ(item->root()->property("nameText").toString(), c.name);
        EXPECT_EQ(item->root()->property("commentText").toString(), c.record["content"].toString());
        EXPECT_FALSE(item->root()->property("timeText").toString().isEmpty());
        EXPECT_EQ(item->root()->findChild<wm::rillwork::Label*>("name")->textFormat(), wm::rillwork::TextFormat::Plain);
        EXPECT_EQ(openMenu(item), QStringList{"flagCommentAction"});
        EXPECT_EQ(item->actionSetAt(0)->subtitle(), c.record["content"].toString());
    }
}

TEST_F(ChannelPostCommentRowsTest, FlaggingAndDeletingACommentSendNothing) {
    ChannelPostCommentListItem* item = commentRow();
    m_provider->updateItem(nullptr, item, QString(), {1}, comment(st_own, commentRecord("c1", "x", "Ann")));
    openMenu(item);
    item->findChild<wm::rillwork::ActionItem*>("flagCommentAction")->trigger();
    auto* handler = item->findChild<ChannelPostCommentActionHandler*>("channelPostCommentHandler");
    ASSERT_NE(handler, nullptr);
    handler->handleDeleteChannelPostComment();
    EXPECT_EQ(requests(), QStringList());
    EXPECT_TRUE(toasts().contains("Delete comment post has not been implemented"));
    m_provider->updateItem(nullptr, item, QString(), {1}, QVariant(3));
    EXPECT_EQ(item->root()->property("commentText").toString(), QString()) << "another type shows nothing";
}

}  // namespace
}  // namespace pavui
