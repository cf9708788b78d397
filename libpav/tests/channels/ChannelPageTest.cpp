// The Channels tab over a scripted core: the toasts of the channel requests' failures (from
// construction on), the owned and followed sections, the empty state, and what a tapped tile does
// by its creation status and ownership.
#include "ChannelPagesSupport.h"

#include "pav/ChannelOwnerProfileError.h"
#include "pav/GlobalsManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ScanBarCodeSheet.h"
#include "pavui/channels/ChannelPage.h"
#include "pavui/channels/ChannelSummaryPage.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/DiscoverChannelsActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/testing/ListMirror.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>

namespace pavui {
namespace {

using wm::rillwork::NavigationPane;

QJsonObject channel(const QString& pin, const QString& name, bool owner, bool subscriber,
                    const QString& status = "Created") {
    return {{"uri", "pavpim://channel/ex/" + pin}, {"pin", pin},      {"displayName", name}, {"isOwner", owner},
            {"isSubscriber", subscriber},          {"status", status}};
}

pav::ChannelUnsubscribeError unsubscribeError(int code) {
    pav::ChannelUnsubscribeError error;
    error.editFields().error = code;
    return error;
}

pav::ChannelPostCommentError commentError(int code) {
    pav::ChannelPostCommentError error;
    error.editFields().error = code;
    return error;
}

class ChannelPageTest : public test::ChannelPagesTest {
protected:
    void TearDown() override {
        delete m_tab.data();
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    void makeTab() { m_tab = new ChannelPage(m_services, m_activity, m_callbacks); }
    void activate(const QList<QJsonObject>& records) {
        if (!m_tab) makeTab();
        m_tab->activate();
        localChannels(records);
        iface::testing::turnLoop();
        requests();
    }
    wm::rillwork::NavigationPane* pane() const { return m_tab->navigationContext()->navigationPane(); }
    // The section keys and channel names the list shows.
    QStringList shown() const {
        QStringList out;
        wm::rillwork::DataModel* model = m_tab->listView()->dataModel();
        for (int s = 0; s < model->childCount({}); ++s) {
            out << "[" + model->data({s}).toString() + "]";
            for (int i = 0; i < model->childCount({s}); ++i)
                out << model->data({s, i}).value<pav::Channel>().fields().displayName;
        }
        return out;
    }
    int indexOf(const QString& name) const {
        wm::rillwork::DataModel* model = m_tab->listView()->dataModel();
        for (int s = 0; s < model->childCount({}); ++s)
            for (int i = 0; i < model->childCount({s}); ++i)
                if (model->data({s, i}).value<pav::Channel>().fields().displayName == name) return s * 100 + i;
        return -1;
    }
    void tap(const QString& name) {
        const int at = indexOf(name);
        ASSERT_GE(at, 0) << name.toStdString();
        m_tab->listView()->trigger({at / 100, at % 100});
        iface::testing::turnLoop();
    }

    NavigationPane::ImmediateTransitions m_immediate;
    SpActivityContext m_activity{new ActivityContext};
    QSharedPointer<NavigationCallbacks> m_callbacks{new NavigationCallbacks};
    QPointer<ChannelPage> m_tab;
};

TEST_F(ChannelPageTest, EveryChannelFailureIsAToastFromConstructionOn) {
    makeTab();
    iface::testing::turnLoop();
    EXPECT_EQ(m_tab->imageSource(), QUrl("asset:///images/MainScreen/NavigationBar/ic_pavchannels.png"));
    EXPECT_EQ(m_tab->title(), "Channels");
    EXPECT_FALSE(m_tab->page()) << "the content waits for the first activation";
    pav::ChannelManager& manager = channels();
    using S = pav::SubscriptionError;
    using U = pav::UnsubscribeError;
    using C = pav::PostCommentError;
    const struct {
        std::function<void()> emitError;
        const char* text;
    } cases[] = {
        {[&] { emit manager.subscribeChannelError(pav::ChannelSubscriptionError(S::AlreadySubscribed)); },
         "You are already subscribed"},
        {[&] { emit manager.subscribeChannelError(pav::ChannelSubscriptionError(S::ChannelIsOwned)); },
         "You cannot subscribe to your own channel"},
        {[&] { emit manager.subscribeChannelError(pav::ChannelSubscriptionError(S::SubscriptionChanging)); },
         "Error in subscribing, please try again"},
        {[&] { emit manager.subscribeChannelError(pav::ChannelSubscriptionError(S::GeneralFailure)); },
         "Error in subscribing, please try again"},
        {[&] { emit manager.unSubscribeChannelError(unsubscribeError(U::AlreadyUnsubscribed)); },
         "You are already unsubscribed."},
        {[&] { emit manager.unSubscribeChannelError(unsubscribeError(U::SubscriptionChanging)); },
         "Error in unsubscribing, please try again"},
        {[&] { emit manager.channelPostCommentError(commentError(C::CommentsNotAllowed)); },
         "Comments have been disabled for this channel or this post has been deleted"},
        {[&] { emit manager.channelPostCommentError(commentError(C::NetworkFailure)); },
         "Posting comment failed, please try again"},
        {[&] { emit manager.deleteChannelPostError(); }, "Error deleting post"},
        {[&] {
             emit m_services->pavServices()->globalsManager()->channelOwnerProfileError(
                 pav::ChannelOwnerProfileError());
         },
         "Could not update the profile. Please try again"},
    };
    for (const auto& c : cases) {
        c.emitError();
        ASSERT_TRUE(m_activity->currentToast()) << c.text;
        EXPECT_EQ(m_activity->currentToast()->body(), c.text);
        EXPECT_EQ(m_activity->currentToast()->position(), wm::system::SystemUiPosition::BottomCenter) << c.text;
    }
}

TEST_F(ChannelPageTest, LeavingAChannelNamesItEvenWhenItIsGone) {
    activate({channel("AA01", "Bakery <b>news</b>", false, true)});
    localChannels({});
    emit channels().unSubscribedChannel("pavpim://channel/ex/AA01");
    ASSERT_TRUE(m_activity->currentToast());
    EXPECT_EQ(m_activity->currentToast()->body(), "You left the channel Bakery <b>news</b> ");
}

TEST_F(ChannelPageTest, OwnedThenFollowedChannelsInNameOrder) {
    makeTab();
    m_tab->activate();
    wm::rillwork::Page* page = m_tab->page();
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->property("unknownState").toBool()) << "the document's value until the list is known";
    EXPECT_FALSE(page->property("showEmptyContainer").toBool());
    EXPECT_EQ(pane()->count(), 1);
    EXPECT_EQ(pane()->at(0), page);
    localChannels({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->property("unknownState").toBool(); }, 5000));
    EXPECT_TRUE(page->property("showEmptyContainer").toBool());

