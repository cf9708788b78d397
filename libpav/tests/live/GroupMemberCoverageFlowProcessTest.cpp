// A group text and the coverage of the member it reached, on two whole phones whose users share
// the group "Team", Alice's pav driven only through its controls: she writes in the group's chat;
// once Bob's phone has the text, her bubble shows it delivered, and the group's members, on its
// profile, show Bob without "Out of coverage", as her groups service lists him.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
const char st_text[] = "Are we on for Saturday?";

class GroupMemberCoverageFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    GroupMemberCoverageFlowProcessTest() : PavFlowPhonesTest("4d01", 1401) {}

    // "out" or "in" as the owner's groups service last listed the member's coverage; "" when it
    // never listed the member.
    static std::string coverageOf(Phone& owner, Phone& member) {
        const QString pin = QString::fromStdString(member.pin()).toLower();
        std::string last;
        for (const std::string& reply : groupsUi(owner).replies()) {
            const QJsonObject message = QJsonDocument::fromJson(QByteArray::fromStdString(reply)).object();
            for (const char* kind : {"listChunk", "listAdd", "listChange"}) {
                const QJsonObject list = message[kind].toObject();
                if (list["type"].toString() != "groupContact") continue;
                for (const QJsonValue& element : list["elements"].toArray())
                    if (element.toObject()["pin"].toString().toLower() == pin)
                        last = element.toObject()["outOfCoverage"].toBool() ? "out" : "in";
            }
        }
        return last;
    }
    // The files of the state marks drawn on Alice's screen, in a picture kept with the run.
    QStringList stateMarks(test::PavUser& user, const std::string& name) {
        const QString path = QString::fromStdString(m_shots.file(name + ".png"));
        const test::DrawnScreen screen(user, path);
        EXPECT_TRUE(screen.drawn()) << path.toStdString();
        EXPECT_TRUE(screen.faults().isEmpty()) << screen.faults().join('\n').toStdString();
        return screen.pictures("statusIcon");
    }

    pav::testing::TempDir m_shots;
};

TEST_F(GroupMemberCoverageFlowProcessTest, ATextBobsPhoneTookShowsDeliveredAndBobInCoverage) {
    Phone& a = phone(0);
    Phone& b = phone(1);
    test::PavUser& alice = user(0);
    pav::testing::Script script;
    aliceInTeamsDiscussion(script, st_group);
    script
        .step(
            "she writes to the group and sends it",
            [&alice] {
                alice.drive("type Write a message", {{"text", st_text}});
                alice.drive("trigger Send");
            },
            [&alice] { return alice.look() && alice.rowShows(st_text); })
        .step(
            "Bob's groups service lists her text", [] {},
            [&b] {
                return groupsUi(b).replied(
                    {R"("type":"groupMessage")", std::string(R"("message":")") + st_text + "\""});
            })
        .step(
            "Alice's groups service says the text reached every member", [] {},
            [&a] {
                return groupsUi(a).replied({R"("listChange":{"type":"groupMessage")", R"("status":"Delivered")"});
            })
        .step(
            "her bubble shows it delivered", [] {},
            [this, &alice] {
                const QStringList marks = stateMarks(alice, "group-chat");
                return !marks.isEmpty() && marks.last().endsWith("message_states/delivered.png");
            });
    test::backToGroupLobby(script, alice);
    script
        .step(
            "Group Profile lists the members: Bob is in coverage",
            [&a, &alice] {
                alice.drive("trigger Group Profile");
                groupsUi(a).request(R"({"requestListAll":{"type":"groupContact"}})");
            },
            [&a, &b, &alice] {
                return alice.look() && alice.frontIs("groupProfilePane") && alice.rowShows("Bob") &&
                       coverageOf(a, b) == "in";
            })
        .step(
            "neither member is marked out of coverage on her screen", [] {},
            [this, &alice] {
                EXPECT_FALSE(alice.rowShows("Out of coverage")) << alice.sceneText();
                EXPECT_TRUE(alice.rowShows("Alice")) << alice.sceneText();
                const test::DrawnScreen members(alice, QString::fromStdString(m_shots.file("group-members.png")));
                EXPECT_TRUE(members.faults().isEmpty()) << members.faults().join('\n').toStdString();
                return members.drawn();
            });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pav
