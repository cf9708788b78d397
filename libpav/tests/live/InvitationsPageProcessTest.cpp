// The invitations tab on two whole phones (their messaging cores, the test server relaying the
// datagrams, each core with its identity account): A invites B with a security question; B's tab
// counts it and draws its greeting, a tap marks it read and opens the request screen, where B accepts into a
// category with the answer " blue "; both databases then hold each other as contacts. Ignoring an
// invitation tells the inviter or blocks them; the inviter's sent view deletes a declined one at
// once. A group invitation shows on both tabs; at the maximum of groups Accept only warns.
#include "DrawnTexts.h"
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/Category.h"
#include "pav/ContactManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupInvitationManager.h"
#include "pav/GroupManager.h"
#include "pav/IgnoreManager.h"
#include "pav/InvitationProperties.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pav/UserUri.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/NavigationContext.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/InvitationsPage.h"
#include "pavui/invitations/ReceivedRequestActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/SystemToast.h"
#include "testing/LoopRunner.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

void chooseAccept(pavui::InvitationsPage& tab) {
    auto* row = qobject_cast<pavui::HighlightingListItem*>(tab.listView()->rowAt({0, 0}));
    ASSERT_NE(row, nullptr);
    row->contextMenuHandler()->showMenu();
    ASSERT_GT(row->actionSetCount(), 0);
    row->actionSetAt(0)->findChild<wm::rillwork::AbstractActionItem*>("acceptAction")->trigger();
}

class InvitationsPageProcessTest : public test::GroupPhonesTest {
protected:
    InvitationsPageProcessTest() : GroupPhonesTest("0a0c1f01", "0b0c1f02", 271) {}

    // Both cores learn their identity accounts, then skip the rest of the setup.
    void startWithIdentity(pav::testing::Script& script) {
        startPhones(script, m_server, m_phones, {Service::Core});
        script.step("the cores learn their PINs with their identity accounts", [this] {
            for (Phone* phone : m_phones) ASSERT_TRUE(phone->ui(Service::Core).request(wmidCredentials(phone->pin())));
        });
        setUpPhones(script, m_server, m_phones);
    }
    // The name of the category the phone's database files the contact of that PIN under.
    static std::string categoryOf(const Phone& phone, const std::string& pin) {
        return Phone::query(phone.coreDatabase(),
                            "select c.Name from Contacts k join Users u on u.UserId = k.UserId "
                            "join Categories c on c.CategoryId = k.CategoryId join UserPins p on p.UserId = u.UserId "
                            "where upper(p.Pin) = upper('" +
                                pin + "')");
    }
    static QString topActivity(pavui::InvitationsPage& page) {
        wm::rillwork::Page* top = page.navigationContext()->navigationPane()->top();
        const auto activity = top ? top->property("PROP_ACT").value<QPointer<pavui::Activity>>() : nullptr;
        return activity ? QString(activity->metaObject()->className()) : QString();
    }
    static wm::rillwork::Page* topPage(pavui::InvitationsPage& page) {
        return page.navigationContext()->navigationPane()->top();
    }

