// An account restored onto a new phone through its e-mail address, as its user takes it, each pav
// driven only through its controls: Alice's new phone has an identity account of its own and her
// e-mail address; its set-up offers the restore and says what it brings back, she restores through
// that address and continues. Once her group "Team" is back through Bob's phone with its chat's 60
// texts, that chat's row on her Chats tab shows the newest of them, as its lobby does, not the first.
#include "DrawnScreen.h"
#include "PavFlowPhonesTest.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pav {
namespace {

using namespace pav::testing::phone;

const std::string st_group = "tuqpim://group/1";
// The chat's texts: the first half Alice's, the second Bob's.
const int st_texts = 60;
// Three phones, the texts, a restore and the group's recovery through another member (which waits 30 s).
const int st_budgetMs = 420000;

std::string text(int i) { return "Text " + std::to_string(i) + " of our group"; }

class AccountRestoreFlowProcessTest : public test::PavFlowPhonesTest {
protected:
    // Alice's old phone, Bob's, and Alice's new phone with her e-mail address.
    AccountRestoreFlowProcessTest() : PavFlowPhonesTest("7c42", 2401, 3, {"Alice", "Bob", ""}, {{2, 0}}) {
        // The server keeps the accounts, knows their addresses and mails their confirmations.
        m_server.accounts();
        m_server.mailAccountsOn(m_emailLink.file(""));
    }

    Phone& oldPhone() { return phone(0); }
    Phone& newPhone() { return phone(2); }
    test::PavUser& newPav() { return user(2); }

    // One of the two writes the texts from..to to the group; done when the other's service has the last.
    void writes(pav::testing::Script& script, Phone& writer, Phone& reader, int from, int to) {
        script.step(
            writer.name() + " writes texts " + std::to_string(from) + " to " + std::to_string(to) + " to the group",
            [&writer, from, to] {
                for (int i = from; i <= to; ++i) ASSERT_TRUE(groupsUi(writer).request(groupText(text(i))));
            },
            [&reader, to] { return everyoneListed({&reader}, "groupMessage", "message", text(to)); });
    }
    // The row of the front's lists whose first text is the title; empty when none shows.
    QStringList row(const QString& title) {
        for (const QStringList& shown : newPav().rows())
            if (shown.value(0) == title) return shown;
        return {};
    }
};

TEST_F(AccountRestoreFlowProcessTest, TheRestoredGroupChatsRowShowsItsNewestText) {
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, {&oldPhone(), &phone(1)});
    makeContacts(script, m_server, {&oldPhone(), &phone(1)});
    teamWithMember(script, oldPhone(), phone(1), st_group, "Alice");
    writes(script, oldPhone(), phone(1), 1, st_texts / 2);
    writes(script, phone(1), oldPhone(), st_texts / 2 + 1, st_texts);
    const QString address = QString::fromStdString(oldPhone().email());
    script
        .step(
            "her new phone's pav starts with an identity account of its own: its set-up offers the restore",
            [this] { test::startWithIdentityOf(newPav(), newPhone().pin()); },
            [this] { return newPav().look() && newPav().shows("Restore Your PAV Information"); })
        .step("(it says what a restore brings back, and what not)",
              [this] {
                  const QString promise =
                      "If you have used PAV before, you can bring back your profile, your contacts "
                      "and your groups with their chats. Your chats with contacts and your "
                      "channels are not brought back. Your Wintermoss ID:";
                  EXPECT_TRUE(newPav().shows(promise)) << newPav().sceneText();
              })
        .step(
            "she restores with an e-mail address: the sheet offers hers",
            [this] { newPav().drive("tap Restore with an email address"); },
            [this, address] { return newPav().look() && newPav().rowShows(address); })
        .step(
            "she picks it: the server's confirmation mail comes, the set-up completes",
            [this, address] { newPav().drive("tap " + address.toStdString()); },
            [this] { return newPav().look() && newPav().shows("Setup complete"); })
        .step(
            "she continues: her tabs are in front", [this] { newPav().drive("tap Continue"); },
            [this] { return newPav().look() && !newPav().dialogOpen() && !newPav().activeTab().isEmpty(); })
        .step(
            "the group comes back through Bob's phone, its chat with every text",
            [this] { newPav().drive("tab groups"); },
            [this] {
                return newPav().look() && newPav().rowShows("Team") &&
                       groupsUi(newPhone()).saw("\"" + text(st_texts) + "\"");
            })
        .step(
            "her Chats tab: the group chat's row shows its newest text", [this] { newPav().drive("tab chats"); },
            [this] {
                if (!newPav().look() || newPav().activeTab() != "chats") return false;
                const QStringList shown = row("Team: General Discussion");
                return shown.contains(QString::fromStdString(text(st_texts)));
            });
    script.step(
        "(drawn so, the first text nowhere on the screen)", [] {},
        [this] {
            const test::DrawnScreen screen(newPav(), shot("restored-chats-tab"));
            if (!screen.drawn()) return false;
            EXPECT_TRUE(screen.drewText(QString::fromStdString(text(st_texts))))
                << screen.allTexts().join('|').toStdString();
            EXPECT_EQ(screen.allTexts().filter(QString::fromStdString(text(1))), QStringList());
            EXPECT_EQ(screen.faults(), QStringList());
            return true;
        });
    EXPECT_EQ(run(script, st_budgetMs), "");
}

}  // namespace
}  // namespace pav
