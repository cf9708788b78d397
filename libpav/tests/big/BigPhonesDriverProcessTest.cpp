// The driver on the big phones (testing/phone/BigPhones.h) as a user's finger: ten texts at random
// depths of the chat of 5,000 are reached by "scroll to" from its newest upwards and by "tap" from
// its first downwards, each drawn on the screen once reached, as pav loads the texts the swipes
// bring in; nine items of the group's list of 300 are reached by "scroll to" and by "tap" from
// wherever the one before left the list; the chat copied whole (Copy Chat) puts more on the clipboard than one PPS
// object holds, and every answer still arrives whole, to the kit's client and to scripts/uidrive.
#include "DrawnScreen.h"
#include "PavUser.h"
#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/Process.h"
#include "testing/TestPaths.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace pav {
namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;

QString const st_chatList = QStringLiteral("messageList");
QString const st_itemsList = QStringLiteral("itemsList");
// A search of the whole chat takes a while in a sanitized build on a loaded machine: its budget is
// for a hang.
int const st_searchMs = 20 * 60 * 1000;

// A text the chat holds once, at a depth from its newest (0 the newest).
struct Depth {
    std::size_t depth;
    std::string text;
};

// Ten texts at random depths: each the first one-line text of at most 200 characters, held once
// in the chat, at or above its depth, shallowest first.
std::vector<Depth> randomDepths(HistoryPlan const& plan) {
    std::vector<HistoryPlan::Item> const& chat = plan.bigChat();
    std::map<std::string, int> held;
    for (HistoryPlan::Item const& item : chat) ++held[item.text];
    std::mt19937 random(20240607);
    std::uniform_int_distribution<std::size_t> depthOf(0, chat.size() - 1);
    std::vector<Depth> picked;
    while (picked.size() < 10) {
        for (std::size_t depth = depthOf(random); depth < chat.size(); ++depth) {
            HistoryPlan::Item const& item = chat[chat.size() - 1 - depth];
            if (item.kind != HistoryPlan::Item::Text || item.text.size() > 200 ||
                item.text.find('\n') != std::string::npos || held[item.text] != 1)
                continue;
            if (std::none_of(picked.begin(), picked.end(), [&](Depth const& d) { return d.depth == depth; }))
                picked.push_back({depth, item.text});
            break;
        }
    }
    std::sort(picked.begin(), picked.end(), [](Depth const& x, Depth const& y) { return x.depth < y.depth; });
    return picked;
}

// Nine items of the group's list at random places of it, each once.
std::vector<std::string> randomItems(HistoryPlan const& plan) {
    std::vector<std::string> items = plan.items();
    std::shuffle(items.begin(), items.end(), std::mt19937(20240611));
    items.resize(9);
    return items;
}

class BigPhonesDriverProcessTest : public ::testing::Test {
protected:
    BigPhonesDriverProcessTest() : m_phones(BigPhones::once()), m_a(m_phones.a()) {}

    QString shot(char const* name, std::size_t n) {
        QString const logs = qEnvironmentVariable("PAV_TEST_LOGS");
        QString const folder = logs.isEmpty() ? QString::fromStdString(m_a.phone().home()) : logs;
        QDir().mkpath(folder);
        return QStringLiteral("%1/big-%2-%3.png").arg(folder, name).arg(n);
    }
    // Whether the text is drawn whole inside the list on the screen, drawn without a fault.
    bool drawn(std::string const& text, char const* name, std::size_t n, QString const& list = st_chatList) {
        test::DrawnScreen const screen(m_a, shot(name, n));
        if (screen.textInside(QString::fromStdString(text), list).isNull()) return false;
        EXPECT_EQ(screen.faults(), QStringList()) << name << " " << n;
        return true;
    }
    void run(pav::testing::Script& script) {
        std::string const stuck = m_phones.run(script, 30 * 60 * 1000);
        if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << test::reportOf({&m_a});
        m_a.stop();
    }

    BigPhones& m_phones;
    test::PavUser m_a;
};

TEST_F(BigPhonesDriverProcessTest, TenTextsAtRandomDepthsOfTheLongChatAreReachedByScrollToAndByTap) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::vector<Depth> const texts = randomDepths(m_phones.plan());
    ASSERT_GT(texts.back().depth, 1000u) << "some deep in the chat";
    pav::testing::Script script;
    test::openPav(script, m_a);
    test::openChat(script, m_a, BigPhones::bName);
    for (std::size_t i = 0; i < texts.size(); ++i)
        script.step("from where she is, she scrolls up to the text " + std::to_string(texts[i].depth) +
                        " texts above the newest; it is drawn",
                    [this, &texts, i] {
                        EXPECT_EQ("ok", m_a.act("scroll to " + texts[i].text, {}, st_searchMs)) << texts[i].text;
                        EXPECT_TRUE(drawn(texts[i].text, "scrolled", i)) << texts[i].text;
                    });
    script.step("she goes to the chat's first text", [this] { m_a.drive("scroll top"); });
    for (std::size_t i = texts.size(); i-- > 0;)
        script.step("going down, she taps the text " + std::to_string(texts[i].depth) +
                        " above the newest; it is drawn and the chat stays in front",
                    [this, &texts, i] {
                        EXPECT_EQ("ok", m_a.act("tap " + texts[i].text, {}, st_searchMs)) << texts[i].text;
                        EXPECT_TRUE(drawn(texts[i].text, "tapped", i)) << texts[i].text;
                        EXPECT_GE(m_a.controlIndex("Write a message"), 0);
                    });
    run(script);
}

