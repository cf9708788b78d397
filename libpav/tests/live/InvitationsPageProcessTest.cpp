// The invitations tab on two whole phones (their messaging cores, the test server relaying the
// datagrams, each core with its identity account): A invites B with a security question; B's tab
// counts and shows it, a tap marks it read and opens the request screen, where B accepts into a
// category with the answer " blue "; both databases then hold each other as contacts.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/Category.h"
#include "pav/ContactManager.h"
#include "pav/InvitationProperties.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pav/UserUri.h"
#include "pavui/Activity.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/InvitationsPage.h"
#include "pavui/NavigationContext.h"
#include "pavui/ReceivedRequestActivity.h"
#include "pavui/SmartTextArea.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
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

class InvitationsPageProcessTest : public test::GroupPhonesTest {
protected:
    InvitationsPageProcessTest() : GroupPhonesTest("0a0c1f01", "0b0c1f02", 271) {}

    // Both cores learn their identity accounts, then skip the rest of the setup.
    void startWithIdentity(orv::test::Script& script) {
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
    orv::test::Script script;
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

}  // namespace
}  // namespace pav
