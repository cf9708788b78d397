// The big phones' users (testing/phone/BigPhones.h) take their long lists through pav's controls
// alone, and see on their screens what the lists end in (and the tab menu's sidebar counts them;
// scripts/text reaches the last of 500 contacts): the chat of 5,000 texts opens at its
// newest, reaches its first, and a text sent from its top comes in at its bottom, in view on both
// phones; the 150th chat of the Chats tab opens; the channel's timeline is swiped down to its
// oldest post, its older pages fetched as its end is reached; the group's Members page, opened as pav
// starts, offers a contact no invitation while the contacts load.
#include "DrawnScreen.h"
#include "PavUser.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace pav {
namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;

QString const st_chatList = QStringLiteral("messageList");
// The Chats tab's list and a channel's timeline.
QString const st_list = QStringLiteral("listView");

class BigPhonesPagesProcessTest : public ::testing::Test {
protected:
    BigPhonesPagesProcessTest() : m_phones(BigPhones::once()), m_a(m_phones.a()), m_b(m_phones.b()) {}

    HistoryPlan const& plan() const { return m_phones.plan(); }
    // Where a picture of a screen goes: beside the test's kept logs when it has them.
    QString shot(test::PavUser& user, char const* name) {
        QString const logs = qEnvironmentVariable("PAV_TEST_LOGS");
        QString const folder = logs.isEmpty() ? QString::fromStdString(user.phone().home()) : logs;
        QDir().mkpath(folder);
        return folder + "/big-" + name + ".png";
    }
    // Where the text, drawn whole inside the list of that name, is on the user's screen (null when
    // it is not); the screen must be drawn without a fault of the layout check.
    QRect drawnIn(test::PavUser& user, QString const& text, QString const& list, char const* picture) {
        test::DrawnScreen const screen(user, shot(user, picture));
        if (!screen.drawn()) return QRect();
        QRect const where = screen.textInside(text, list);
        if (!where.isNull()) {
            EXPECT_EQ(screen.faults(), QStringList()) << picture;
        }
        return where;
    }
    std::string run(pav::testing::Script& script, std::vector<test::PavUser*> const& users) {
        std::string const stuck = m_phones.run(script, 600000);
        if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << test::reportOf(users);
        for (test::PavUser* user : users) user->stop();
        return stuck;
    }

    BigPhones& m_phones;
    test::PavUser m_a;
    test::PavUser m_b;
};

TEST_F(BigPhonesPagesProcessTest, TheLongChatOpensAtItsNewestReachesItsFirstAndTakesATextAtItsEnd) {
    ASSERT_EQ("", BigPhones::onceFailure());
    QString const newest = QString::fromStdString(plan().newestText());
    QString const first = QString::fromStdString(plan().firstText());
    std::string const sent = "Sent from the top of our long chat";
    pav::testing::Script script;
    test::openPav(script, m_a);
    test::openChat(script, m_a, BigPhones::bName);
    script
        .step("her screen shows the chat's newest text, not its first", {},
              [&] {
                  if (drawnIn(m_a, newest, st_chatList, "chat-opened").isNull()) return false;
                  EXPECT_TRUE(drawnIn(m_a, first, st_chatList, "chat-opened").isNull());
                  return true;
              })
        .step(
            "scrolled to its top, the chat shows its first text", [&] { m_a.drive("scroll top"); },
            [&] { return !drawnIn(m_a, first, st_chatList, "chat-first").isNull(); })
        .step("she sends a text from there",
              [&] {
                  m_a.drive("type Write a message", {{"text", sent}});
                  m_a.drive("trigger Send");
              })
        .step("the chat goes to its end: the text is drawn at the bottom, below the newest before it", {}, [&] {
            QRect const at = drawnIn(m_a, QString::fromStdString(sent), st_chatList, "chat-sent");
            if (at.isNull()) return false;
            QRect const before = drawnIn(m_a, newest, st_chatList, "chat-sent");
            return !before.isNull() && before.bottom() < at.top();
        });
    test::openPav(script, m_b);
    test::openChat(script, m_b, BigPhones::aName);
    script.step("b's screen draws it at the bottom of the chat, below the newest before it", {}, [&] {
        QRect const at = drawnIn(m_b, QString::fromStdString(sent), st_chatList, "b-chat");
        QRect const before = drawnIn(m_b, newest, st_chatList, "b-chat");
        return !at.isNull() && !before.isNull() && before.bottom() < at.top();
    });
    EXPECT_EQ("", run(script, {&m_a, &m_b}));
}

