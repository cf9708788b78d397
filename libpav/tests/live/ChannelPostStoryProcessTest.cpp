// A channel as Bea reads it, on a phone whose core's channels client talks to the web services'
// stand-in serving the run's own routes (testing/webservices/phone.routes): she follows "Town
// Bakery" by its PIN; its timeline draws each post with its title and its counts; the post "Fresh
// bread" draws its comments and the count above them agrees with them, its hype button takes room,
// Hype and Comment are on the action bar and the comment field says what it is for.
#include "BubblePhonesTest.h"
#include "DrawnTexts.h"
#include "pav/ChannelManager.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/channels/ChannelTimelinePage.h"
#include "pavui/channels/ChannelViewPostPage.h"
#include "pavui/channels/channelCounts.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/LocaleHandler.h"
#include "testing/TestPaths.h"
#include "testing/phone/PhoneWebServices.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::WebServices;
using pav::testing::phone::Service;

const QString st_channel = "pavpim://channel/ex/CAFE01";

class ChannelPostStoryProcessTest : public pav::test::BubblePhonesTest {
protected:
    ChannelPostStoryProcessTest() {
        m_web.routesFrom(pav::testing::sourceDir() + "/testing/webservices/phone.routes");
        m_web.serve(m_b);
        // The identity service's tokens for the channels and hype clients, as often as they ask.
        std::string tokens;
        for (int i = 0; i < 12; ++i) tokens += "token-secret:ct:cs;";
        m_b.setServiceVariable("ZEL_WMID_OUTCOMES", tokens);
    }
    ~ChannelPostStoryProcessTest() override {
        m_pane.reset();
        m_posts.reset();
    }
    pav::ChannelManager& channels() { return *m_uiB->services->pavServices()->channelManager(); }
    // The post of that title, or none.
    QString postId(const QString& title) const {
        for (int i = 0; m_posts && i < m_posts->size(); ++i)
            if (m_posts->at(i).title() == title) return m_posts->at(i).id();
        return QString();
    }
    QStringList drawn(const char* list) {
        pav::test::DrawnScene screen(m_pane.get());
        wm::rillwork::Page* top = m_pane->top();
        auto* view = top ? top->findChild<wm::rillwork::ListView*>(QLatin1String(list)) : nullptr;
        return view ? screen.listTexts(view) : screen.texts();
    }

    pav::testing::phone::PhoneWebServices m_web;
    SpActivityContext m_activity{new ActivityContext};
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_pane.get())};
    pav::ChannelManager::PostList::Handle m_posts;
};

TEST_F(ChannelPostStoryProcessTest, ATimelineAndAPostDrawTheirCountsCommentsAndControls) {
    wm::system::LocaleHandler::setSystemLocale(QLocale("en_US"));
    QString chat;
    QStringList timeline;
    QStringList post;
    pav::testing::Script script;
    openChat(script, chat);
    script
        .step(
            "Bea follows the bakery by its PIN and its posts come",
            [&] {
                channels().subscribeByPin("CAFE01", 2, QString());
                m_posts = channels().channelPosts(st_channel);
            },
            afterUiEvents([&] {
                if (m_posts->size() == 0) m_posts = channels().refreshChannel(st_channel);
                return !postId("Fresh bread").isEmpty() && !postId("Hot cross buns").isEmpty();
            }))
        .step(
            "she opens its timeline",
            [&] {
                m_navigation->push(
                    new ChannelTimelinePage(st_channel, PageContext{m_navigation, m_activity, m_uiB->services},
                                            QSharedPointer<NavigationCallbacks>::create()),
                    false);
            },
            afterUiEvents([&] {
                timeline = drawn("listView");
                return timeline.contains("Fresh bread") && timeline.contains(channelCounts::comments(2));
            }))
        .step(
            "she opens the post: its comments, their count, Hype and Comment",
            [&] {
                m_navigation->push(new ChannelViewPostPage(postId("Fresh bread"), st_channel,
                                                           PageContext{m_navigation, m_activity, m_uiB->services}),
                                   true);
            },
            afterUiEvents([&] {
                post = drawn("leadingVisualListView");
                return post.contains("Saving one for me!") && post.contains("Best in town.");
            }));
    ASSERT_EQ(run(script), "") << "timeline:\n"
                               << timeline.join("\n").toStdString() << "\npost:\n"
                               << post.join("\n").toStdString();
    for (const QString& text :
         {QString("Hot cross buns"), channelCounts::comments(0), channelCounts::hypes(1), channelCounts::hypes(3)})
        EXPECT_TRUE(timeline.contains(text)) << text.toStdString();
    for (const QString& text : {QString("Fresh bread"), QString("Sourdough is back today."), channelCounts::comments(2),
                                channelCounts::hypes(3), QString("Bea"), QString("Cal"), QString("Hype"),
                                QString("Comment"), QString("Write a comment")})
        EXPECT_TRUE(post.contains(text)) << text.toStdString() << " not among\n" << post.join("\n").toStdString();
    EXPECT_FALSE(post.contains(channelCounts::comments(0)));
    pav::test::DrawnScene screen(m_pane.get());
    screen.texts();
    auto* hype = m_pane->top()->findChild<wm::rillwork::ImageButton*>("hypeButton");
    ASSERT_NE(hype, nullptr);
    const QRect drawnHype = screen.renderer().rectOf(hype);
    EXPECT_GT(drawnHype.width(), 0);
    EXPECT_GT(drawnHype.height(), 0);
    EXPECT_EQ(screen.faults(), QStringList());
}

}  // namespace
}  // namespace pavui
