// A broadcast to 100 of the big phone's 500 other contacts (testing/phone/BigPhones.h), as its user
// takes it through pav's controls alone: Send Broadcast Message, the message typed, the recipients
// field's add button, the 100 chosen one by one in the contact picker (swiped down to as she goes),
// Done, Send. Each of the 100 (users the test server plays) receives the text once; no other user
// receives it. The sheet is drawn with its tokens.
//
// The program's tests share the big phones and see each other's changes: this one, which gives 100
// chats a newest text, runs after those that count the Chats tab's rows as the history left them.
#include "DrawnScreen.h"
#include "PavUser.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"

#include <QtCore/QDir>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pav {
namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;

constexpr std::size_t st_recipients = 100;
std::string const st_text = "The regatta moves to Sunday at nine";

class BigPhonesRecipientsProcessTest : public ::testing::Test {
protected:
    BigPhonesRecipientsProcessTest() : m_phones(BigPhones::once()), m_a(m_phones.a()) {}

    // Where a picture of the screen goes: beside the test's kept logs when it has them.
    QString shot(char const* name) {
        QString const logs = qEnvironmentVariable("PAV_TEST_LOGS");
        QString const folder = logs.isEmpty() ? QString::fromStdString(m_a.phone().home()) : logs;
        QDir().mkpath(folder);
        return folder + "/big-" + name + ".png";
    }
    // The other users by name, as the picker lists them.
    std::vector<HistoryPlan::Other> byName() const {
        std::vector<HistoryPlan::Other> others = m_phones.plan().others();
        std::sort(others.begin(), others.end(), [](auto const& x, auto const& y) { return x.name < y.name; });
        return others;
    }
    // How many times the user received the text.
    std::size_t received(HistoryPlan::Other const& other) {
        std::vector<std::string> const& texts = m_phones.server().others().texts(other.pin);
        return std::size_t(std::count(texts.begin(), texts.end(), st_text));
    }

    BigPhones& m_phones;
    test::PavUser m_a;
};

TEST_F(BigPhonesRecipientsProcessTest, ABroadcastToAHundredContactsPickedInThePickerReachesEachOnce) {
    ASSERT_EQ("", BigPhones::onceFailure());
    std::vector<HistoryPlan::Other> const others = byName();
    std::vector<HistoryPlan::Other> const chosen(others.begin(), others.begin() + st_recipients);
    std::size_t picked = 0;
    pav::testing::Script script;
    test::openPav(script, m_a);
    script
        .step(
            "Send Broadcast Message opens its sheet; she types the message",
            [&] {
                m_a.drive("tab chats");
                m_a.drive("trigger Send Broadcast Message");
                m_a.drive("type message", {{"text", st_text}});
            },
            [&] { return m_a.look() && m_a.frontIs("broadcastMessageSheet"); })
        .step(
            "the add button opens the picker of her 501 contacts", [&] { m_a.drive("tap +"); },
            [&] {
                if (!m_a.look() || m_a.scene()["document"].toString() != "ContactPickerMultiplePage.qml") return false;
                for (QJsonValue const& list : m_a.scene()["lists"].toArray())
                    if (list.toObject()["count"].toInt() == 501) return true;
                return false;
            })
        .step("she chooses 100 of them one by one, swiping down as she goes", {},
              [&] {
                  // A tap a step, each looked for in the list as a finger does.
                  std::string const name = chosen.at(picked).name;
                  std::string const answer = m_a.act("tap " + name, {}, 120000);
                  EXPECT_EQ(answer, "ok") << name;
                  if (answer != "ok") return true;
                  return ++picked == chosen.size();
              })
        .step(
            "the picker counts them; Done makes them the recipients", [&] { m_a.drive("trigger Done"); },
            [&] {
                if (!m_a.look() || !m_a.frontIs("broadcastMessageSheet")) return false;
                for (HistoryPlan::Other const& other : chosen)
                    if (!m_a.shows(QString::fromStdString(other.name))) return false;
                return true;
            })
        .step("the sheet is drawn with its tokens from the first on, and Send is in reach",
              [&] {
                  // The sheet does not scroll: its tokens below the frame, its typing line and its
                  // message are out of sight (the layout check says so), its Send on the title bar
                  // is not.
                  test::DrawnScreen const screen(m_a, shot("broadcast-100"));
                  ASSERT_TRUE(screen.drawn());
                  EXPECT_TRUE(screen.drewText(QString::fromStdString(chosen.front().name)));
                  EXPECT_GE(m_a.controlIndex("Send"), 0);
              })
        .step(
            "Send: the sheet closes with the toast of 100 contacts", [&] { m_a.drive("trigger Send"); },
            [&] {
                return m_a.look() && !m_a.frontIs("broadcastMessageSheet") &&
                       m_a.toasted("Broadcast message sent to 100 contacts");
            })
        .step("each of the 100 receives it once", {},
              [&] {
                  for (HistoryPlan::Other const& other : chosen)
                      if (received(other) == 0) return false;
                  return true;
              })
        .step("once each, and nobody else has it", [&] {
            for (HistoryPlan::Other const& other : chosen) EXPECT_EQ(received(other), 1u) << other.name;
            for (auto other = others.begin() + st_recipients; other != others.end(); ++other)
                EXPECT_EQ(received(*other), 0u) << other->name;
        });
    std::string const stuck = m_phones.run(script, 1800000);
    if (!stuck.empty()) ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << test::reportOf({&m_a});
    m_a.stop();
    EXPECT_EQ(picked, st_recipients);
}

}  // namespace
}  // namespace pav