TEST_F(BigPhonesPagesProcessTest, TheChatsTabsLastRowIsReachedAndOpens) {
    ASSERT_EQ("", BigPhones::onceFailure());
    HistoryPlan::OtherChat const& oldest = plan().otherChats().front();
    std::string const name = plan().oldestChatName();
    QString const lastText = QString::fromStdString(oldest.texts.back().text);
    pav::testing::Script script;
    test::openPav(script, m_a);
    script
        .step(
            "her Chats tab, scrolled to its end, shows its 150th chat, the oldest",
            [&] {
                m_a.drive("tab chats");
                m_a.drive("scroll end");
            },
            [&] {
                if (!drawnIn(m_a, QString::fromStdString(name), st_list, "chats-end").isNull()) return true;
                m_a.act("scroll end");
                return false;
            })
        .step(
            "a tap opens it, its last text in view", [&] { m_a.drive("tap " + name); },
            [&] {
                return m_a.look() && m_a.shows(QString::fromStdString(name)) &&
                       !drawnIn(m_a, lastText, st_chatList, "chats-oldest").isNull();
            });
    EXPECT_EQ("", run(script, {&m_a}));
}

TEST_F(BigPhonesPagesProcessTest, TheChannelsTimelineIsSwipedDownToItsOldestPost) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::string const channel = HistoryPlan::channelName();
    QString const oldest = QString::fromStdString(plan().oldestPostTitle());
    int swipes = 0;
    pav::testing::Script script;
    test::openPav(script, m_a);
    script
        .step(
            "she opens the channel from her Channels tab", [&] { m_a.drive("tab channel"); },
            [&] {
                if (!m_a.look()) return false;
                if (m_a.rowShows(QString::fromStdString(channel))) m_a.act("tap " + channel);
                return m_a.look() && m_a.frontIs("channelTimelinePage");
            })
        .step("swiped down screen by screen, the timeline reaches its oldest post", {}, [&] {
            if (!drawnIn(m_a, oldest, st_list, "channel-oldest").isNull()) return true;
            // At its end the list waits for its next older page.
            if (m_a.act("scroll down") == "ok") ++swipes;
            return false;
        });
    EXPECT_EQ("", run(script, {&m_a}));
    // Each swipe goes a screen: the 300 posts take more than a few.
    EXPECT_GT(swipes, 20);
}

// The big group's Members page, opened first thing once pav starts, while its 501 contacts load:
// Bea's row, a contact's, never offers an invitation to PAV, and once they came it offers her chat.
TEST_F(BigPhonesPagesProcessTest, TheMembersPageOffersAContactNoInvitationWhileTheContactsLoad) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::string const group = HistoryPlan::groupName();
    QString const bea = QString::fromLatin1(BigPhones::bName);
    // Bea's row each time the user looked at it.
    QList<QStringList> seen;
    auto const beasRow = [&] {
        for (QStringList const& row : m_a.rows())
            if (row.value(0) == bea) {
                seen << row;
                return true;
            }
        return false;
    };
    pav::testing::Script script;
    // Once set up on the phone, pav opens on its tabs without waiting for the contacts.
    test::openPav(script, m_a);
    script.step("she leaves pav", [this] { m_a.stop(); });
    script.step(
        "her pav starts again, and she opens her group from the Groups tab at once",
        [this] {
            m_a.app().start();
            ASSERT_TRUE(m_a.app().awaitStart()) << m_a.app().output();
        },
        [&] {
            if (!m_a.look()) return false;
            if (m_a.dialogOpen() && m_a.shows("Continue")) m_a.act("tap Continue");
            if (m_a.activeTab() != "groups") m_a.act("tab groups");
            if (m_a.rowShows(QString::fromStdString(group))) m_a.act("tap " + group);
            return m_a.look() && m_a.frontIs("groupLobbyPane");
        });
    script.step(
        "its profile's Members page lists Bea", [this] { m_a.drive("trigger Group Profile"); },
        [&] { return m_a.look() && m_a.shows("Members (2)") && beasRow(); });
    script.step(
        "(she looks until the contacts came: Bea's row offers her chat)", [] {},
        [&] {
            if (!m_a.look() || !beasRow()) return false;
            return m_a.controlIndex(bea + ": Open PAV Chat") >= 0;
        });
    script.step("never did her row offer an invitation to PAV", [&] {
        EXPECT_GE(seen.size(), 2);
        for (QStringList const& row : seen) EXPECT_FALSE(row.contains("Invite")) << row.join('|').toStdString();
        test::DrawnScreen const screen(m_a, shot(m_a, "members"));
        EXPECT_TRUE(screen.drawn());
        EXPECT_FALSE(screen.allTexts().contains("Invite")) << screen.allTexts().join('|').toStdString();
        EXPECT_EQ(screen.faults(), QStringList());
    });
    EXPECT_EQ("", run(script, {&m_a}));
}