    static void chooseInMenu(wm::rillwork::VisualNode* node, const char* action) {
        auto* row = qobject_cast<pavui::HighlightingListItem*>(node);
        ASSERT_NE(row, nullptr);
        row->contextMenuHandler()->showMenu();
        ASSERT_GT(row->actionSetCount(), 0);
        auto* item = row->actionSetAt(0)->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(action));
        ASSERT_NE(item, nullptr) << action;
        item->trigger();
    }
    static wm::rillwork::Dialog* openDialog() {
        const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
        return open.isEmpty() ? nullptr : qobject_cast<wm::rillwork::Dialog*>(open.last());
    }
    // B ignores the first received invitation through its row's menu.
    static void ignoreFirst(pavui::InvitationsPage& tab, bool decline, bool block) {
        chooseInMenu(tab.listView()->rowAt({0, 0}), "ignoreAction");
        wm::rillwork::Dialog* dialog = openDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<wm::rillwork::CheckBox*>("sendDeclineCheckBox")->setChecked(decline);
        dialog->findChild<wm::rillwork::CheckBox*>("blockCheckBox")->setChecked(block);
        dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
    }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(InvitationsPageProcessTest, AReceivedInvitationIsAcceptedFromTheTabIntoACategoryWithItsAnswer) {
    QSharedPointer<pavui::AllServices> alice;
    QSharedPointer<pavui::AllServices> bob;
    pavui::SpActivityContext context = pavui::SpActivityContext::create();
    std::unique_ptr<pavui::InvitationsPage> tab;
    ContactManager::CategoryList::Handle aliceCategories;
    ContactManager::CategoryList::Handle bobCategories;
    RequestManager::PendingContacts bobReceived;
    QString aliceCategory;
    QString bobCategory;
    const auto rows = [&] { return tab->listView()->rows(); };
    pav::testing::Script script;
    startWithIdentity(script);
    script
        .step(
            "B's invitations tab shows nothing received; both UIs know their categories",
            [&] {
                b.useZeld();
                bob = pavui::AllServices::create();
                bobCategories = bob->pavServices()->contactManager()->categories();
                bobReceived = bob->pavServices()->requestManager()->pendingContacts(RequestManager::Received);
                tab = std::make_unique<pavui::InvitationsPage>(bob, context);
                tab->activate();
                ASSERT_NE(tab->page(), nullptr);
                a.useZeld();
                alice = pavui::AllServices::create();
                aliceCategories = alice->pavServices()->contactManager()->categories();
            },
            afterUiEvents([&] {
                return !bob->pavServices()->requestManager()->isLoading() && aliceCategories->size() > 0 &&
                       bobCategories->size() > 0;
            }))
        .step(
            "A invites B with a question, into its last category",
            [&] {
                EXPECT_TRUE(rows().isEmpty());
                EXPECT_EQ(tab->page()->property("numReceived").toInt(), 0);
                const Category category = aliceCategories->at(aliceCategories->size() - 1);
                aliceCategory = category.name();
                alice->pavServices()->requestManager()->sendContactInvitation(
                    InvitationProperties(UserUri::Pin, QString::fromStdString(b.pin()), "Hello Bob", "Colour?", "blue",
                                         QString(), category.id()));
            },
            afterUiEvents([&] { return tab->page()->property("numReceived").toInt() == 1 && rows().size() == 2; }))
        .step(
            "B sees one row under its header and taps it",
            [&] {
                // What B reads: the count, the header, A's greeting, and no empty state.
                const QStringList drawn = test::DrawnScene(tab->navigationContext()->navigationPane()).texts();
                for (const QString& text : {QString("Received (1)"), QString("PAV Invites"), QString("Hello Bob")})
                    EXPECT_TRUE(drawn.contains(text)) << text.toStdString() << " not among\n"
                                                      << drawn.join("\n").toStdString();
                EXPECT_FALSE(drawn.contains("No invitations"));
                auto* header = qobject_cast<wm::rillwork::Header*>(rows().at(0));
                ASSERT_NE(header, nullptr);
                EXPECT_EQ(header->title(), "PAV Invites");
                EXPECT_EQ(header->subtitle(), "1");
                ASSERT_EQ(bobReceived->size(), 1);
                EXPECT_FALSE(bobReceived->at(0).read());
                tab->listView()->trigger({0, 0});
            },
            afterUiEvents([&] {
                return bobReceived->size() == 1 && bobReceived->at(0).read() &&
                       topActivity(*tab) == "pavui::ReceivedRequestActivity" &&
                       topPage(*tab)->property("enableActions").toBool();
            }))
        .step(
            "B picks its last category and accepts; the answer dialog asks",
            [&] {
                auto* categories = topPage(*tab)->findChild<wm::rillwork::DropDown*>("category");
                ASSERT_NE(categories, nullptr);
                ASSERT_GT(categories->count(), 0);
                categories->setSelectedIndex(categories->count() - 1);
                const int id = pavui::CategoryUtil::selectedCategoryId(categories);
                for (int i = 0; i < bobCategories->size(); ++i)
                    if (bobCategories->at(i).id() == id) bobCategory = bobCategories->at(i).name();
                ASSERT_FALSE(bobCategory.isEmpty());
                topPage(*tab)->findChild<wm::rillwork::ActionItem*>("acceptAction")->trigger();
                const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
                ASSERT_FALSE(open.isEmpty());
                auto* dialog = qobject_cast<wm::rillwork::Dialog*>(open.last());
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->property("question").toString(), "Colour?");
                dialog->findChild<pavui::SmartTextArea*>("answer")->textArea()->type(" blue ");
                dialog->findChild<wm::rillwork::Button*>("actionButton")->click();
            },
            afterUiEvents([&] {
                return bobReceived->size() == 0 && topActivity(*tab).isEmpty() &&
                       bob->pavServices()->contactManager()->contacts().size() == 1 &&
                       alice->pavServices()->contactManager()->contacts().size() == 1;
            }))
        .step("B's tab shows nothing received again",
              [&] { EXPECT_EQ(tab->page()->property("numReceived").toInt(), 0); });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    tab.reset();
    bobReceived = RequestManager::PendingContacts();
    aliceCategories.reset();
    bobCategories.reset();
    context.reset();
    alice.reset();
    bob.reset();
    stopPhones(m_phones);
    if (!stuck.empty()) return;
    EXPECT_EQ(categoryOf(a, b.pin()), aliceCategory.toStdString() + "\n");
    EXPECT_EQ(categoryOf(b, a.pin()), bobCategory.toStdString() + "\n");
}