TEST_F(BigPhonesDriverProcessTest, NineItemsOfTheGroupsListOf300AreReachedByScrollToAndByTap) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::vector<std::string> const items = randomItems(m_phones.plan());
    std::string const list = HistoryPlan::listName();
    pav::testing::Script script;
    test::openPav(script, m_a);
    test::openGroupLobby(script, m_a, QString::fromStdString(HistoryPlan::groupName()));
    // Once its 300 items are listed.
    test::openGroupList(script, m_a, "Lists (1)", QString::fromStdString(list), [this] {
        for (QJsonValue const& shown : m_a.scene()["lists"].toArray())
            if (shown.toObject()["count"].toInt() == int(HistoryPlan::listItems)) return true;
        return false;
    });
    for (std::size_t i = 0; i < items.size(); ++i)
        script.step("from where she is, she scrolls to the item \"" + items[i] + "\"; it is drawn", [this, &items, i] {
            EXPECT_EQ("ok", m_a.act("scroll to " + items[i], {}, st_searchMs)) << items[i];
            EXPECT_TRUE(drawn(items[i], "item-scrolled", i, st_itemsList)) << items[i];
        });
    script.step("she goes to the list's first item", [this] { m_a.drive("scroll top"); });
    for (std::size_t i = items.size(); i-- > 0;)
        script.step("she taps the item \"" + items[i] + "\": its details open, and she goes back", [this, &items, i] {
            EXPECT_EQ("ok", m_a.act("tap " + items[i], {}, st_searchMs)) << items[i];
            EXPECT_TRUE(m_a.look() && m_a.sheetOpen()) << items[i];
            // Its field takes the focus as it opens: a first Back lowers the keyboard.
            m_a.back();
            EXPECT_TRUE(drawn(items[i], "item-tapped", i, st_itemsList)) << items[i];
        });
    run(script);
}

TEST_F(BigPhonesDriverProcessTest, TheWholeChatCopiedArrivesInEveryAnswerToTheKitAndToUidrive) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::string const newest = HistoryPlan::newestText();
    QString const newestLine = QStringLiteral("%1: %2").arg(BigPhones::bName, QString::fromStdString(newest));
    QString copied;
    pav::testing::Script script;
    test::openPav(script, m_a);
    test::openChat(script, m_a, BigPhones::bName);
    script
        .step(
            "she copies the chat: the answer carries the clipboard, larger than one PPS object",
            [this] { m_a.drive("trigger Copy Chat"); },
            [&] {
                if (!m_a.look()) return false;
                copied = m_a.scene()["clipboard"].toString();
                return copied.contains(newestLine);
            })
        .step("(larger than a PPS object holds)",
              [&] { EXPECT_GT(copied.toUtf8().size(), int(zel::pps::maxFrameSize)) << copied.size(); })
        .step("every answer carries it whole; scripts/uidrive joins the same",
              [&] {
                  EXPECT_EQ("ok", m_a.act("dump"));
                  EXPECT_EQ(copied, m_a.scene()["clipboard"].toString());
                  QString const saved = QString::fromStdString(m_a.phone().home()) + "/uidrive-scene.json";
                  ::setenv("ZEL_RUNTIME_DIR", m_a.phone().zeld().folder().c_str(), 1);
                  ::setenv("ZELPPS", pav::testing::ZeldProcess::zelppsPath().c_str(), 1);
                  EXPECT_NO_THROW(pav::testing::runProgram(
                      {pav::testing::sourceDir() + "/scripts/uidrive", "--save", saved.toStdString(), "dump"}));
                  QFile file(saved);
                  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                  EXPECT_EQ(copied, QJsonDocument::fromJson(file.readAll()).object()["clipboard"].toString());
              })
        .step(
            "she copies the newest text alone, and the clipboard is small again",
            [&] {
                EXPECT_EQ(
                    "ok",
                    m_a.actOn(
                        QStringLiteral("%1 / %2: Copy Message").arg(BigPhones::bName, QString::fromStdString(newest))));
            },
            [&] { return m_a.look() && m_a.scene()["clipboard"].toString() == QString::fromStdString(newest); });
    run(script);
}

}  // namespace
}  // namespace pav