// The rows a finger reaches in the front's lists, headers aside (what the list holds, when it
// shows them all).
int listedRows(test::PavUser& user) {
    if (user.act("controls") != "ok") return -1;
    int rows = 0;
    for (QJsonValue const& control : user.scene()["controls"].toArray())
        rows += control["kind"].toString() == "row" && !control["rowKind"].toString().contains("Header");
    return rows;
}

// The rows the front's first list holds, beyond those it made too.
int heldRows(test::PavUser& user) {
    QJsonArray const lists = user.scene()["lists"].toArray();
    return lists.isEmpty() ? -1 : lists[0].toObject()["count"].toInt();
}

// The number a tab's description starts with ("1 Group", "200 New Updates"), -1 for none.
int countOf(test::PavUser& user, QString const& tab) {
    for (QJsonValue const& shown : user.scene()["tabs"].toArray())
        if (shown["objectName"].toString() == tab) {
            bool ok = false;
            int const n = shown["description"].toString().section(' ', 0, 0).toInt(&ok);
            return ok ? n : -1;
        }
    return -1;
}

// Whether the drop-down's option of that label is the one chosen.
bool chosen(test::PavUser& user, QString const& option) {
    if (user.act("controls") != "ok") return false;
    for (QJsonValue const& control : user.scene()["controls"].toArray())
        if (control["label"].toString() == option) return control["selected"].toBool();
    return false;
}

// The tab bar holds the four tabs that fit and the tab menu the rest: pressed by a finger, the
// menu opens the sidebar, which tells the main screen, and the counts the main screen then gives
// the tabs are drawn there, each what its tab's list holds: the groups and channels it lists, the
// invitations that wait (none here), and the updates of contacts and of groups that are new (each
// shown under its filter of the Updates tab, which sees them: no test of the program before it
// opens that tab), on both phones.
TEST_F(BigPhonesPagesProcessTest, TheTabMenusSidebarCountsWhatEachTabsListHolds) {
    ASSERT_EQ("", BigPhones::onceFailure());
    pav::testing::Script script;
    struct Counts {
        int groups = -1, channels = -1, invites = -1, updates = 0;
    };
    std::map<test::PavUser*, Counts> counted, listed;
    for (test::PavUser* user : {&m_a, &m_b}) {
        std::string const name = user->phone().name();
        test::openPav(script, *user);
        script
            .step(
                name + " opens the tab menu: its sidebar shows every tab with its count",
                [user] { EXPECT_EQ("ok", user->actOn("Tab menu")); },
                [user, &counted] {
                    if (!user->look()) return false;
                    Counts& c = counted[user];
                    c = {countOf(*user, "groups"), countOf(*user, "channel"), countOf(*user, "invitations"),
                         countOf(*user, "recentUpdates")};
                    return c.groups >= 0 && c.channels >= 0 && c.invites >= 0 && c.updates >= 0;
                })
            .step(name + "'s sidebar draws each count whole",
                  [this, user] {
                      test::DrawnScreen const screen(*user, shot(*user, ("tab-menu-" + user->phone().pin()).c_str()));
                      ASSERT_TRUE(screen.drawn());
                      for (QJsonValue const& tab : user->scene()["tabs"].toArray())
                          EXPECT_TRUE(screen.drewText(tab["description"].toString()))
                              << tab["description"].toString().toStdString() << " in "
                              << screen.allTexts().join('|').toStdString();
                      EXPECT_EQ(screen.faults(), QStringList());
                  })
            .step(
                name + " picks Groups there: it lists her groups", [user] { EXPECT_EQ("ok", user->actOn("Groups")); },
                [user, &listed] {
                    if (!user->look() || user->activeTab() != "groups") return false;
                    listed[user].groups = listedRows(*user);
                    return listed[user].groups > 0;
                })
            .step(
                name + " goes to Channels: it lists her channels", [user] { user->drive("tab channel"); },
                [user, &listed] {
                    if (!user->look() || user->activeTab() != "channel") return false;
                    listed[user].channels = listedRows(*user);
                    return listed[user].channels > 0;
                })
            .step(
                name + " goes to Invites: none waits", [user] { user->drive("tab invitations"); },
                [user, &listed] {
                    if (!user->look() || user->activeTab() != "invitations") return false;
                    listed[user].invites = listedRows(*user);
                    return listed[user].invites >= 0;
                })
            .step(
                name + " goes to Updates", [user] { user->drive("tab recentUpdates"); },
                [user] { return user->look() && user->activeTab() == "recentUpdates"; });
        for (char const* filter : {"Show: PAV Contacts", "Show: PAV Groups"})
            script.step(
                name + " lists her updates by \"" + filter + "\"",
                [user, filter] { EXPECT_EQ("ok", user->actOn(filter)) << filter; },
                [user, filter, &listed] {
                    if (!chosen(*user, filter) || heldRows(*user) <= 0) return false;
                    listed[user].updates += heldRows(*user);
                    return true;
                });
        script.step(
            name + "'s counts are what the lists hold; the updates seen, theirs is 0",
            [user, &counted, &listed] {
                EXPECT_EQ(counted[user].groups, listed[user].groups);
                EXPECT_EQ(counted[user].channels, listed[user].channels);
                EXPECT_EQ(counted[user].invites, listed[user].invites);
                EXPECT_EQ(counted[user].updates, listed[user].updates);
                EXPECT_EQ("ok", user->actOn("Show: All"));
            },
            [user] { return user->look() && countOf(*user, "recentUpdates") == 0; });
    }
    EXPECT_EQ("", run(script, {&m_a, &m_b}));
}