    localChannels({channel("AA01", "zebra", false, true), channel("AA02", "Mine", true, true),
                   channel("AA03", "apple", false, true), channel("AA04", "Stranger", false, false),
                   channel("AA05", "Also mine", true, false)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().size() == 6; }, 5000)) << shown().join(' ').toStdString();
    EXPECT_EQ(shown(), QStringList({"[pav::Channel::Admin]", "Also mine", "Mine", "[pav::Channel::Subscribed]", "apple",
                                    "zebra"}));
    EXPECT_FALSE(page->property("showEmptyContainer").toBool());
    wm::rillwork::testing::ListMirror mirror;
    m_tab->listView()->setListItemProvider(&mirror);
    EXPECT_EQ(wm::rillwork::testing::ListMirror::compare(*m_tab->listView(), *m_tab->listView()->dataModel()),
              QString());
    m_tab->listView()->setListItemProvider(nullptr);

    m_tab->activate();
    EXPECT_EQ(m_tab->page(), page) << "a second activation does not reload";

    auto* join = page->findChild<wm::rillwork::Button*>("joinChannel");
    page->findChild<wm::rillwork::TextField*>("channelUriField")->type("ab");
    EXPECT_TRUE(join->isEnabled());
    page->findChild<wm::rillwork::TextField*>("channelUriField")->type("");
    EXPECT_FALSE(join->isEnabled());
}

TEST_F(ChannelPageTest, JoinOnTheEmptyTabFollowsTheTypedPin) {
    activate({});
    wm::rillwork::Page* page = m_tab->page();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->property("showEmptyContainer").toBool(); }, 5000));
    auto* field = page->findChild<wm::rillwork::TextField*>("channelUriField");
    auto* join = page->findChild<wm::rillwork::Button*>("joinChannel");
    field->type(" a00001 ");
    join->click();
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "channelSubscribe");
    EXPECT_TRUE(sent[0].contains(R"("channelUri":"pavpim://channel/ex/A00001")")) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains(R"("reason":"channelPIN")")) << sent[0].toStdString();
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(join->isEnabled());
    // The keyboard's Enter joins as well; a blank field sends nothing.
    field->type("B00002");
    field->submit();
    sent = requests();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[0].contains("pavpim://channel/ex/B00002")) << sent[0].toStdString();
    field->type("   ");
    field->submit();
    EXPECT_EQ(requests(), QStringList());
}

