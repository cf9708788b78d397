// The invitation composer on two whole phones (their messaging cores, the test server relaying the
// datagrams): A types B's PIN, which becomes a PIN token, sets an own security question and an
// answer padded with blanks and sends; B's core lists the invitation with the question as typed.
#include "GroupPhonesTest.h"
#include "QtSteps.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/RequestManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/SmartTextArea.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/SystemToast.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using namespace pav::testing::phone;
using test::afterUiEvents;

class ComposeInviteProcessTest : public test::GroupPhonesTest {
protected:
    ComposeInviteProcessTest() : GroupPhonesTest("0a0c1e01", "2a3b4c5d", 251) {}

    test::TemporaryHome m_home;
    const test::AssetDir m_assets{"libpav/assets"};
};

void typeInto(pavui::ComposeInviteActivity& activity, const char* field, const QString& text) {
    auto* area = activity.page()->findChild<pavui::SmartTextArea*>(field);
    ASSERT_NE(area, nullptr) << field;
    area->textArea()->type(text);
    area->textArea()->submit();
}

TEST_F(ComposeInviteProcessTest, APinTypedOnTheComposePageInvitesWithTheSecurityQuestion) {
    QSharedPointer<PAVServices> bob;
    RequestManager::PendingContacts received;
    QSharedPointer<pavui::AllServices> alice;
    pavui::SpActivityContext context = pavui::SpActivityContext::create();
    std::unique_ptr<pavui::ComposeInviteActivity> page;
    int finished = 0;
    pav::testing::Script script;
    startPhones(script, m_server, m_phones, {Service::Core});
    setUpPhones(script, m_server, m_phones);
    script
        .step(
            "B's UI follows its received invitations",
            [&] {
                b.useZeld();
                bob = PAVServices::create();
                received = bob->requestManager()->pendingContacts(RequestManager::Received);
            },
            afterUiEvents([&] { return !bob->requestManager()->isLoading(); }))
        .step(
            "A opens the compose page with security questions on",
            [&] {
                a.useZeld();
                alice = pavui::AllServices::create();
                alice->pavServices()->optionsManager()->setValue("showSecurityQuestionOnInvites", true);
                page = std::make_unique<pavui::ComposeInviteActivity>(
                    alice, context, [&] { ++finished; }, QString(), QString());
                ASSERT_NE(page->page(), nullptr);
            },
            afterUiEvents([&] {
                auto* category = page->page()->findChild<wm::rillwork::DropDown*>("category");
                return !alice->pavServices()->contactManager()->contactsLoading() && category->count() > 0;
            }))
        .step(
            "A types B's PIN, a question and the answer \" blue \", and sends",
            [&] {
                const QList<wm::rillwork::tokenentry::TokenData*> offered = page->tokenEntry()->typeQuery("2a3b4c5d");
                ASSERT_FALSE(offered.isEmpty());
                EXPECT_EQ(offered.first()->title(), "PIN: 2A3B4C5D");
                ASSERT_TRUE(page->tokenEntry()->pick(0));
                page->page()->findChild<wm::rillwork::DropDown*>("securityDropDown")->setSelectedIndex(3);
                typeInto(*page, "questionField", " Favourite colour? ");
                typeInto(*page, "answerField", " blue ");
                auto* send = page->page()->findChild<wm::rillwork::ActionItem*>("sendAction");
                ASSERT_TRUE(send->isEnabled());
                send->trigger();
            },
            afterUiEvents([&] { return finished == 1 && received->size() == 1; }))
        .step("B's core lists the invitation with the question as typed", [&] {
            ASSERT_NE(context->currentToast(), nullptr);
            EXPECT_EQ(context->currentToast()->body(), "Invitation sent");
            const PendingContact invitation = received->at(0);
            EXPECT_EQ(invitation.greeting(), "I'd like to invite you to chat over Wintermoss Vazozizur.");
            EXPECT_EQ(invitation.securityQuestion(), " Favourite colour? ");
            EXPECT_TRUE(invitation.incoming());
        });
    const std::string stuck = script.run(m_loop, 90000);
    if (!stuck.empty())
        ADD_FAILURE() << "stuck at \"" << stuck << "\"\n" << logTails(m_phones) << m_log.lines.join('\n').toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    page.reset();
    received = RequestManager::PendingContacts();
    context.reset();
    alice.reset();
    bob.reset();
    stopPhones(m_phones);
}

}  // namespace
}  // namespace pav
