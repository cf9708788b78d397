// What a channel's pages say, checked against what the service keeps, on two whole phones whose
// cores' channels clients talk to one web services' stand-in in its channels mode. Alice creates her
// channel and posts twice through her pages (Done and Post stay disabled while what they need is
// empty); her summary's timeline and statistics tiles and her statistics page count the two posts
// the service keeps. Her first post dates from last year: Bob, who follows the channel afterwards,
// sees it drawn with its year. Her New Update sheet marks its two fields with a line under each; her
// summary's bar shows its actions with their icons. The pictures go to $PAV_TEST_SHOTS when it
// names a folder.
#include "DrawnScreen.h"
#include "EarlierYearDates.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Story.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;
using pav::testing::WebServices;

const QString st_name = "Harbour Notes";

// The check itself, on planted texts: a post of last year drawn "Nov 14" is a fault; with its year,
// or when a post of this year has the same date, it is not.
TEST(EarlierYearDatesTest, ADateOfAnEarlierYearNeedsItsYear) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const qint64 now = QDateTime(QDate(2026, 3, 5), QTime(12, 0)).toMSecsSinceEpoch();
    const qint64 lastYear = QDateTime(QDate(2025, 11, 14), QTime(9, 0)).toMSecsSinceEpoch();
    const qint64 thisYear = QDateTime(QDate(2026, 11, 14), QTime(9, 0)).toMSecsSinceEpoch();
    const qint64 january = QDateTime(QDate(2026, 1, 2), QTime(9, 0)).toMSecsSinceEpoch();
    const struct {
        QStringList drawn;
        QList<qint64> stored;
        int faults;
    } cases[] = {
        {{"First tomatoes", "Nov 14"}, {lastYear}, 1},
        {{"Posted Nov 14 at the harbour"}, {lastYear}, 1},
        {{"Nov 14, 2025"}, {lastYear}, 0},
        {{"Nov 14"}, {january}, 0},
        {{"Nov 14"}, {lastYear, thisYear}, 0},
        {{"Nov 145"}, {lastYear}, 0},
        {{"Jan 2"}, {january, lastYear}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::datesWithoutTheirYear(c.drawn, c.stored, now, english).size(), c.faults)
            << c.drawn.join(" | ").toStdString();
}

class ChannelTruthFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    ChannelTruthFlowProcessTest() : PavFlowPhonesTest("2c07", 812) {
        m_web.channels();
        channelsAt(m_web);
    }

    QString shot(int i, const char* name) {
        const char* folder = std::getenv("PAV_TEST_SHOTS");
        if (folder && *folder && QDir().mkpath(folder)) return QString(folder) + "/truth-" + name + ".png";
        return QString::fromStdString(phone(i).home()) + "/" + name + ".png";
    }
    WebServices::Channel kept() { return m_web.channelNamed(st_name.toStdString()); }
    QList<qint64> postTimes() {
        QList<qint64> times;
        for (const auto& post : kept().posts) times << post.timePosted;
        return times;
    }
    static bool lists(test::PavUser& user) { return test::channelsTabLists(user, st_name); }
    // The answer to triggering that action says it is disabled.
    static bool disabled(test::PavUser& user, const std::string& action) {
        return user.act("trigger " + action).find("is disabled") != std::string::npos;
    }
    void post(test::PavUser& alice, const std::string& text) {
        alice.drive("trigger Add Post");
        // The fields show no background: each has its line under it, or it reads as a label.
        const test::DrawnScreen sheet(alice, shot(0, "new-update"));
        for (const char* field : {"postTitle", "postContent"}) {
            const QRect drawn = sheet.control(field);
            const QRect line = sheet.control(QLatin1String(field) + QLatin1String("Line"));
            EXPECT_FALSE(drawn.isNull()) << sheet.describe(field);
            EXPECT_TRUE(!line.isNull() && line.top() >= drawn.bottom() - 2 && line.top() <= drawn.bottom() + 12 &&
                        line.width() >= drawn.width() * 9 / 10)
                << field << " at " << drawn.top() << "-" << drawn.bottom() << ", its line " << line.top() << " "
                << line.width() << " wide";
        }
        EXPECT_EQ(sheet.faults(), QStringList());
        EXPECT_TRUE(disabled(alice, "Post")) << "Post with nothing to post\n" << alice.sceneText();
        alice.drive("type Write an update", {{"text", "   "}});
        EXPECT_TRUE(disabled(alice, "Post")) << "Post with blanks alone\n" << alice.sceneText();
        alice.drive("type Write an update", {{"text", text}});
        alice.drive("trigger Post");
    }

    pav::testing::phone::PhoneWebServices m_web;
    std::string m_pin;
    qint64 m_lastYear = 0;
};