// scripts/text reaches any contact of the big phone, however far down her Contacts tab: the one
// whose name comes last, 500 rows below its first, gets the text, which ends Delivered.
TEST_F(BigPhonesPagesProcessTest, ScriptsTextReachesTheContactAtTheEndOfTheContactsTab) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::vector<HistoryPlan::Other> others = plan().others();
    ASSERT_GT(others.size(), 400u);
    std::sort(others.begin(), others.end(), [](HistoryPlan::Other const& x, HistoryPlan::Other const& y) {
        return QString::fromStdString(x.name).compare(QString::fromStdString(y.name), Qt::CaseInsensitive) < 0;
    });
    std::string const last = others.back().name;
    // The run's layout of a phone, which scripts/text reads: SANDBOX/NAME/run is its zeld's.
    pav::testing::TempDir sandbox;
    QDir().mkpath(QString::fromStdString(sandbox.str() + "/al"));
    ASSERT_EQ(0, ::symlink(m_a.phone().zeld().folder().c_str(), (sandbox.str() + "/al/run").c_str()));
    std::string const output = m_a.phone().home() + "/scripts-text.out";
    pid_t text = -1;
    int status = -1;
    pav::testing::Script script;
    test::openPav(script, m_a);
    script.step(
        "scripts/text al \"" + last + "\" sends her a text from the top of the Contacts tab",
        [&] {
            std::vector<std::string> environment{"PATH=" + std::string(std::getenv("PATH")),
                                                 "HOME=" + m_a.phone().home(),
                                                 "PAV_RUN_SANDBOX=" + sandbox.str(),
                                                 "PAV_RUN_BUILD_DIR=" + pav::testing::buildDir(),
                                                 "PAV_TEXT_TIMEOUT=600",
                                                 "LANG=C.UTF-8"};
            for (char const* kept : {"ASAN_OPTIONS", "UBSAN_OPTIONS"})
                if (char const* value = std::getenv(kept)) environment.push_back(std::string(kept) + "=" + value);
            text = pav::testing::spawn(pav::testing::sourceDir() + "/scripts/text",
                                       {"al", last, "Found you at the end of my contacts"}, environment, output);
            ASSERT_GT(text, 0);
        },
        [&] {
            int raw = 0;
            if (::waitpid(text, &raw, WNOHANG) != text) return false;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 1000 + WTERMSIG(raw);
            return true;
        });
    EXPECT_EQ("", run(script, {&m_a}));
    std::string const said = pav::testing::readWhole(output);
    EXPECT_EQ(0, status) << said;
    EXPECT_NE(std::string::npos, said.find("text: Delivered to " + last)) << said;
}

}  // namespace
}  // namespace pav
