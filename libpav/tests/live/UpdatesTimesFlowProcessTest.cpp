// The times an Updates list shows stay true while it is open, as Alice sees them on two whole phones,
// her pav driven only through its controls. While her Chats tab is in front, Bob, a member of her
// group, writes in its discussion and adds an item to its list within one second, as a quick user
// does: the row of the discussion shows his text with its time of day (a text true till midnight)
// of the same second as the item's update. On her Updates tab the update reads "1 minute ago"; once
// that minute is over, the open list shows the minutes it is then, drawn so.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const std::int64_t st_minuteMs = 60000;
// A row looked at this long after its text is due has had its time to redraw.
const std::int64_t st_redrawMs = 5000;
const int st_tries = 5;

class UpdatesTimesFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    UpdatesTimesFlowProcessTest() : PavFlowPhonesTest("7e41", 1223) {}

    // What the list says of an update that old, as its rows say it within the last hour.
    static QString minutesAgo(std::int64_t elapsedMs) {
        const std::int64_t minutes = std::max<std::int64_t>(1, elapsedMs / st_minuteMs);
        return minutes == 1 ? QStringLiteral("1 minute ago") : QStringLiteral("%1 minutes ago").arg(minutes);
    }
    // The time Alice's Updates tab shows beside the row of the item; empty while it shows none.
    static QString rowTime(test::PavUser& alice, const QString& item) {
        if (!alice.look() || alice.activeTab() != "recentUpdates") return QString();
        for (const QStringList& row : alice.rows())
            if (row.join(' ').contains(item))
                for (const QString& text : row)
                    if (text.endsWith(QStringLiteral(" ago"))) return text;
        return QString();
    }
    // The field of the first record of that type Alice's groups service told her pav of whose other
    // field holds the value; 0 while none.
    std::int64_t told(const char* type, const char* field, const char* key, const QString& value) {
        for (const std::string& reply : phone(0).ui(Service::Groups).replies()) {
            const QJsonObject added =
                QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object()["listAdd"].toObject();
            if (added["type"].toString() != QLatin1String(type)) continue;
            for (const QJsonValue& element : added["elements"].toArray())
                if (element.toObject()[key].toString() == value)
                    return element.toObject()[field].toString().toLongLong();
        }
        return 0;
    }
    // Bob writes the text and adds the item to the list at once.
    void textAndItem(const std::string& listUri) {
        UiClient& groups = phone(1).ui(Service::Groups);
        const QString item = QStringLiteral("Bread %1").arg(m_tries);
        ASSERT_TRUE(groups.request(request("groupMessageSend", {{"conversationMessagesUri", generalDiscussionUri},
                                                                {"message", ("Got " + item).toStdString()},
                                                                {"cookie", "m1"}})));
        ASSERT_TRUE(groups.request(
            request("groupListItemCreateNew", {{"groupListUri", listUri}, {"itemName", item.toStdString()}})));
    }
    std::int64_t elapsedMs() const { return QDateTime::currentMSecsSinceEpoch() - m_updated; }

    int m_tries = 1;
    QString m_item;
    std::int64_t m_updated = 0;
    QString m_firstShown;
};

TEST_F(UpdatesTimesFlowProcessTest, AnOpenUpdatesListShowsTheMinutesItIsNow) {
    test::PavUser& alice = user(0);
    std::string listUri;
    pav::testing::Script script;
    setUpTeam(script, st_group);
    startSharedList(script, phone(1), "Food", listUri, {&phone(0), &phone(1)});
    test::openPav(script, alice);
    script.step(
        "on her Chats tab, Bob writes of an item and adds it in the same second",
        [this, &alice, &listUri] {
            alice.drive("tab chats");
            textAndItem(listUri);
        },
        [this, &listUri] {
            const QString item = QStringLiteral("Bread %1").arg(m_tries);
            const std::int64_t update = told("groupUpdates", "timestamp", "itemName", item);
            const std::int64_t text = told("groupMessage", "timestamp", "message", "Got " + item);
            if (update == 0 || text == 0) return false;
            if (update / 1000 == text) {
                m_item = item;
                m_updated = update;
                return true;
            }
            // A second began between them: again, with the next item.
            if (++m_tries > st_tries) {
                ADD_FAILURE() << "no text and item of one second in " << st_tries << " tries";
                return true;
            }
            textAndItem(listUri);
            return false;
        });
    script
        .step(
            "her Chats tab shows Bob's text in the discussion's row", [&alice] { alice.drive("tab chats"); },
            [this, &alice] { return alice.look() && alice.rowShows("Got " + m_item); })
        .step(
            "her Updates tab lists the item with the minutes since it came",
            [&alice] { alice.drive("tab recentUpdates"); },
            [this, &alice] {
                m_firstShown = rowTime(alice, m_item);
                return !m_firstShown.isEmpty() && m_firstShown == minutesAgo(elapsedMs());
            })
        .step(
            "once that minute is over, the open list shows the minutes it is then, drawn so", [] {},
            [this, &alice] {
                const std::int64_t elapsed = elapsedMs();
                // Still within the minute the row was first drawn in, or just past it.
                if (minutesAgo(elapsed - st_redrawMs) == m_firstShown) return false;
                const QString now = minutesAgo(elapsed);
                const QString shown = rowTime(alice, m_item);
                if (shown != now && minutesAgo(elapsedMs()) == now) {
                    ADD_FAILURE() << "the row shows \"" << shown.toStdString() << "\" " << elapsed / 1000
                                  << " s after the update, first drawn \"" << m_firstShown.toStdString() << "\"";
                    return true;
                }
                if (shown != now) return false;
                const test::DrawnScreen screen(alice, shot("updates-minutes-later"));
                EXPECT_TRUE(screen.drewText(now)) << screen.allTexts().join(" | ").toStdString();
                EXPECT_EQ(screen.faults(), QStringList());
                return true;
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
