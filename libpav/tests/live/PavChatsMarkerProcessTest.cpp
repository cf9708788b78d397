// The UI application as a process on a phone with a contact: a message from the contact lights the
// chats tab's marker while another tab is shown, and showing the chats tab clears it at the core.
#include "PavApp.h"
#include "TwoCorePhonesTest.h"
#include "testing/phone/Story.h"
#include "testing/phone/UiApp.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <gtest/gtest.h>

#include <csignal>

namespace pav {
namespace {

using pav::testing::phone::Service;
using pav::testing::phone::UiApp;

class PavChatsMarkerProcessTest : public test::TwoCorePhonesTest {
protected:
    // The tab's state in A's scene: "active", "marked", "" or "?" when the driver did not answer.
    std::string tab(const QString& name) {
        UiApp::Answer answer;
        if (!m_app.command("cmd::dump", &answer) || answer.result != "ok") return "?";
        const QJsonArray tabs = QJsonDocument::fromJson(QByteArray::fromStdString(answer.scene))["tabs"].toArray();
        for (const QJsonValue& value : tabs) {
            const QJsonObject t = value.toObject();
            if (t["objectName"].toString() != name) continue;
            std::string state = t["active"].toBool() ? "active" : "";
            if (t["newContentAvailable"].toBool()) state += state.empty() ? "marked" : " marked";
            return state;
        }
        return "?";
    }
    bool drive(const std::string& command) {
        UiApp::Answer answer;
        return m_app.command("cmd::" + command, &answer) && answer.result == "ok";
    }

    pav::test::PavApp m_app{m_a};
};

TEST_F(PavChatsMarkerProcessTest, AMessageMarksTheChatsTabAndShowingItClearsTheMarkAtTheCore) {
    pav::testing::Script script;
    testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    script
        .step(
            "contacts through the server's contact lists",
            [this] {
                ASSERT_TRUE(m_server.addContact(m_a, m_b, "Bea"));
                ASSERT_TRUE(m_server.addContact(m_b, m_a, "Al"));
            },
            [this] { return m_a.saw("\"type\":\"contact\"") && m_b.saw("\"type\":\"contact\""); })
        .step(
            "A's pav starts on its chats tab and shows the contacts",
            [&] {
                m_app.start();
                ASSERT_TRUE(m_app.awaitStart()) << m_app.output();
            },
            [&] { return tab("chats") == "active"; })
        .step(
            "A shows the contacts tab", [&] { ASSERT_TRUE(drive("tab contacts")); },
            [&] { return tab("contacts") == "active" && tab("chats").empty(); })
        .step(
            "B writes to A: A's chats tab is marked",
            [&] { ASSERT_TRUE(testing::phone::writeToFirstPhone(m_b, "hi")); },
            [&] { return tab("chats") == "marked"; })
        .step(
            "showing the chats tab clears the mark at A's core",
            [&] {
                ASSERT_TRUE(m_a.saw(R"({"name":"hasNewMessage","value":true})"));
                ASSERT_TRUE(drive("tab chats"));
            },
            [&] { return m_a.saw(R"({"name":"hasNewMessage","value":false})") && tab("chats") == "active"; })
        .step("SIGTERM ends pav", [&] { EXPECT_EQ(m_app.stop(SIGTERM), 0) << m_app.output(); });
    EXPECT_EQ(run(script), "");
    EXPECT_EQ(m_app.output().find("ERROR: AddressSanitizer"), std::string::npos) << m_app.output();
    EXPECT_EQ(m_app.output().find("runtime error"), std::string::npos) << m_app.output();
    testing::phone::stopPhones({&m_a, &m_b});
}

}  // namespace
}  // namespace pav