TEST_F(InvitationsPageProcessTest, IgnoredInvitationsBlockOrTellTheInviterWhoseSentViewDeletesThem) {
    QSharedPointer<pavui::AllServices> alice;
    QSharedPointer<pavui::AllServices> bob;
    pavui::SpActivityContext aliceContext = pavui::SpActivityContext::create();
    pavui::SpActivityContext bobContext = pavui::SpActivityContext::create();
    std::unique_ptr<pavui::InvitationsPage> aliceTab;
    std::unique_ptr<pavui::InvitationsPage> bobTab;
    RequestManager::PendingContacts aliceSent;
    RequestManager::PendingContacts bobReceived;
    IgnoreManager::List::Handle bobIgnored;
    QString aliceOnBob;
    const auto invite = [&] {
        alice->pavServices()->requestManager()->sendContactInvitation(
            InvitationProperties(UserUri::Pin, QString::fromStdString(b.pin()), "Hello Bob", -1));
    };
    const auto bothShowIt = [&] {
        return aliceTab->listView()->rows().size() == 2 && bobTab->listView()->rows().size() == 2 &&
               bobReceived->size() == 1 && aliceSent->size() == 1;
    };
    pav::testing::Script script;
    startWithIdentity(script);
    script
        .step(
            "B's tab shows what it received, A's what it sent",
            [&] {
                b.useZeld();
                bob = pavui::AllServices::create();
                bobReceived = bob->pavServices()->requestManager()->pendingContacts(RequestManager::Received);
                bobIgnored = bob->pavServices()->ignoreManager()->ignoredUsers();
                bobTab = std::make_unique<pavui::InvitationsPage>(bob, bobContext);
                bobTab->activate();
                a.useZeld();
                alice = pavui::AllServices::create();
                aliceSent = alice->pavServices()->requestManager()->pendingContacts(RequestManager::Sent);
                aliceTab = std::make_unique<pavui::InvitationsPage>(alice, aliceContext);
                aliceTab->activate();
                aliceTab->page()->findChild<wm::rillwork::SegmentedControl*>("toggleView")->setSelectedIndex(1);
            },
            afterUiEvents([&] {
                return !bob->pavServices()->requestManager()->isLoading() &&
                       !alice->pavServices()->requestManager()->isLoading() && !bobIgnored->isLoading();
            }))
        .step(
            "A invites B", [&] { invite(); }, afterUiEvents(bothShowIt))
        .step(
            "B ignores it and tells A", [&] { ignoreFirst(*bobTab, true, false); }, afterUiEvents([&] {
                return bobReceived->size() == 0 && aliceSent->size() == 1 &&
                       aliceSent->at(0).status() == PendingContactStatus::Rejected;
            }))
        .step(
            "A opens the declined invitation from its sent view",
            [&] {
                EXPECT_EQ(bobIgnored->size(), 0);
                aliceTab->listView()->trigger({0, 0});
            },
            afterUiEvents([&] {
                return topActivity(*aliceTab) == "pavui::SentRequestActivity" &&
                       topPage(*aliceTab)->property("statusMessage").toString() == "Invitation declined";
            }))
        .step(
            "A deletes it without a dialog",
            [&] {
                topPage(*aliceTab)->findChild<wm::rillwork::AbstractActionItem*>("cancel")->trigger();
                EXPECT_EQ(openDialog(), nullptr);
                ASSERT_NE(aliceContext->currentToast(), nullptr);
                EXPECT_EQ(aliceContext->currentToast()->body(), "Invitation deleted");
            },
            afterUiEvents([&] { return aliceSent->size() == 0 && aliceTab->listView()->rows().isEmpty(); }))
        .step(
            "A invites B again",
            [&] {
                if (aliceTab->navigationContext()->navigationPane()->count() > 1)
                    aliceTab->navigationContext()->navigationPane()->pop();
                invite();
            },
            afterUiEvents(bothShowIt))
        .step(
            "B ignores it and blocks A without telling",
            [&] {
                aliceOnBob = bobReceived->at(0).userUri();
                ignoreFirst(*bobTab, false, true);
            },
            afterUiEvents([&] { return bobReceived->size() == 0 && bobIgnored->size() == 1; }))
        .step(
            "A's invitation is still pending: deleting it from the sent view asks first",
            [&] {
                EXPECT_NE(aliceSent->at(0).status(), PendingContactStatus::Rejected);
                EXPECT_EQ(bobIgnored->at(0), aliceOnBob);
                aliceTab->listView()->trigger({0, 0});
            },
            afterUiEvents([&] { return topActivity(*aliceTab) == "pavui::SentRequestActivity"; }))
        .step("the delete dialog opens and nothing is deleted yet", [&] {
            topPage(*aliceTab)->findChild<wm::rillwork::AbstractActionItem*>("cancel")->trigger();
            EXPECT_NE(openDialog(), nullptr);
            EXPECT_EQ(aliceSent->size(), 1);
            for (wm::rillwork::AbstractDialog* open : wm::rillwork::AbstractDialog::openSheets()) open->close();
        });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    aliceTab.reset();
    bobTab.reset();
    aliceSent = RequestManager::PendingContacts();
    bobReceived = RequestManager::PendingContacts();
    bobIgnored.reset();
    aliceContext.reset();
    bobContext.reset();
    alice.reset();
    bob.reset();
    stopPhones(m_phones);
}

