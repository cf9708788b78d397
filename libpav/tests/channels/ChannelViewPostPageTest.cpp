// The post page over a scripted core: the post's values and its comments, hype following the
// post's flag, comments sent as typed, the comment input following the channel's flag, a deleted
// post, and the picture fetched from the web services' stand-in and handed to the previewer as a
// readable temporary copy.
#include "NavigationSupport.h"
#include "channels/ChannelPostsSupport.h"

#include "pavui/SmartTextArea.h"
#include "pavui/channels/ChannelPostCommentListItem.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/channelCounts.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/driver/detail/ScenePainter.h"
#include "platform/system/InvokeManager.h"
#include "testing/Pictures.h"
#include "testing/webservices/WebServices.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>
#include <QtGui/QImage>
#include <QtNetwork/QNetworkAccessManager>

namespace pavui {
namespace {

using pav::testing::WebServices;

const QString st_channel = "pavpim://channel/ex/C0FFEE12";
// Post ids as the core lists them: the time they sort by, a space, the service's id.
const QString st_post = "000000000000002 p1";
const QString st_older = "000000000000001 p0";

class ChannelViewPostPageTest : public test::ChannelPostsTest {
protected:
    void SetUp() override {
        ChannelPostsTest::SetUp();
        wm::system::InvokeManager::reset();
    }
    void TearDown() override {
        m_pane.reset();
        delete m_page.data();
        pavtest::turnAndDelete();
        wm::system::InvokeManager::reset();
        ChannelPostsTest::TearDown();
    }
    void open(bool commentsEnabled = true, const QJsonObject& post = postRecord(st_post, "Title")) {
        knownChannel(channelRecord(st_channel, false, commentsEnabled));
        m_page = new ChannelViewPostPage(st_post, st_channel, PageContext{m_navigation, m_activity, m_services});
        m_navigation->push(m_page, true);
        channelPosts(st_channel, {post, postRecord(st_older, "Older")});
        postComments(st_channel, "p1", {commentRecord("c2", "second", "Bo"), commentRecord("c1", "first", "Ann")});
        settle();
    }
    void settle() {
        for (int i = 0; i < 3; ++i) iface::testing::turnLoop();
    }
    template <class T = QObject>
    T* child(const char* name) const {
        return m_page->page()->findChild<T*>(QLatin1String(name));
    }
    QVariant view(const char* property) const { return child("channelPostView")->property(property); }
    wm::rillwork::ListView* list() const { return child<wm::rillwork::ListView>("leadingVisualListView"); }
    QStringList shownComments() const {
        QStringList texts;
        const auto rows = list()->rows();
        for (auto* row : rows)
            if (auto* item = qobject_cast<ChannelPostCommentListItem*>(row))
                texts << item->root()->property("commentText").toString();
        return texts;
    }
    QStringList sentOf(const QString& requestKind) {
        QStringList bodies;
        for (const QString& r : requests())
            if (kind(r) == requestKind) bodies << compact(body(r));
        return bodies;
    }
    void type(const QString& text) {
        child<SmartTextArea>("input")->setText(text);
        settle();
    }
    // Runs the loop until the condition holds (the picture comes over loopback).
    static bool waitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                iface::testing::turnLoop();
                return condition();
            },
            10000);
    }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_pane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelViewPostPage> m_page;
};

