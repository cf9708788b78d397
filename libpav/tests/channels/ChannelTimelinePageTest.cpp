// The channel timeline over a scripted core: the action items once the record came, the creation
// state and its error texts, the pending-post counters, marking read, the one new-post toast for a
// reader further down, leaving the channel.
#include "channels/ChannelTimelineSupport.h"

#include "NavigationSupport.h"

#include "pavui/ApplicationStateMonitor.h"
#include "pavui/ProfileBanner.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPendingPostsPage.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/ChannelPostListItemProvider.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/ComposeChannelUpdate.h"
#include "pavui/channels/channelControls.h"
#include "pavui/invitations/ChannelComposeInvite.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneInput.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTranslator>
#include <QtGui/QImage>

namespace pavui {
namespace {

using wm::rillwork::AbstractActionItem;

class ChannelTimelinePageTest : public test::ChannelTimelineTest {
protected:
    // The counts take their plural forms from the shipped English translation, as in the program.
    ChannelTimelinePageTest() {
        EXPECT_TRUE(m_english.load(QStringLiteral(PAV_TRANSLATIONS_DIR "/pav_en_US.qm")));
        QCoreApplication::installTranslator(&m_english);
    }
    ~ChannelTimelinePageTest() override { QCoreApplication::removeTranslator(&m_english); }
    void TearDown() override {
        for (wm::system::SystemDialog* dialog : wm::system::SystemDialog::shownDialogs()) dialog->cancel();
        delete m_page.data();
        ChannelTimelineTest::TearDown();
    }
    void open(const QJsonObject& channel) {
        knownChannel(channel);
        setChannel(channel);
        openPage();
    }
    void openPage() {
        requests();
        m_page = new ChannelTimelinePage(st_channel, PageContext{m_navigation, m_activity, m_services}, openers());
        m_navigation->push(m_page, true);
        iface::testing::turnLoop();
    }
    template <class T = QObject>
    T* child(const char* name) const {
        return m_page->page()->findChild<T*>(QLatin1String(name));
    }
    QVariant property(const char* name) const { return m_page->page()->property(name); }
    QString actionTitle(const char* name) const {
        auto* action = child<AbstractActionItem>(name);
        return action ? action->title() : QStringLiteral("<none>");
    }
    // The action items on the page, by name.
    QStringList pageActions() const {
        QStringList names;
        for (int i = 0; i < m_page->page()->actionCount(); ++i) names << m_page->page()->actionAt(i)->objectName();
        return names;
    }
    void fullscreen() { m_services->uiServices()->applicationStateMonitor()->onFullscreen(); }
    // The reader is further down the list, having scrolled there.
    void readFurtherDown() {
        m_page->scrollState()->setState(true, false, true, {0});
        m_page->scrollState()->setState(false, false, true, {2});
        m_page->scrollState()->setState(false, false, false, {2});
        iface::testing::turnLoop();
    }