// Whole phones (messaging core and groups service each); B may hold one group.
class GroupInvitationsPageProcessTest : public test::GroupPhonesTest {
protected:
    GroupInvitationsPageProcessTest() : GroupPhonesTest("0a0c1f11", "0b0c1f12", 281) {
        b.addConfig(Service::Groups, "core.maxGroups=1\n");
    }

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
};

TEST_F(GroupInvitationsPageProcessTest, AGroupInvitationShowsOnBothSidesAndAtTheMaximumAcceptSendsNothing) {
    QSharedPointer<pavui::AllServices> alice;
    QSharedPointer<pavui::AllServices> bob;
    pavui::SpActivityContext context = pavui::SpActivityContext::create();
    std::unique_ptr<pavui::InvitationsPage> aliceTab;
    std::unique_ptr<pavui::InvitationsPage> bobTab;
    GroupManager::GroupList::Handle bobGroups;
    GroupInvitationManager::ReceivedList::Handle bobInvitations;
    const auto rowTitle = [](pavui::InvitationsPage& tab, const QVariantList& path) {
        QObject* row = tab.listView()->rowAt(path);
        auto* label = row ? row->findChild<wm::rillwork::Label*>("name") : nullptr;
        return label ? label->text() : QString();
    };
    const auto description = [](pavui::InvitationsPage& tab, const QVariantList& path) {
        QObject* row = tab.listView()->rowAt(path);
        auto* label = row ? row->findChild<wm::rillwork::Label*>("description") : nullptr;
        return label ? label->text() : QString();
    };
    pav::testing::Script script;
    wholePhonesWithIdentity(script, m_server, m_phones);
    createGroup(script, a, "Hikers", "c1");
    createGroup(script, b, "Own", "c2");
    script
        .step(
            "B's tab shows what it received, A's what it sent; B holds as many groups as it may",
            [&] {
                b.useZeld();
                bob = pavui::AllServices::create();
                bobGroups = bob->pavServices()->groupManager()->groups();
                bobInvitations = bob->pavServices()->groupManager()->groupInvitationManager()->receivedInvitations();
                bob->pavServices()->groupManager()->groupGlobalsManager()->maxGroupsAllowed();
                bobTab = std::make_unique<pavui::InvitationsPage>(bob, context);
                bobTab->activate();
                a.useZeld();
                alice = pavui::AllServices::create();
                aliceTab = std::make_unique<pavui::InvitationsPage>(alice, context);
                aliceTab->activate();
                aliceTab->page()->findChild<wm::rillwork::SegmentedControl*>("toggleView")->setSelectedIndex(1);
            },
            afterUiEvents([&] {
                return bobGroups->size() == 1 &&
                       bob->pavServices()->groupManager()->groupGlobalsManager()->maxGroupsAllowed() == 1;
            }))
        .step(
            "A invites B to its group",
            [&] {
                ASSERT_TRUE(
                    groupsUi(a).request(request("groupMemberInvite", {{"groupUri", "tuqpim://group/1"},
                                                                      {"invitee", "pavpim://user/pin/" + b.pin()},
                                                                      {"cookie", "i1"}})));
            },
            afterUiEvents([&] {
                return bobTab->listView()->rows().size() == 2 && aliceTab->listView()->rows().size() == 2 &&
                       bobTab->page()->property("numReceived").toInt() == 1 &&
                       aliceTab->page()->property("numSent").toInt() == 1 &&
                       // The names follow once the PIN lookups are answered.
                       rowTitle(*aliceTab, {0, 0}) == "Bob" && rowTitle(*bobTab, {0, 0}) == "Alice" &&
                       !description(*aliceTab, {0, 0}).endsWith(": ");
            }))
        .step("B's row names the inviter and the group; A's the invitee and the group; B accepts", [&] {
            auto* header = qobject_cast<wm::rillwork::Header*>(bobTab->listView()->rows().at(0));
            ASSERT_NE(header, nullptr);
            EXPECT_EQ(header->title(), "Group Invites");
            EXPECT_EQ(description(*bobTab, {0, 0}), "Pending: Hikers");
            EXPECT_EQ(rowTitle(*bobTab, {0, 0}), "Alice");
            EXPECT_EQ(description(*aliceTab, {0, 0}), "Pending: Hikers");
            EXPECT_EQ(rowTitle(*aliceTab, {0, 0}), "Bob");
            chooseAccept(*bobTab);
            const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
            ASSERT_EQ(open.size(), 2) << "the ignore flow under the warning";
            auto* title = open.last()->findChild<wm::rillwork::Label*>("infoTitle");
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), "Warning");
            ASSERT_EQ(bobInvitations->size(), 1);
            EXPECT_EQ(bobInvitations->at(0).state(), "New");
            for (wm::rillwork::AbstractDialog* dialog : open) dialog->close();
        });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    aliceTab.reset();
    bobTab.reset();
    bobGroups.reset();
    bobInvitations.reset();
    context.reset();
    alice.reset();
    bob.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