TEST_F(ChannelViewPostPageTest, ThePostHeadsItsCommentsAndHypeFollowsItsFlag) {
    open();
    EXPECT_EQ(view("titleText").toString(), "Title");
    EXPECT_EQ(view("postText").toString(), "text of Title");
    EXPECT_EQ(view("channelNameText").toString(), "Bakery");
    EXPECT_EQ(view("likeCount").toString(), channelCounts::hypes(1234));
    EXPECT_FALSE(view("timeText").toString().isEmpty());
    EXPECT_FALSE(view("hasImage").toBool());
    EXPECT_EQ(shownComments(), QStringList({"second", "first"}));
    requests();

    click<wm::rillwork::ImageButton>(child("channelPostView"), "hypeButton");
    EXPECT_EQ(sentOf("channelMarkPostAsHyped"),
              QStringList(QString(R"({"channelUri":"%1","hype":true,"postId":"%2"})").arg(st_channel, st_post)));
    QJsonObject hyped = postRecord(st_post, "Title", true);
    hyped["likeCount"] = 1235;
    sparseChange("channelPost", st_channel, hyped);
    settle();
    EXPECT_TRUE(view("hyped").toBool());
    EXPECT_TRUE(m_page->page()->property("hyped").toBool());
    EXPECT_EQ(view("likeCount").toString(), channelCounts::hypes(1235));
    child<wm::rillwork::AbstractActionItem>("hype")->trigger();
    EXPECT_EQ(sentOf("channelMarkPostAsHyped"),
              QStringList(QString(R"({"channelUri":"%1","hype":false,"postId":"%2"})").arg(st_channel, st_post)));
}

// Rows show a post's title on one line; its page shows it whole, however long.
TEST_F(ChannelViewPostPageTest, ALongTitleReadsWholeOnThePostsPage) {
    QString title;
    while (title.size() < 2000) title += QStringLiteral("Fresh loaves at dawn ");
    title.truncate(2000);
    open(true, postRecord(st_post, title));
    EXPECT_EQ(view("titleText").toString(), title);
    wm::rillwork::Application::instance()->setScene(m_pane.get());
    wm::rillwork::SceneRenderer renderer;
    const QImage page = renderer.render();
    if (const QString logs = qEnvironmentVariable("PAV_TEST_LOGS"); !logs.isEmpty())
        page.save(logs + "/post-long-title.png");
    auto* label = child("channelPostView")->findChild<wm::rillwork::Label*>("title");
    ASSERT_NE(label, nullptr);
    QStringList drawn;
    for (const auto& item : renderer.items())
        if (item.node == label && item.kind == wm::rillwork::detail::DrawnItem::Text) drawn << item.shown;
    const auto letters = [](QString text) { return text.remove(QRegularExpression("\\s")); };
    EXPECT_EQ(letters(drawn.join("")), letters(title)) << "drawn whole, without an ellipsis";
    EXPECT_GT(renderer.rectOf(label).height(), 10 * 36) << "on the lines it takes";
    wm::rillwork::Application::instance()->setScene(nullptr);
}

// The comments heading says when there is none to head.
TEST_F(ChannelViewPostPageTest, APostWithoutCommentsSaysSoUnderTheHeading) {
    QJsonObject uncommented = postRecord(st_post, "Title");
    uncommented["commentCount"] = 0;
    open(true, uncommented);
    EXPECT_FALSE(view("hasComments").toBool());
    EXPECT_TRUE(child<wm::rillwork::Label>("noCommentsLabel")->isVisible());
    uncommented["commentCount"] = 1;
    sparseChange("channelPost", st_channel, uncommented);
    settle();
    EXPECT_TRUE(view("hasComments").toBool());
    EXPECT_FALSE(child<wm::rillwork::Label>("noCommentsLabel")->isVisible());
}

TEST_F(ChannelViewPostPageTest, CommentsOthersWroteWhileItIsOpenAreFetchedOnceTheirCountGrows) {
    open();
    const auto fetches = [this] {
        int n = 0;
        for (const QString& r : allRequests()) n += r.contains("channelPostComment");
        return n;
    };
    fetches();
    // A change that leaves the count (a hype) fetches nothing.
    sparseChange("channelPost", st_channel, postRecord(st_post, "Title", true));
    settle();
    EXPECT_EQ(fetches(), 0);
    // The user's own comment comes into the list by itself: the count it adds fetches nothing.
    type("mine");
    emit child<SmartTextArea>("input")->input()->submitted(nullptr);
    QJsonObject commented = postRecord(st_post, "Title", true);
    commented["commentCount"] = 3;
    sparseChange("channelPost", st_channel, commented);
    settle();
    EXPECT_EQ(fetches(), 0);
    // A follower's comment: the pushed post counts four.
    commented["commentCount"] = 4;
    sparseChange("channelPost", st_channel, commented);
    settle();
    EXPECT_EQ(fetches(), 1);
    postComments(st_channel, "p1",
                 {commentRecord("c4", "fourth", "Cy"), commentRecord("c3", "mine", "Al"),
                  commentRecord("c2", "second", "Bo"), commentRecord("c1", "first", "Ann")});
    settle();
    EXPECT_EQ(shownComments(), QStringList({"fourth", "mine", "second", "first"}));
    EXPECT_EQ(view("commentCount").toString(), channelCounts::comments(4));
}

