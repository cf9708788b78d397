// The UI application in a window on an X server of its own, on the first of two whole phones:
// clicks of the X pointer at the places the driver's layout names reach the controls drawn there
// (the setup's Continue, the chats tab, the chat, its text input), typed keys and Return send a
// text that reaches the other phone's core, keys typed and Escape (a first lowering the keyboard,
// as a phone's Back does) leave the chat with them as its draft, and the screen shows what the
// driver draws, pixel for pixel.
#include "GroupPhonesTest.h"
#include "PavApp.h"
#include "PavWindow.h"
#include "VirtualDisplay.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>

namespace pav {
namespace {

using namespace pav::testing::phone;

// How far the screen is from the driver's picture: pixels whose channels differ by more than 2.
struct Difference {
    bool sameSize = false;
    int pixels = 0;
    int largest = 0;
};

Difference compare(QImage const& screen, QImage const& drawn) {
    Difference out;
    out.sameSize = screen.size() == drawn.size();
    if (!out.sameSize) return out;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            QRgb const a = screen.pixel(x, y);
            QRgb const b = drawn.pixel(x, y);
            int const most =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            out.largest = std::max(out.largest, most);
            if (most > 2) ++out.pixels;
        }
    return out;
}

class PavWindowProcessTest : public test::GroupPhonesTest {
protected:
    PavWindowProcessTest() : GroupPhonesTest("0a0b0d93", "0b0b0d94", 563) {}

    QJsonObject scene() {
        UiApp::Answer answer;
        if (!m_app.command("cmd::dump", &answer) || answer.result != "ok") return QJsonObject();
        return QJsonDocument::fromJson(QByteArray::fromStdString(answer.scene)).object();
    }
    // The active tab's object name, and how many pages its pane holds.
    QPair<QString, int> activeTab() {
        QJsonObject const shown = scene();
        QPair<QString, int> active;
        QString title;
        for (QJsonValue const& tab : shown["tabs"].toArray())
            if (tab.toObject()["active"].toBool()) {
                active.first = tab.toObject()["objectName"].toString();
                title = tab.toObject()["title"].toString();
            }
        for (QJsonValue const& pane : shown["panes"].toArray())
            if (pane.toObject()["tab"].toString() == title) active.second = pane.toObject()["pages"].toArray().size();
        return active;
    }
    // The texts of the active tab's top page.
    QStringList frontTexts() {
        QJsonObject const shown = scene();
        QString title;
        for (QJsonValue const& tab : shown["tabs"].toArray())
            if (tab.toObject()["active"].toBool()) title = tab.toObject()["title"].toString();
        QStringList texts;
        for (QJsonValue const& pane : shown["panes"].toArray())
            if (pane.toObject()["tab"].toString() == title && !pane.toObject()["pages"].toArray().isEmpty())
                for (QJsonValue const& text : pane.toObject()["pages"].toArray().last().toObject()["texts"].toArray())
                    texts << text.toString();
        return texts;
    }
    // The texts of the front's lists' rows.
    QStringList rows() {
        QStringList texts;
        for (QJsonValue const& list : scene()["lists"].toArray())
            for (QJsonValue const& row : list.toObject()["rows"].toArray())
                for (QJsonValue const& text : row.toArray()) texts << text.toString();
        return texts;
    }

    test::VirtualDisplay m_x;
    pav::test::PavApp m_app{a};
    test::PavWindow m_window{m_x, m_app};
    Difference m_last;
};

TEST_F(PavWindowProcessTest, ClicksAndKeysOnTheWindowSendATextAndTheScreenShowsWhatTheDriverDraws) {
    if (std::string const lacking = test::VirtualDisplay::missing(); !lacking.empty())
        GTEST_SKIP() << "no " << lacking << " on this machine";
    ASSERT_TRUE(m_x.start()) << m_x.output();
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    script
        .step(
            "A's pav starts with its window on the X server, its finished setup in front",
            [&] {
                m_window.start();
                ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
            },
            [&] { return !scene()["dialogs"].toArray().isEmpty(); })
        .step(
            "a click on Continue closes it once the setup shows as complete", [] {},
            [&] {
                QJsonArray const dialogs = scene()["dialogs"].toArray();
                if (dialogs.isEmpty()) return true;
                QJsonArray const texts = dialogs.first().toObject()["texts"].toArray();
                if (texts.contains("Setup complete") && texts.contains("Continue")) m_window.clickText("Continue");
                return false;
            })
        .step(
            "a click on the chats tab shows it",
            [&] {
                // The tab (ChatsPage "chats" [Chats]) draws its title in the tab bar.
                ASSERT_TRUE(m_window.clickTab("chats", "Chats")) << m_window.drawn();
            },
            [&] { return activeTab().first == "chats"; })
        .step(
            "B writes to A: B's chat is listed", [&] { ASSERT_TRUE(writeToFirstPhone(b, "hi A")); },
            [&] { return rows().contains("hi A"); })
        .step(
            "a click on the chat opens its page", [&] { ASSERT_TRUE(m_window.clickText("hi A")) << m_window.drawn(); },
            [&] { return activeTab().second == 2; })
        .step(
            "a click on the text input, typed keys and Return send the text: it reaches B's core",
            [&] {
                ASSERT_TRUE(m_window.clickControl("SmartTextArea \"input\"")) << m_window.drawn();
                m_window.type("See you there");
                m_window.key("Return");
            },
            [&] {
                return b.ui(Service::Core).replied({R"("type":"message")", R"("message":"See you there")"});
            })
        .step(
            "keys typed, then Escape, which lowers the keyboard, and Escape again: the chat goes and its row "
            "shows them as its draft",
            [&] {
                ASSERT_TRUE(m_window.clickControl("SmartTextArea \"input\"")) << m_window.drawn();
                m_window.type("Back soon");
                m_window.key("Escape");
                m_window.key("Escape");
            },
            [&] { return activeTab().second == 1 && rows().contains("Back soon"); })
        .step(
            "a click on the row opens the chat with them in its field",
            [&] { ASSERT_TRUE(m_window.clickText("Back soon")) << m_window.drawn(); },
            [&] { return activeTab().second == 2 && frontTexts().contains("Back soon"); })
        .step(
            "the screen shows what the driver draws, pixel for pixel", [] {},
            [&] {
                QImage const drawn = m_window.screenshot();
                m_last = compare(m_x.grab(), drawn.convertToFormat(QImage::Format_RGB32));
                return m_last.sameSize && m_last.pixels == 0;
            })
        .step("SIGTERM ends pav", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    std::string const stuck = script.run(m_loop, 150000);
    EXPECT_EQ(stuck, "") << "screen vs driver: same size " << m_last.sameSize << ", " << m_last.pixels
                         << " pixels differ, by up to " << m_last.largest << "\n"
                         << m_app.output() << "\n"
                         << logTails(m_phones);
    EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