TEST_F(ChannelPageTest, ATapActsByStatusAndOwnership) {
    activate({channel("AA01", "Own", true, false), channel("AA02", "Followed", false, true),
              channel("AA03", "Pending", true, false, "Pending"), channel("AA04", "Failed", true, false, "Failed"),
              channel("AA05", "Remote", false, true, "Remote"), channel("AA06", "Unknown", false, true, "Unknown")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().size() == 8; }, 5000)) << shown().join(' ').toStdString();

    m_tab->listView()->trigger({0});
    EXPECT_EQ(pane()->count(), 1) << "a header opens nothing";
    for (const char* name : {"Remote", "Unknown"}) {
        tap(name);
        EXPECT_EQ(pane()->count(), 1) << name;
        EXPECT_EQ(requests(), QStringList()) << name;
    }
    tap("Pending");
    ASSERT_TRUE(m_activity->currentToast());
    EXPECT_EQ(m_activity->currentToast()->body(), "Your channel is still being created.");
    EXPECT_EQ(m_activity->currentToast()->position(), wm::system::SystemUiPosition::TopCenter);
    EXPECT_EQ(pane()->count(), 1);

    tap("Failed");
    QStringList sent = requests();
    ASSERT_EQ(sent.size(), 2) << sent.join('\n').toStdString();
    EXPECT_EQ(kind(sent[0]), "requestListRemove");
    EXPECT_TRUE(sent[0].contains("pavpim://channel/ex/AA04"));
    EXPECT_EQ(kind(sent[1]), "requestListAdd");
    EXPECT_TRUE(sent[1].contains(R"("displayName":"Failed")")) << sent[1].toStdString();

    tap("Own");
    ASSERT_TRUE(pane()->top()->findChild<ChannelSummaryPage*>());
    EXPECT_EQ(m_activity->currentToast(), nullptr) << "\"still being created\" does not stay over an opened channel";
    EXPECT_FALSE(requests().join(QLatin1Char('\n')).contains("channelMarkAsVisited"))
        << "no visited mark for an owned channel";
    m_tab->navigationContext()->performPop(pane()->top()->findChild<ChannelSummaryPage*>());

    tap("Followed");
    ASSERT_TRUE(pane()->top()->findChild<ChannelTimelinePage*>());
    EXPECT_TRUE(requests().join('\n').contains("channelMarkAsVisited"));
}

// What a toast says of a channel being created goes once the channel is made (or failed), and once
// another page covers the tab.
TEST_F(ChannelPageTest, ACreationToastGoesWithTheCreationOrTheTab) {
    for (const char* outcome : {"Created", "Failed"}) {
        activate({channel("AA01", "Bakery", true, false, "Pending")});
        for (const char* text : {"Creating channel...", "Your channel is still being created."}) {
            m_activity->showSystemToast(text);
            changeChannel(channel("AA01", "Bakery", true, false, "Pending"));
            ASSERT_TRUE(m_activity->currentToast()) << text << ": still being created";
            changeChannel(channel("AA01", "Bakery", true, false, outcome));
            EXPECT_EQ(m_activity->currentToast(), nullptr) << text << ", " << outcome;
            changeChannel(channel("AA01", "Bakery", true, false, "Pending"));
        }
        delete m_tab.data();
    }

    activate({channel("AA01", "Bakery", true, false, "Pending")});
    tap("Bakery");
    ASSERT_TRUE(m_activity->currentToast());
    EXPECT_EQ(m_activity->currentToast()->body(), "Your channel is still being created.");
    m_tab->page()->findChild<wm::rillwork::AbstractActionItem*>("discoverChannelsAction")->trigger();
    ASSERT_TRUE(pane()->top()->findChild<DiscoverChannelsActivity*>());
    EXPECT_EQ(m_activity->currentToast(), nullptr) << "it does not stay over Discover Channels";
    m_tab->navigationContext()->performPop(pane()->top()->findChild<DiscoverChannelsActivity*>());
    m_activity->showSystemToast("Creating channel...");
    m_tab->page()->findChild<wm::rillwork::AbstractActionItem*>("discoverChannelsAction")->trigger();
    EXPECT_EQ(m_activity->currentToast(), nullptr) << "nor does \"Creating channel...\"";
}

TEST_F(ChannelPageTest, DiscoverOpensOnTheTabAndItsBannerTapIsTheTabs) {
    activate({});
    QList<SpNavigationContext> tapped;
    QObject::connect(m_tab.data(), &ChannelPage::profileBannerTapped,
                     [&](SpNavigationContext navigation) { tapped << navigation; });
    m_tab->page()->findChild<wm::rillwork::AbstractActionItem*>("discoverChannelsAction")->trigger();
    auto* discover = pane()->top()->findChild<DiscoverChannelsActivity*>();
    ASSERT_TRUE(discover);
    discover->handleProfileBannerTapped();
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped[0], m_tab->navigationContext());
}

}  // namespace
}  // namespace pavui
