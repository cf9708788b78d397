// The Updates tab on two whole phones (messaging core and groups service each, the test server
// between them), A and B contacts and members of one group: B's personal messages and B's joining
// the group and a pushed post of a channel A follows reach A's tab newest first with their texts; the
// drop-down's kinds and a category (its id negative) show the right subsets;
// taps and menus open the chat, the post's page, the profile and the group; hiding B's updates with Undo brings them
// back, letting the toast pass keeps them hidden.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ChannelManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/RandomUtil.h"
#include "pav/RecentUpdateManager.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/NavigationContext.h"
#include "pavui/app/bindPageOpeners.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/contacts/RecentUpdatesPage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "platform/zeld/tests/RawPeer.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <fcntl.h>
#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

const QString group = "tuqpim://group/1";
const QString saidFishing = "<html><b>Bob</b> said \"Out fishing\"</html>";
const QString saidHome = "<html><b>Bob</b> said \"Back home\"</html>";
// The groups service may name the new member by PIN until it knows the name.
const QString joined = "</b> joined group <b>Hikers</b>.</html>";
const QString followed = "pavpim://channel/ex/C";
const QString posted = "<html><b>Trails</b> posted \"Fresh snow\".</html>";
// The push service id the core registers by default.
const std::string pushServiceId = "362-5qwz8e07t4Xu15m3kPvha9n6gb9x7ys0j4tc";

class RecentUpdatesPageProcessTest : public test::GroupPhonesTest {
protected:
    RecentUpdatesPageProcessTest() : GroupPhonesTest("0a7f3d01", "0b7f3d02", 611) {
        m_web.route("PUT", "/pavchannels/channels/C/subscriptions/asserted", 200, "{}");
        m_web.route("GET", "/pavchannels/channels/C", 200,
                    R"({"id":"C","displayName":"Trails","location":{"city":"Town"}})");
        m_web.route("GET", "/pavchannels/channels/C/feeds", 200, "[]");
        m_web.serve(a);
    }

    // The titles of the rows the tab shows, in order.
    QStringList shown() const {
        QStringList out;
        if (!m_tab || !m_tab->listView()) return out;
        for (wm::rillwork::VisualNode* node : m_tab->listView()->rows()) {
            auto* label = node->findChild<wm::rillwork::Label*>("name");
            out << (label ? label->text() : QString());
        }
        return out;
    }
    // The first row whose title ends with the text.
    int rowOf(const QString& text) const {
        const QStringList titles = shown();
        for (int i = 0; i < titles.size(); ++i)
            if (titles[i].endsWith(text)) return i;
        return -1;
    }
    QStringList kinds() const {
        QStringList out;
        for (int i = 0, n = m_tab->model()->childCount({}); i < n; ++i) out << m_tab->rowType({i});
        return out;
    }
    void choose(int row, const char* action) {
        auto* item = qobject_cast<pavui::HighlightingListItem*>(m_tab->listView()->rowAt({row}));
        ASSERT_NE(item, nullptr);
        item->contextMenuHandler()->showMenu();
        ASSERT_GT(item->actionSetCount(), 0);
        auto* entry = item->actionSetAt(0)->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(action));
        ASSERT_NE(entry, nullptr) << action;
        entry->trigger();
    }
    // The drop-down's entry of the text, -1 without one.
    int optionOf(const QString& text) const {
        auto* dropDown = m_tab->page()->findChild<wm::rillwork::DropDown*>("dropDown");
        for (int i = 0, n = dropDown->count(); i < n; ++i)
            if (dropDown->at(i)->text() == text) return i;
        return -1;
    }
    void filter(int index) { m_tab->page()->findChild<wm::rillwork::DropDown*>("dropDown")->setSelectedIndex(index); }
    QString topActivity() const {
        wm::rillwork::Page* top = m_tab->navigationContext()->navigationPane()->top();
        const auto activity = top ? top->property("PROP_ACT").value<QPointer<pavui::Activity>>() : nullptr;
        return activity ? QString(activity->metaObject()->className()) : QString();
    }
    void setMessage(const QString& text) {
        Contact profile = m_bob->globalsManager()->profile();
        profile.setPersonalMessage(text);
        m_bob->globalsManager()->setProfile(profile);
    }
    // The channel service's push of a new post, through A's push agent.
    void pushPost() {
        a.useZeld();
        pav::testing::RawPeer agent("/pps/services/push/agent", O_RDWR);
        ASSERT_TRUE(agent.ok());
        const std::string feed = R"({\"Feed\":{\"id\":\"p1\",\"channelId\":\"C\",\"content\":\"Fresh snow\",)"
                                 R"(\"timePosted\":)" +
                                 std::to_string(QDateTime::currentMSecsSinceEpoch()) + "}}";
        ASSERT_TRUE(agent.write("msg::push\ndat:json:{\"id\":\"push-1\",\"headers\":{\"X-ORV-PUSH-SERVICE-ID\":\"" +
                                pushServiceId + "\"},\"data\":\"" + feed + "\"}\n"));
    }
    bool bobBlocked() { return m_alice->pavServices()->contactManager()->contact(m_bobUri).blockRecentUpdates(); }
    // B's media player plays the track: what a player writes to B's media controller.
    void play(const std::string& track) {
        b.useZeld();
        pav::testing::RawPeer player("/pps/services/multimedia/mediacontroller/control", O_RDWR);
        ASSERT_TRUE(player.ok());
        ASSERT_TRUE(player.write("msg::md_update\ndat::{\"artist\":\"Band\",\"track\":\"" + track +
                                 "\",\"duration\":200000}\n"));
        ASSERT_TRUE(player.write("msg::m_state\ndat::playing\n"));
    }
    // The rows of B's now-playing updates, each as the titles' track names.
    QStringList listening() const {
        QStringList out;
        for (const QString& title : shown())
            if (title.contains(" is listening to ")) out << title.section('"', 1, 1);
        return out;
    }

    test::TemporaryHome m_home;
    pav::testing::phone::PhoneWebServices m_web;
    const test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<pavui::AllServices> m_alice;
    QSharedPointer<PAVServices> m_bob;
    pavui::SpActivityContext m_context = pavui::SpActivityContext::create();
    std::unique_ptr<pavui::RecentUpdatesPage> m_tab;
    QString m_bobUri;
    QStringList m_opened;
};