TEST_F(ChannelTruthFlowProcessTest, CountsAndDatesAgreeWithTheStore) {
    test::PavUser& alice = user(0);
    test::PavUser& bob = user(1);
    pav::testing::Script script;
    setUpWithPavs(script);
    script
        .step(
            "Alice opens Create Channel: Done waits for the channel's name",
            [&alice] { test::openCreateChannel(alice); }, [&alice] { return alice.look() && alice.shows("Done"); })
        .step(
            "she names it; her owner profile first",
            [&alice] {
                EXPECT_TRUE(disabled(alice, "Done")) << alice.sceneText();
                alice.drive("type Channel name *", {{"text", "  "}});
                EXPECT_TRUE(disabled(alice, "Done")) << "a name of blanks\n" << alice.sceneText();
                alice.drive("type Channel name *", {{"text", st_name.toStdString()}});
                alice.drive("trigger Done");
            },
            [&alice] { return alice.look() && alice.frontIs("channelOwnerProfileSheet"); })
        .step(
            "her name, Done: the service keeps her channel",
            [&alice] {
                alice.drive("type Full name *", {{"text", "Ann Harbour"}});
                alice.drive("trigger Done");
            },
            [this, &alice] {
                m_pin = kept().id;
                return !m_pin.empty() && lists(alice);
            })
        .step(
            "she opens her channel, then its timeline from the summary",
            // Made, the channel is listed anew under its PIN: the row goes and comes back, so a tap
            // may find none. A channel still being created opens nothing yet. She taps it again.
            [&alice] { alice.act("tap " + st_name.toStdString()); },
            [&alice] {
                if (!alice.look()) return false;
                if (alice.pages() == 1) alice.act("tap " + st_name.toStdString());
                return alice.frontIs("channelSummaryPage");
            })
        .step(
            "(the timeline)", [&alice] { alice.drive("tap Timeline"); },
            [&alice] { return alice.look() && alice.frontIs("channelTimelinePage"); })
        .step(
            "she posts once", [this, &alice] { post(alice, "First tomatoes"); },
            [this] { return kept().posts.size() == 1; })
        .step(
            "the service dates it last year; she posts again",
            [this, &alice] {
                m_lastYear = QDateTime(QDate(test::everyZonesLastYear(), 11, 14), QTime(10, 0)).toMSecsSinceEpoch();
                EXPECT_TRUE(m_web.postedAt(kept().posts.at(0).id, m_lastYear));
                post(alice, "Beans next");
            },
            [this] { return kept().posts.size() == 2; })
        .step(
            "back on the summary, both tiles count the two posts the service keeps", [&alice] { alice.back(); },
            [&alice] {
                return alice.look() && alice.frontIs("channelSummaryPage") && alice.shows("2 posts") &&
                       alice.shows("Posts: 2");
            })
        .step(
            "the statistics page shows its figures",
            [this, &alice] {
                const test::DrawnScreen screen(alice, shot(0, "summary"));
                EXPECT_EQ(screen.faults(), QStringList());
                for (const char* action : {"channelSettingsAction", "inviteAction"})
                    EXPECT_EQ(screen.pictures(action).size(), 1) << screen.describe(action);
                alice.drive("tap Statistics, last day");
            },
            [this, &alice] {
                if (!alice.look() || !alice.frontIs("channelStatsPage")) return false;
                const test::DrawnScreen screen(alice, shot(0, "statistics"));
                return screen.texts("postsFigure") == QStringList{"2"} && screen.texts("statsStateLabel").isEmpty();
            })
        .step(
            "Alice's Edit Channel page, from the summary's banner",
            [this, &alice] {
                const test::DrawnScreen screen(alice, shot(0, "statistics"));
                EXPECT_EQ(screen.faults(), QStringList());
                EXPECT_EQ(screen.texts("subscribersFigure"), QStringList{"0"});
                alice.back();
                alice.drive("tap " + st_name.toStdString());
            },
            [&alice] { return alice.look() && alice.frontIs("editChannelPage"); })
        .step(
            "Bob types the channel's PIN on his Discover Channels page",
            [this, &alice, &bob] {
                const test::DrawnScreen screen(alice, shot(0, "edit"));
                EXPECT_EQ(screen.faults(), QStringList());
                bob.drive("tab channel");
                bob.drive("trigger Discover Channels");
                bob.drive("type channelUriField", {{"text", m_pin}});
            },
            [&bob] { return bob.look() && bob.frontIs("discoverChannelsPage"); })
        .step(
            "he joins", [&bob] { bob.drive("tap joinChannel"); }, [&bob] { return lists(bob); })
        .step(
            "he opens the channel: last year's post is drawn with its year",
            [&bob] { bob.drive("tap " + st_name.toStdString()); },
            [&bob] { return bob.look() && bob.frontIs("channelTimelinePage") && bob.rowShows("First tomatoes"); })
        .step("(its date)", [this, &bob] {
            const test::DrawnScreen screen(bob, shot(1, "timeline"));
            ASSERT_TRUE(screen.drawn());
            EXPECT_EQ(screen.faults(), QStringList());
            const QList<qint64> times = postTimes();
            EXPECT_TRUE(times.contains(m_lastYear));
            EXPECT_EQ(test::datesWithoutTheirYear(screen.allTexts(), times), QStringList());
            const QString year = QString::number(QDateTime::fromMSecsSinceEpoch(m_lastYear).date().year());
            bool dated = false;
            for (const QString& text : screen.allTexts()) dated = dated || text.contains(year);
            EXPECT_TRUE(dated) << screen.allTexts().join(" | ").toStdString();
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
