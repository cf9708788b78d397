// Accounts that move to new phones, as their users take it, on the phones of Alice, Bob and Carol,
// contacts of each other who share Alice's group "Team", and the new phones Carol and then Alice
// switch onto, each pav driven only through its controls. Carol moves first; then Alice. Alice's
// new phone has her contacts as the server keeps them, Carol at her new phone among them; the
// group's members are her contacts (no Invite beside one). Her Updates and Bob's name people by
// their names, each member's joining once (Carol's on Bob's, who was told only of her old PIN's
// removal), and tell no rename that no one made.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/StoredNames.h"
#include "testing/phone/Story.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
// Five phones, two switches and the group's recovery through another member (which waits 30 s).
const int st_budgetMs = 600000;

class AccountMovesFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    // Alice's, Bob's and Carol's phones, then Carol's new phone and Alice's, whose users give no
    // name of their own.
    AccountMovesFlowProcessTest() : PavFlowPhonesTest("a3c5", 3501, 5, {"Alice", "Bob", "Carol", "", ""}) {
        // The server keeps the accounts, so that they move between phones.
        m_server.accounts();
    }

    Phone& alice() { return phone(0); }
    Phone& bob() { return phone(1); }
    Phone& carol() { return phone(2); }
    Phone& carolsNew() { return phone(3); }
    Phone& alicesNew() { return phone(4); }
    // The PINs the server's lists of Alice and Bob named when last looked at.
    std::string m_listed;

    // The texts of the rows the user's front lists, as read (without their markup).
    static QStringList rowTexts(test::PavUser& user) {
        QStringList texts;
        for (const QStringList& row : user.rows()) texts << row.join(' ').remove(QRegularExpression("<[^>]*>"));
        return texts;
    }
    // What the Updates tab says of people: no PIN names anyone (old or new), no one is said to
    // have changed a name, and each member's joining of the group is told at most once, of those
    // who joined after the user exactly once (counted among the list's rows, drawn or not).
    void updatesTellTheTruth(test::PavUser& user, const char* picture, const QStringList& joinedAfter = {}) {
        const test::DrawnScreen screen(user, shot(picture));
        const QStringList rows = rowTexts(user);
        const QStringList texts = screen.allTexts() + rows;
        for (Phone* phone : m_phones) {
            const QString pin = QString::fromStdString(phone->pin());
            EXPECT_EQ(texts.filter(pin, Qt::CaseInsensitive), QStringList()) << picture << ": " << phone->pin();
        }
        EXPECT_EQ(texts.filter("changed display name"), QStringList()) << picture;
        for (const char* name : {"Alice", "Bob", "Carol"})
            EXPECT_LE(rows.filter(QString("%1 joined").arg(name)).size(), 1) << picture << ": " << name;
        for (const QString& name : joinedAfter)
            EXPECT_EQ(rows.filter(name + " joined group Team.").size(), 1)
                << picture << ": " << rows.join('|').toStdString();
    }
};