TEST_F(ChannelViewPostPageTest, CommentsAreSentAsTypedAndBlanksNotAtAll) {
    open();
    requests();
    const struct {
        QString typed;
        bool sent;
    } cases[] = {{"   ", false}, {"", false}, {"  nice <b>post</b> ", true}};
    for (const auto& c : cases) {
        type(c.typed);
        EXPECT_EQ(child<wm::rillwork::AbstractActionItem>("comment")->isEnabled(), c.sent) << c.typed.toStdString();
        // The keyboard's submit key, which a blank text reaches too.
        emit child<SmartTextArea>("input")->input()->submitted(nullptr);
        const QStringList sent = sentOf("postChannelComment");
        if (c.sent) {
            ASSERT_EQ(sent.size(), 1);
            EXPECT_EQ(QJsonDocument::fromJson(sent[0].toUtf8()).object()["content"].toString(), c.typed);
        } else {
            EXPECT_EQ(sent, QStringList()) << c.typed.toStdString();
        }
        EXPECT_EQ(child<SmartTextArea>("input")->text(), QString());
    }
}

// A comment is a line or two under the post, as a group's comments are: it stops at their bound.
TEST_F(ChannelViewPostPageTest, ACommentStopsAtAGroupCommentsBound) {
    open();
    auto* input = child<SmartTextArea>("input");
    ASSERT_NE(input, nullptr);
    input->textArea()->type(QString(300, 'c'));
    EXPECT_EQ(input->text(), QString(textBounds::postComment, 'c'));
    EXPECT_EQ(textBounds::postComment, textBounds::pictureComment);
}

TEST_F(ChannelViewPostPageTest, TheCommentInputFollowsTheChannelsFlag) {
    open();
    auto* area = child<wm::rillwork::Container>("commentInputArea");
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(shownComments().size(), 2);
    changeChannel(channelRecord(st_channel, false, false));
    settle();
    EXPECT_FALSE(area->isVisible());
    EXPECT_FALSE(child<wm::rillwork::AbstractActionItem>("comment")->isEnabled());
    EXPECT_FALSE(view("commentsEnabled").toBool());
    EXPECT_EQ(shownComments(), QStringList());
    changeChannel(channelRecord(st_channel, false, true));
    settle();
    postComments(st_channel, "p1", {commentRecord("c2", "second", "Bo"), commentRecord("c1", "first", "Ann")});
    settle();
    EXPECT_TRUE(area->isVisible());
    EXPECT_EQ(shownComments(), QStringList({"second", "first"}));
}

TEST_F(ChannelViewPostPageTest, ADeletedPostLeavesThePageWithoutActions) {
    open();
    EXPECT_GT(m_page->page()->actionCount(), 0);
    // The core's window from p1 to p0 without p1: the post is gone.
    deliver(QString(R"({"sparseElements":{"type":"channelPost","id":"%1","minId":"%2","maxId":"%3"}})")
                .arg(st_channel, st_older, st_post));
    deliver(QString(R"({"sparseChunk":{"type":"channelPost","id":"%1","elements":[%2],"last":true}})")
                .arg(st_channel, compact(postRecord(st_older, "Older"))));
    settle();
    EXPECT_TRUE(m_page->page()->property("isPostDeleted").toBool());
    EXPECT_EQ(m_page->page()->actionCount(), 0);
}