    QTranslator m_english;
    QPointer<ChannelTimelinePage> m_page;
};

TEST_F(ChannelTimelinePageTest, ActionItemsWaitForTheRecordThenFollowOwnership) {
    knownChannel(record(false));
    // A page for a channel whose record has not come adds nothing.
    requests();
    QPointer<ChannelTimelinePage> early = new ChannelTimelinePage(
        "pavpim://channel/ex/LATE", PageContext{m_navigation, m_activity, m_services}, openers());
    iface::testing::turnLoop();
    EXPECT_EQ(early->page()->actionCount(), 3);
    EXPECT_FALSE(early->page()->findChild<QObject*>("startChatAction"));
    delete early.data();

    const struct {
        bool owner;
        QStringList actions;
        const char* deleteTitle;
    } cases[] = {
        {false, {"viewProfileAction", "inviteAction", "deleteChannelAction", "startChatAction"}, "Leave Channel"},
        {true, {"viewProfileAction", "inviteAction", "composeUpdateAction"}, "<none>"}};
    for (const auto& c : cases) {
        open(record(c.owner));
        EXPECT_EQ(pageActions(), c.actions) << c.owner;
        EXPECT_EQ(property("channelIsOwner").toBool(), c.owner);
        EXPECT_EQ(actionTitle("deleteChannelAction"), c.deleteTitle);
        EXPECT_EQ(actionTitle("composeUpdateAction"), c.owner ? "Add Post" : "<none>");
        EXPECT_EQ(actionTitle("startChatAction"), c.owner ? "<none>" : "Open Chat");
        EXPECT_EQ(m_page->findChild<AbstractActionItem*>("editChannelAction") != nullptr, c.owner);
        EXPECT_EQ(property("channelName").toString(), "Bakery <b>Co</b>");
        EXPECT_EQ(child<wm::rillwork::Label>("channelNameLabel")->textFormat(), wm::rillwork::TextFormat::Plain);
        delete m_page.data();
    }
    // The owner deletes a channel whose creation failed from its summary page, not here.
    open(record(true, 3));
    EXPECT_EQ(pageActions(), QStringList({"viewProfileAction", "inviteAction", "composeUpdateAction"}));
}

TEST_F(ChannelTimelinePageTest, CreationStateAndItsErrorText) {
    const struct {
        int status;
        const char* error;
        bool pending, created, failed;
        const char* message;
    } cases[] = {{1, "", true, false, false, ""},
                 {2, "", false, true, false, ""},
                 {3, "ChannelUriExists", false, false, true, "The channel ID already exists."},
                 {3, "NoSuchError", false, false, true, ""},
                 {3, "Timeout", false, false, true, "A timeout occurred."}};
    for (const auto& c : cases) {
        QJsonObject r = record(true, c.status);
        r.insert("mostRecentError", QString::fromLatin1(c.error));
        open(r);
        EXPECT_EQ(property("channelPending").toBool(), c.pending) << c.status << c.error;
        EXPECT_EQ(property("channelCreated").toBool(), c.created) << c.status << c.error;
        EXPECT_EQ(property("channelFailed").toBool(), c.failed) << c.status << c.error;
        EXPECT_EQ(property("errorMessage").toString(), c.message) << c.status << c.error;
        delete m_page.data();
    }
    // Remote leaves the state as it was.
    open(record(true, 1));
    setChannel(record(true, 4));
    EXPECT_TRUE(property("channelPending").toBool());
}

TEST_F(ChannelTimelinePageTest, TheErrorTable) {
    const char* const table[][2] = {{"NetworkFailure", "A network failure occurred."},
                                    {"ContentTooLarge", "The content was too large."},
                                    {"ImageTooLarge", "The image was too large."},
                                    {"ChannelUriInvalid", "The channel ID was invalid."},
                                    {"ChannelUriExists", "The channel ID already exists."},
                                    {"ImageInvalidPath", "The image had an invalid path."},
                                    {"Timeout", "A timeout occurred."},
                                    // A refused identity token, of a channel or of a post.
                                    {"AuthorizationFailure", "The channel service could not verify your identity."},
                                    {"UnknownChannelId", "The channel ID was invalid."},
                                    {"timeout", ""},
                                    {"", ""}};
    for (const auto& row : table) EXPECT_EQ(ChannelTimelinePage::creationErrorMessage(row[0]), row[1]) << row[0];
}

TEST_F(ChannelTimelinePageTest, ThePendingBarCountsOnePostAndMany) {
    open(record(true));
    pendingPosts({pending("q1", st_channel)});
    EXPECT_EQ(child<wm::rillwork::Label>("pendingLabel")->text(), "1 pending post");
    pendingPosts({pending("q1", st_channel), pending("q2", st_channel)});
    EXPECT_EQ(child<wm::rillwork::Label>("pendingLabel")->text(), "2 pending posts");
    // One post, failed: its count in the singular too.
    pendingPosts({pending("q1", st_channel, "Timeout")});
    EXPECT_EQ(child<wm::rillwork::Label>("pendingLabel")->text(), "1 of 1 post failed. A timeout occurred.");
}

TEST_F(ChannelTimelinePageTest, PendingPostsOfThisChannelAreCountedRetriedAndCancelled) {
    open(record(true));
    pendingPosts({pending("q1", st_channel), pending("q2", st_channel, "Timeout"), pending("q3", st_channel),
                  pending("q4", "pavpim://channel/ex/0THER", "NetworkFailure")});
    EXPECT_TRUE(property("pendingPost").toBool());
    EXPECT_EQ(property("numPendingPost").toInt(), 3);
    EXPECT_TRUE(property("postFailed").toBool());
    EXPECT_EQ(property("numFailedPosts").toInt(), 1);
    // The bar says why, and offers to send again or give up.
    EXPECT_EQ(child<wm::rillwork::Label>("pendingLabel")->text(), "1 of 3 posts failed. A timeout occurred.");
    EXPECT_EQ(child<wm::rillwork::Button>("retryFailedPosts")->text(), "Retry");
    EXPECT_EQ(child<wm::rillwork::Button>("cancelFailedPosts")->text(), "Delete Failed");

    requests();
    child<wm::rillwork::Button>("retryFailedPosts")->click();
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 2) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "requestListRemove");
    EXPECT_TRUE(sent[0].contains("\"q2\"")) << sent[0].toStdString();
    EXPECT_EQ(kind(sent[1]), "requestListAdd");
    child<wm::rillwork::Button>("cancelFailedPosts")->click();
    sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[0].contains("\"q2\"")) << sent[0].toStdString();

    child<wm::rillwork::Label>("pendingLabel")->findChild<wm::rillwork::TapHandler*>()->tap();
    ASSERT_EQ(m_navigationPane->count(), 2);
    ASSERT_TRUE(topPage()->findChild<ChannelPendingPostsPage*>());

    pendingPosts({pending("q4", "pavpim://channel/ex/0THER", "NetworkFailure")});
    EXPECT_FALSE(property("pendingPost").toBool());
    EXPECT_EQ(property("numPendingPost").toInt(), 3) << "the counters keep their last values";
    EXPECT_EQ(property("numFailedPosts").toInt(), 1);
}