TEST_F(RecentUpdatesPageProcessTest, BsUpdatesAndGroupJoinReachAsTabWhichOpensAndHidesThem) {
    int anglers = -1;
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    createGroup(script, a, "Hikers", "c1");
    script
        .step(
            "A's UI opens the Updates tab; B's UI reads its profile",
            [&] {
                a.useZeld();
                m_alice = pavui::AllServices::create();
                auto callbacks = QSharedPointer<pavui::ProfileViewCallbacks>::create();
                callbacks->openGroupLobby = [this](pavui::SpNavigationContext, const QString& uri) {
                    m_opened << "group " + uri;
                };
                callbacks->viewProfile = [this](const pavui::PageContext&, const pavui::ViewProfileParams& params) {
                    m_opened << "profile " + params.userUri();
                };
                callbacks->conversationPage = pavui::ConversationPane::opener(callbacks->viewProfile);
                m_tab = std::make_unique<pavui::RecentUpdatesPage>(m_alice, m_context, callbacks);
                m_tab->setPageOpeners(pavui::feedPageOpeners());
                m_tab->activate();
                ASSERT_NE(m_tab->listView(), nullptr);
                b.useZeld();
                m_bob = PAVServices::create();
                m_bob->globalsManager()->profile();
            },
            afterUiEvents([&] {
                return !m_alice->pavServices()->recentUpdateManager()->isLoading() &&
                       !m_bob->globalsManager()->profile().uri().isEmpty();
            }))
        .step(
            "B writes a personal message", [&] { setMessage("Out fishing"); },
            afterUiEvents([&] { return rowOf(saidFishing) >= 0; }));
    inviteByPin(script, a, b, group.toStdString(), "Alice", "i1");
    script.waitFor("A's tab shows B's joining", afterUiEvents([&] { return rowOf(joined) >= 0; }))
        .step(
            "B writes another message", [&] { setMessage("Back home"); },
            afterUiEvents([&] { return rowOf(saidHome) >= 0; }))
        .step(
            "A follows a channel",
            [&] {
                QString cookie;
                m_alice->pavServices()->channelManager()->subscribe(followed, ChannelManager::Uri, cookie);
            },
            afterUiEvents([&] {
                return m_alice->pavServices()->channelManager()->channel(followed).fields().displayName == "Trails";
            }))
        .step(
            "the channel service pushes a post", [&] { pushPost(); }, afterUiEvents([&] { return rowOf(posted) >= 0; }))
        .step(
            "newest first; the contacts and the groups filters show their subsets",
            [&] {
                EXPECT_LT(rowOf(posted), rowOf(saidHome));
                EXPECT_LT(rowOf(saidHome), rowOf(joined));
                EXPECT_LT(rowOf(joined), rowOf(saidFishing));
                m_bobUri = m_tab->model()->elementAt({rowOf(saidHome)}).recentUpdate.userUri();
                EXPECT_FALSE(m_bobUri.isEmpty());
                filter(1);
            },
            afterUiEvents([&] { return rowOf(joined) < 0 && rowOf(saidHome) >= 0; }))
        .step(
            "only contact updates; then only the group's",
            [&] {
                EXPECT_GE(rowOf(saidFishing), 0);
                const QStringList shownKinds = kinds();
                EXPECT_EQ(shownKinds.count("pav::RecentUpdate"), shownKinds.size())
                    << shownKinds.join(' ').toStdString();
                filter(2);
            },
            afterUiEvents([&] { return shown().size() == 1 && rowOf(joined) == 0; }))
        .step(
            "only the channel's post; then everything again",
            [&] {
                filter(3);
                EXPECT_EQ(shown(), QStringList({posted}));
                EXPECT_FALSE(m_tab->page()->property("showEmptyContainer").toBool());
                filter(0);
            },
            afterUiEvents([&] { return rowOf(saidHome) >= 0 && rowOf(joined) >= 0 && rowOf(posted) >= 0; }))
        .step(
            // Drawn negative, below the fixed entries' ids: the tab filters by its members all the same.
            "A adds a category under a negative id",
            [&] {
                QList<quint64> draws{0xfffffffdU, 0xfffffff0U};
                RandomUtil::setSource([draws]() mutable { return draws.isEmpty() ? 7u : draws.takeFirst(); });
                anglers = m_alice->pavServices()->contactManager()->addCategory("Anglers");
                RandomUtil::setSource({});
                EXPECT_EQ(anglers, -16);
            },
            afterUiEvents([&] { return optionOf("Anglers") > 0; }))
        .step(
            "nobody in it: the empty state; B is moved into it",
            [&] {
                filter(optionOf("Anglers"));
                EXPECT_EQ(shown(), QStringList());
                EXPECT_TRUE(m_tab->page()->property("showEmptyContainer").toBool());
                m_alice->pavServices()->contactManager()->moveContactsToCategory(anglers, {m_bobUri});
            },
            afterUiEvents(
                [&] { return m_alice->pavServices()->contactManager()->categoryMembership(anglers, m_bobUri) == 0; }))
        .step(
            // The feed filters by the members when the entry is chosen.
            "the category chosen again",
            [&] {
                filter(0);
                filter(optionOf("Anglers"));
            },
            afterUiEvents([&] { return rowOf(saidHome) >= 0; }))
        .step(
            "the category shows only B's own updates; then everything again",
            [&] {
                EXPECT_GE(rowOf(saidFishing), 0);
                EXPECT_LT(rowOf(joined), 0);
                EXPECT_LT(rowOf(posted), 0);
                const QStringList shownKinds = kinds();
                EXPECT_EQ(shownKinds.count("pav::RecentUpdate"), shownKinds.size())
                    << shownKinds.join(' ').toStdString();
                filter(0);
            },
            afterUiEvents([&] { return rowOf(saidHome) >= 0 && rowOf(joined) >= 0 && rowOf(posted) >= 0; }))
        .step(
            "a tap on the post opens the post's page", [&] { m_tab->listView()->trigger({rowOf(posted)}); },
            afterUiEvents([&] { return topActivity() == "pavui::ChannelViewPostPage"; }))
        .step("a tap on B's update opens the chat; the menus open B's profile and the group",
              [&] {
                  m_tab->listView()->trigger({rowOf(saidHome)});
                  EXPECT_EQ(topActivity(), "pavui::ConversationPane");
                  choose(rowOf(saidHome), "viewProfileAction");
                  choose(rowOf(joined), "openGroupAction");
                  EXPECT_EQ(m_opened, QStringList({"profile " + m_bobUri, "group " + group}));
              })
        .step(
            "A hides B's updates", [&] { choose(rowOf(saidHome), "hideUpdatesAction"); },
            afterUiEvents([&] { return bobBlocked() && rowOf(saidHome) < 0 && rowOf(saidFishing) < 0; }))
        .step(
            "Undo brings them back",
            [&] {
                EXPECT_GE(rowOf(joined), 0) << "the group's update stays";
                ASSERT_NE(m_context->currentToast(), nullptr);
                EXPECT_EQ(m_context->currentToast()->body(), "Updates hidden for Bob");
                wm::system::SystemToast::finish(m_context->currentToast(), wm::system::SystemUiResult::ButtonSelection);
            },
            afterUiEvents([&] { return !bobBlocked() && rowOf(saidHome) >= 0 && rowOf(saidFishing) >= 0; }))
        .step(
            "hidden again, the toast passes", [&] { choose(rowOf(saidHome), "hideUpdatesAction"); },
            afterUiEvents([&] { return bobBlocked() && rowOf(saidHome) < 0; }))
        .step(
            "B writes again while hidden",
            [&] {
                wm::system::SystemToast::finish(m_context->currentToast(), wm::system::SystemUiResult::None);
                setMessage("Still here");
            },
            afterUiEvents([&] {
                return m_alice->pavServices()->contactManager()->contact(m_bobUri).personalMessage() == "Still here";
            }))
        .step("B's updates stay hidden", [&] {
            EXPECT_TRUE(bobBlocked());
            EXPECT_LT(rowOf(saidHome), 0);
            EXPECT_GE(rowOf(joined), 0);
        });
    const std::string stuck = script.run(m_loop, 180000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA's tab shows " << shown().join(" | ").toStdString() << "\n"
                      << logTails(m_phones);
    m_tab.reset();
    m_alice.reset();
    m_bob.reset();
    stopPhones(m_phones);
}

TEST_F(RecentUpdatesPageProcessTest, BsNowPlayingUpdatesShareARowWithinFiveMinutes) {
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    const auto openTab = [this] {
        a.useZeld();
        m_alice = pavui::AllServices::create();
        m_tab = std::make_unique<pavui::RecentUpdatesPage>(m_alice, m_context,
                                                           QSharedPointer<pavui::ProfileViewCallbacks>::create());
        m_tab->activate();
    };
    script
        .step(
            "A's UI opens the Updates tab; B's UI reads its profile",
            [&] {
                openTab();
                b.useZeld();
                m_bob = PAVServices::create();
                m_bob->globalsManager()->profile();
                m_bob->globalsManager()->nowPlayingMessageEnabled();
            },
            afterUiEvents([&] {
                return !m_alice->pavServices()->recentUpdateManager()->isLoading() &&
                       !m_bob->globalsManager()->profile().uri().isEmpty() &&
                       !m_bob->globalsManager()->hasPendingGlobals();
            }))
        .step(
            "B shares what B listens to", [&] { m_bob->globalsManager()->setNowPlayingMessageEnabled(true); },
            afterUiEvents([&] {
                return b.ui(testing::phone::Service::Core).saw(R"({"name":"nowPlayingMessageEnabled","value":true})");
            }))
        // B's core tells its contacts at most every thirty seconds.
        .step(
            "B plays a first track", [&] { play("First"); },
            afterUiEvents([&] { return listening().contains("First - Band"); }))
        .step(
            "then a second", [&] { play("Second"); },
            afterUiEvents([&] { return listening().contains("Second - Band"); }))
        .step(
            "then a third", [&] { play("Third"); }, afterUiEvents([&] { return listening().contains("Third - Band"); }))
        .step(
            "A's services stop; A's store dates the three updates 0, 299 and 599 seconds apart",
            [&] {
                EXPECT_EQ(listening(), QStringList({"Third - Band"})) << "moments apart: one row";
                m_tab.reset();
                m_alice.reset();
                ASSERT_EQ(a.stop(testing::phone::Service::Groups), 0);
                ASSERT_EQ(a.stop(testing::phone::Service::Core), 0);
                ASSERT_EQ(testing::phone::Phone::query(
                              a.coreDatabase(),
                              "update RecentUpdates set Timestamp = (select min(Timestamp) from RecentUpdates where "
                              "NewData like '% - Band') + case NewData when 'First - Band' then 0 when "
                              "'Second - Band' then 299 else 599 end where NewData like '% - Band'"),
                          "");
                a.start(testing::phone::Service::Core);
                a.start(testing::phone::Service::Groups);
            },
            [&] { return a.started(testing::phone::Service::Core) && a.started(testing::phone::Service::Groups); })
        .step(
            "A's tab again", [&] { openTab(); }, afterUiEvents([&] {
                return !m_alice->pavServices()->recentUpdateManager()->isLoading() && listening().size() == 2;
            }))
        .step("299 seconds apart share a row, 300 seconds apart do not", [&] {
            EXPECT_EQ(listening(), QStringList({"Third - Band", "Second - Band"}));
        });
    const std::string stuck = script.run(m_loop, 180000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\nA's tab shows " << shown().join(" | ").toStdString() << "\n"
                      << logTails(m_phones);
    m_tab.reset();
    m_alice.reset();
    m_bob.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