TEST_F(ChannelViewPostPageTest, ThePictureOpensFromAReadableCopyOfWhatWasServed) {
    WebServices web;
    WebServices::Route picture;
    picture.path = "/p/large.png";
    picture.bytes = pav::testing::encodePicture(pav::testing::makePicture(40, 30), "png");
    web.route(picture);
    WebServices::Route text;
    text.path = "/p/text.png";
    text.body = "no picture";
    web.route(text);
    WebServices::Route huge;
    huge.path = "/p/huge.png";
    huge.bodySize = ChannelViewPostPage::st_maxPictureBytes + 1024;
    web.route(huge);

    QJsonObject post = postRecord(st_post, "Title");
    const auto withPicture = [&](const std::string& path) {
        QJsonObject p = post;
        p["images"] =
            QJsonArray{QJsonObject{{"url", QString::fromStdString(web.url(path))}, {"width", 720}, {"height", 720}}};
        return p;
    };
    open(true, withPicture("/p/large.png"));
    auto* image = child("channelPostView")->findChild<wm::rillwork::ImageView*>("postImage");
    ASSERT_NE(image, nullptr);
    image->contextMenuHandler()->showMenu();
    ASSERT_EQ(image->actionSetCount(), 1);
    auto* viewAction = image->findChild<wm::rillwork::ActionItem*>("viewPictureAction");
    ASSERT_NE(viewAction, nullptr);
    EXPECT_EQ(viewAction->title(), "View Picture");
    image->contextMenuHandler()->hideMenu();

    viewAction->trigger();
    EXPECT_TRUE(child("content")->property("showIndicator").toBool());
    ASSERT_TRUE(waitFor([] { return wm::system::InvokeManager::invocations().size() == 1; }));
    EXPECT_FALSE(child("content")->property("showIndicator").toBool());
    const wm::system::InvokeRequest sent = wm::system::InvokeManager::invocations().last();
    EXPECT_EQ(sent.action(), "wm.action.VIEW");
    EXPECT_EQ(sent.target(), "sys.pictures.card.previewer");
    const QString first = sent.uri().toLocalFile();
    EXPECT_EQ(first, m_page->previewFileName());
    QFile copy(first);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray::fromStdString(*picture.bytes));
    EXPECT_TRUE(QFileInfo(first).permissions() & QFileDevice::ReadOther);
    EXPECT_TRUE(first.endsWith(".png"));

    image->findChild<wm::rillwork::TapHandler*>()->tap();
    ASSERT_TRUE(waitFor([] { return wm::system::InvokeManager::invocations().size() == 2; }));
    EXPECT_NE(m_page->previewFileName(), first);
    EXPECT_FALSE(QFile::exists(first)) << "only the last copy stays";
    EXPECT_TRUE(QFile::exists(m_page->previewFileName()));

    // Not a picture, too large, not on the web, no URL: nothing reaches the previewer.
    for (const QString& url :
         {QString::fromStdString(web.url("/p/text.png")), QString::fromStdString(web.url("/p/huge.png")),
          QString("file:///etc/passwd"), QString()}) {
        QJsonObject p = post;
        if (!url.isEmpty()) p["images"] = QJsonArray{QJsonObject{{"url", url}, {"width", 720}, {"height", 720}}};
        sparseChange("channelPost", st_channel, p);
        settle();
        m_page->handleViewPictureAction();
        waitFor([&] { return !child("content")->property("showIndicator").toBool(); });
        EXPECT_EQ(wm::system::InvokeManager::invocations().size(), 2) << url.toStdString();
    }
    EXPECT_TRUE(m_page->findChildren<QNetworkAccessManager*>().isEmpty() || waitFor([&] {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    return m_page->findChildren<QNetworkAccessManager*>().isEmpty();
                }))
        << "each download's manager goes when done";
}

}  // namespace
}  // namespace pavui