TEST_F(ChannelTimelinePageTest, ANewPostAtTheTopIsMarkedReadWithoutAToast) {
    fullscreen();
    open(record(false, 2, true));
    EXPECT_EQ(ofKind(requests(), "channelMarkAsRead").size(), 1) << "the first load marks read";
    EXPECT_TRUE(toasts().isEmpty());
    setChannel(record(false, 2, false));
    setChannel(record(false, 2, true));
    EXPECT_EQ(ofKind(requests(), "channelMarkAsRead").size(), 1);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ChannelTimelinePageTest, ANewPostFurtherDownShowsOneToastOnceFullScreen) {
    open(record(false));
    readFurtherDown();
    setChannel(record(false, 2, true));
    const QStringList sent = ofKind(requests(), "channelMarkAsRead");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(body(sent[0])["channelUri"].toString(), st_channel);
    EXPECT_TRUE(toasts().isEmpty()) << "not full screen yet";
    setChannel(record(false, 2, false));
    setChannel(record(false, 2, true));
    fullscreen();
    iface::testing::turnLoop();
    EXPECT_EQ(toasts(), QStringList{"A new post was added"});
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    EXPECT_EQ(wm::system::SystemToast::shownToasts()[0]->position(), 2);
}

TEST_F(ChannelTimelinePageTest, AnOwnerGetsNoNewPostToast) {
    fullscreen();
    open(record(true));
    readFurtherDown();
    setChannel(record(true, 2, true));
    EXPECT_EQ(ofKind(requests(), "channelMarkAsRead").size(), 1);
    EXPECT_TRUE(toasts().isEmpty());
}

TEST_F(ChannelTimelinePageTest, OpeningOrSeeingAnUnreadPostMarksItReadForFollowersOnly) {
    for (bool owner : {false, true}) {
        open(record(owner));
        posts({post("p3"), post("p2", true), post("p1")});
        ASSERT_EQ(m_page->listView()->rows().size(), 3);
        EXPECT_EQ(m_page->listView()->verify(), "");
        EXPECT_TRUE(qobject_cast<ChannelPostListItem*>(m_page->listView()->rows()[0]));
        requests();
        const int pages = m_navigationPane->count();
        m_page->listView()->trigger({0});
        ASSERT_EQ(m_navigationPane->count(), pages + 1) << "the post page";
        EXPECT_TRUE(topPage()->findChild<ChannelViewPostPage*>());
        m_page->scrollState()->setState(false, false, false, {2});
        m_page->scrollState()->setState(false, false, false, {1});
        m_page->handleFirstVisibleItemChanged({7});
        m_page->handleFirstVisibleItemChanged({-1});
        m_page->handleTriggered({9});
        const QStringList marked = ofKind(requests(), "channelMarkPostsAsRead");
        if (owner) {
            EXPECT_TRUE(marked.isEmpty()) << marked.join('\n').toStdString();
        } else {
            ASSERT_EQ(marked.size(), 2) << marked.join('\n').toStdString();
            EXPECT_EQ(body(marked[0])["ids"].toArray(), QJsonArray({"p3"}));
            EXPECT_EQ(body(marked[1])["ids"].toArray(), QJsonArray({"p1"}));
        }
        delete m_page.data();
    }
}