TEST_F(AccountMovesFlowProcessTest, AfterTwoSwitchesContactsMembersAndUpdatesAreAsThePeopleLeftThem) {
    test::PavUser& alicesPav = user(4);
    test::PavUser& bobsPav = user(1);
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, {&alice(), &bob(), &carol()});
    makeContacts(script, m_server, {&alice(), &bob(), &carol()});
    createGroup(script, alice(), "Team", "c1");
    inviteByPin(script, alice(), bob(), st_group, "Alice", "i1");
    inviteByPin(script, alice(), carol(), st_group, "Alice", "i2");
    switchOnto(script, user(3), carol());
    script.waitFor("Alice's and Bob's cores know Carol at her new phone", [this] {
        return StoredNames(alice()).nameOf(carolsNew().pin()) == "Carol" &&
               StoredNames(bob()).nameOf(carolsNew().pin()) == "Carol";
    });
    script.waitFor("the server keeps Alice's and Bob's lists naming Carol at her new phone", [this] {
        m_listed.clear();
        for (Phone* of : {&alice(), &bob()}) {
            const std::vector<std::string> listed = m_server.contactsOf(of->pin());
            m_listed += of->name() + ":";
            for (const std::string& pin : listed) m_listed += " " + pin;
            m_listed += "; ";
            if (std::none_of(listed.begin(), listed.end(), [this](const std::string& pin) {
                    return QString::fromStdString(pin).compare(QString::fromStdString(carolsNew().pin()),
                                                               Qt::CaseInsensitive) == 0;
                }))
                return false;
        }
        return true;
    });
    // Alice's group comes back through another member's phone: Carol's new one is that member once
    // it holds the group again and the server's backup names it.
    script.waitFor("Carol's new phone holds Team again, and the server's backup names it", [this] {
        return carolsNew().logged(Service::Groups, "rejoined GroupName=Team") &&
               carolsNew().logged(Service::Groups, "Action=AddMember");
    });
    // One of Alice's and Bob's phones let Carol's new one back; the other was told only of her old
    // PIN's removal. Alice's, before she moves, tells Carol's joining once, by her name.
    test::PavUser& alicesOldPav = user(0);
    test::openPav(script, alicesOldPav);
    script.step(
        "Alice's Updates tab before her move, once Carol's new phone told hers her name",
        [&alicesOldPav] { alicesOldPav.drive("tab recentUpdates"); },
        [this, &alicesOldPav] {
            const QStringList rows = rowTexts(alicesOldPav);
            return alicesOldPav.look() && alicesOldPav.activeTab() == "recentUpdates" &&
                   rows.filter(QString::fromStdString(carolsNew().pin()), Qt::CaseInsensitive).isEmpty() &&
                   rows.filter("Carol joined group Team.").size() == 1;
        });
    script.step("(it names people by their names, once per event, no rename)",
                [this, &alicesOldPav] { updatesTellTheTruth(alicesOldPav, "moved-updates-alice-before", {"Carol"}); });
    switchOnto(script, alicesPav, alice());
    script
        .step(
            "her new phone's Contacts tab lists Bob and Carol", [&alicesPav] { alicesPav.drive("tab contacts"); },
            [&alicesPav] { return alicesPav.look() && alicesPav.rowShows("Bob") && alicesPav.rowShows("Carol"); })
        .step("(Carol at her new phone)", [this] {
            EXPECT_EQ(StoredNames(alicesNew()).nameOf(carolsNew().pin()), "Carol");
            EXPECT_EQ(StoredNames(alicesNew()).nameOf(bob().pin()), "Bob");
        });
    script.step(
        "the group comes back to her new phone: her Groups tab lists Team",
        [&alicesPav] { alicesPav.drive("tab groups"); },
        [&alicesPav] { return alicesPav.look() && alicesPav.rowShows("Team"); });
    test::openGroupLobby(script, alicesPav, "Team");
    script
        .step(
            "the group's profile: its members", [&alicesPav] { alicesPav.drive("trigger Group Profile"); },
            [&alicesPav] { return alicesPav.look() && alicesPav.shows("Members (3)"); })
        .step("(she, Bob and Carol, each her contact: no Invite beside anyone)", [this, &alicesPav] {
            const test::DrawnScreen screen(alicesPav, shot("moved-members"));
            EXPECT_EQ(screen.allTexts().filter("Invite"), QStringList()) << screen.allTexts().join('|').toStdString();
            EXPECT_EQ(alicesPav.controlIndex("Carol: Invite to PAV"), -1) << alicesPav.sceneText();
            EXPECT_EQ(alicesPav.controlIndex("Bob: Invite to PAV"), -1) << alicesPav.sceneText();
        });
    script.step(
        "her Updates tab", [&alicesPav] { alicesPav.drive("tab recentUpdates"); },
        [&alicesPav] { return alicesPav.look() && alicesPav.activeTab() == "recentUpdates"; });
    script.step("(it names people by their names, once per event, no rename)",
                [this, &alicesPav] { updatesTellTheTruth(alicesPav, "moved-updates-alice"); });
    test::openPav(script, bobsPav);
    // Alice's name reaches Bob's phone from her new one after her new PIN's joining: the row names
    // her once it has come.
    script.step(
        "Bob's Updates tab, once Alice's new phone told his her name",
        [&bobsPav] { bobsPav.drive("tab recentUpdates"); },
        [this, &bobsPav] {
            return bobsPav.look() && bobsPav.activeTab() == "recentUpdates" &&
                   rowTexts(bobsPav).filter(QString::fromStdString(alicesNew().pin()), Qt::CaseInsensitive).isEmpty();
        });
    script.step("(it names people by their names, once per event, no rename)",
                [this, &bobsPav] { updatesTellTheTruth(bobsPav, "moved-updates-bob", {"Carol"}); });
    EXPECT_EQ(run(script, st_budgetMs), "") << "the server's lists: " << m_listed;
}

}  // namespace
}  // namespace pav