TEST_F(ChannelTimelinePageTest, TheListReturnsToTheTopUnlessTheUserScrolls) {
    open(record(false));
    m_page->scrollState()->setState(true, false, true, {});
    m_page->scrollState()->setState(false, false, true, {});
    EXPECT_FALSE(m_page->listView()->lastScrollTarget().isValid());
    m_page->scrollState()->setState(true, false, false, {});
    m_page->scrollState()->setState(false, false, false, {});
    EXPECT_TRUE(m_page->listView()->lastScrollTarget().isValid());
}

TEST_F(ChannelTimelinePageTest, LeavingAsksFirstThenUnsubscribesAndCloses) {
    open(record(false));
    ASSERT_EQ(m_navigationPane->count(), 1);
    requests();
    child<AbstractActionItem>("deleteChannelAction")->trigger();
    ASSERT_EQ(wm::system::SystemDialog::shownDialogs().size(), 1);
    wm::system::SystemDialog* dialog = wm::system::SystemDialog::shownDialogs()[0];
    EXPECT_EQ(dialog->title(), "Leave Channel?");
    EXPECT_EQ(dialog->body(), "Are you sure you want to unsubscribe from this channel?");
    EXPECT_EQ(dialog->confirmButton()->label(), "Yes");
    EXPECT_EQ(dialog->cancelButton()->label(), "No");
    wm::system::SystemDialog::finish(dialog, wm::system::SystemUiResult::CancelButtonSelection);
    iface::testing::turnLoop();
    EXPECT_TRUE(requests().isEmpty());
    EXPECT_EQ(m_navigationPane->count(), 1);

    child<AbstractActionItem>("deleteChannelAction")->trigger();
    wm::system::SystemDialog::finish(wm::system::SystemDialog::shownDialogs()[0],
                                     wm::system::SystemUiResult::ConfirmButtonSelection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_navigationPane->count() == 0; }, 5000));
    const QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "channelUnsubscribe");
}

TEST_F(ChannelTimelinePageTest, RowTypesFollowThePendingFlag) {
    pav::PendingChannelPost pendingPost;
    EXPECT_EQ(ChannelPostListItemProvider::itemType(ChannelPostElement(pav::ChannelPost(), st_channel).toVariant()),
              "pav::ChannelPost");
    EXPECT_EQ(ChannelPostListItemProvider::itemType(ChannelPostElement(pendingPost, st_channel).toVariant()),
              "pav::PendingChannelPost");
    EXPECT_EQ(ChannelPostListItemProvider::itemType(QVariant(QStringLiteral("other"))), "pav::ChannelPost");
}

// An empty timeline says so (the owner how to fill it), and stops saying it once a post came.
TEST_F(ChannelTimelinePageTest, AnEmptyTimelineSaysSo) {
    for (const bool owner : {false, true}) {
        open(record(owner));
        posts({});
        auto* empty = child<wm::rillwork::Label>("noPostsLabel");
        ASSERT_TRUE(empty);
        EXPECT_TRUE(empty->isVisible()) << owner;
        EXPECT_EQ(empty->text(), owner ? "No posts yet. Add Post shares one with your followers." : "No posts yet.");
        if (owner) continue;
        m_navigation->performPop(m_page);
        pavtest::turnAndDelete();
    }
    posts({post("p1")});
    EXPECT_FALSE(child<wm::rillwork::Label>("noPostsLabel")->isVisible());
}

TEST_F(ChannelTimelinePageTest, TheOwnerComposesAPost) {
    open(record(true));
    child<AbstractActionItem>("composeUpdateAction")->trigger();
    EXPECT_TRUE(m_page->findChild<ComposeChannelUpdate*>());
    EXPECT_TRUE(child("channelProfileBanner")->findChild<ChannelProfileBanner*>());
}

TEST_F(ChannelTimelinePageTest, OpenChatOnlyToastsAndInviteOpensTheSheet) {
    open(record(false));
    requests();
    child<AbstractActionItem>("startChatAction")->trigger();
    EXPECT_EQ(toasts(), QStringList{"Chat feature is coming soon."});
    EXPECT_TRUE(requests().isEmpty());
    child<AbstractActionItem>("inviteAction")->trigger();
    ASSERT_TRUE(m_page->inviteSheet());
    m_page->onInviteClosed();
    EXPECT_FALSE(m_page->inviteSheet());
}

}  // namespace
}  // namespace pavui

namespace pavui {
namespace {

// A reader swipes down a channel of three hundred posts: each older page is asked for only once
// the list's last row is reached, as the core answers twenty at a time, and the oldest post comes;
// the page below it says the list ends.
TEST_F(ChannelTimelinePageTest, AReaderSwipesDownToTheOldestPostPageByPage) {
    constexpr int total = 300;
    constexpr int page = 20;
    // Post n, its id ordered as text.
    const auto numbered = [](int n) {
        return post(QString("p%1").arg(n, 4, 10, QChar('0')), true, QString("Post %1").arg(n));
    };
    // The core's window of twenty below the newest; the manager holds all so far.
    const auto window = [&](int newest) {
        QJsonArray elements;
        for (int n = newest; n > newest - page && n > 0; --n) elements.append(numbered(n));
        // Below the oldest, a window without bounds: the list's end.
        if (elements.isEmpty())
            deliver(QString(R"({"sparseElements":{"type":"channelPost","id":"%1"}})").arg(st_channel));
        else
            deliver(QString(R"({"sparseElements":{"type":"channelPost","id":"%1","minId":"%2","maxId":"%3"}})")
                        .arg(st_channel, elements.last().toObject()["id"].toString(),
                             elements.first().toObject()["id"].toString()));
        deliver(QString(R"({"sparseChunk":{"type":"channelPost","id":"%1","elements":%2,"last":true}})")
                    .arg(st_channel, compact(elements)));
        const pav::ChannelManager::PostList::Handle held = channels().channelPosts(st_channel);
        ASSERT_TRUE(QTest::qWaitFor([&] { return held->size() >= std::min(total, total - newest + page); }, 5000))
            << newest;
        iface::testing::turnLoop();
    };
    open(record(false));
    window(total);
    wm::rillwork::Application::instance()->setScene(m_navigationPane.get());
    wm::rillwork::SceneRenderer renderer;
    wm::rillwork::ListView* list = m_page->listView();
    const auto asked = [&] {
        QStringList maxIds;
        for (const QString& r : ofKind(allRequests(), "requestSparseElements")) maxIds << body(r)["maxId"].toString();
        return maxIds;
    };
    int swipes = 0;
    // The oldest post the list holds, and the pages asked for below the first.
    int oldest = total - page + 1;
    int pages = 0;
    renderer.render();
    while (swipes < 1000) {
        // The core answers each request: the newest page again (the page refreshes it), or the
        // page below the post asked for, as it holds the list's last.
        for (const QString& maxId : asked()) {
            if (maxId.isEmpty()) {
                window(total);
                continue;
            }
            ASSERT_EQ(maxId, numbered(oldest)["id"].toString()) << swipes;
            ++pages;
            window(oldest - 1);
            oldest = std::max(1, oldest - page);
        }
        if (!wm::rillwork::SceneInput::swipe(renderer, list, true)) break;
        renderer.render();
        ++swipes;
    }
    EXPECT_EQ(oldest, 1) << "every page came";
    EXPECT_EQ(pages, total / page) << "and the one below the oldest, which ends the list";
    EXPECT_GT(swipes, total / 10) << "page by page, as the reader went";
    EXPECT_EQ(list->rowCount(), total);
    const QVariantList last = list->pathAt(total - 1);
    ASSERT_NE(list->rowAt(last), nullptr);
    EXPECT_FALSE(renderer.rectOf(list->rowAt(last)).isNull()) << "the oldest post is in view";
    EXPECT_EQ(renderer.faults().filter("ListView"), QStringList());
    wm::rillwork::Application::instance()->setScene(nullptr);
}

// A description of 5,000 characters, for the owner and for a follower: the head shows its first
// lines over the posts, which keep the screen, and reads it whole once asked; whole, it scrolls away
// with the posts.
TEST_F(ChannelTimelinePageTest, ALongDescriptionFoldsOverThePostsAndReadsWhole) {
    QString description;
    while (description.size() < 5000) description += QStringLiteral("Fresh bread and pastries every morning. ");
    description.truncate(5000);
    const QString logs = qEnvironmentVariable("PAV_TEST_LOGS");
    for (const bool owner : {false, true}) {
        SCOPED_TRACE(owner ? "owner" : "follower");
        const QString who = owner ? "owner" : "follower";
        QJsonObject channel = record(owner);
        channel["description"] = description;
        open(channel);
        posts({post("3"), post("2"), post("1")});
        wm::rillwork::Application::instance()->setScene(m_navigationPane.get());
        wm::rillwork::SceneRenderer renderer;
        const QImage folded = renderer.render();
        if (!logs.isEmpty()) folded.save(logs + "/timeline-long-description-" + who + ".png");
        auto* shown = child<wm::rillwork::Label>("channelDescriptionLabel");
        auto* more = child<wm::rillwork::Label>("channelDescriptionMore");
        ASSERT_TRUE(shown && more);
        EXPECT_EQ(shown->text(), channelPage::descriptionStart(description));
        EXPECT_TRUE(more->isVisible());
        EXPECT_EQ(more->text(), "Read more");
        wm::rillwork::ListView* list = m_page->listView();
        const QRect firstPost = renderer.rectOf(list->rowAt({0}));
        EXPECT_FALSE(firstPost.isNull()) << "the newest post is in view";
        EXPECT_LT(firstPost.top(), 640) << "in the screen's upper half";
        EXPECT_EQ(renderer.faults().filter("channelDescription"), QStringList());
        EXPECT_EQ(renderer.faults().filter("ListView"), QStringList());

        wm::rillwork::SceneInput input;
        ASSERT_TRUE(input.tap(renderer, renderer.rectOf(more).center()));
        const QImage whole = renderer.render();
        if (!logs.isEmpty()) whole.save(logs + "/timeline-long-description-" + who + "-whole.png");
        EXPECT_EQ(shown->text(), description);
        EXPECT_EQ(more->text(), "Show less");
        EXPECT_TRUE(renderer.rectOf(list->rowAt({0})).isNull()) << "below the whole description";
        // The wheel over the description turns the list: the head goes up and away.
        const QRect view = renderer.rectOf(list) & QRect(0, 0, 720, 1280);
        ASSERT_TRUE(input.scroll(renderer, view.center(), 1));
        const QImage scrolled = renderer.render();
        if (!logs.isEmpty()) scrolled.save(logs + "/timeline-long-description-" + who + "-scrolled.png");
        EXPECT_FALSE(renderer.rectOf(list->rowAt({0})).isNull()) << "the posts come once the head scrolled away";
        wm::rillwork::Application::instance()->setScene(nullptr);
        delete m_page.data();
        iface::testing::turnLoop();
    }
}

// A description's start: its first three lines, about 150 characters, cut at a word.
TEST(ChannelDescriptionStartTest, ThreeLinesOrAboutAHundredAndFiftyCharacters) {
    const QString word = QStringLiteral("bread ");
    const struct {
        QString description;
        QString start;
    } cases[] = {
        {"", ""},
        {"Fresh bread", ""},
        {QString(150, 'a'), ""},
        {"one\ntwo\nthree", ""},
        {"one\ntwo\nthree\nfour", "one\ntwo\nthree\u2026"},
        {word.repeated(30), word.repeated(25).trimmed() + "\u2026"},
        {QString(160, 'a'), QString(150, 'a') + "\u2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(channelPage::descriptionStart(c.description), c.start) << c.description.toStdString();
}

}  // namespace
}  // namespace pavui
