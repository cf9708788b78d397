// The invitation card on two phones' cores: the contacts application invokes A's card with B's PIN
// and name, the compose page opens with B's token, Send invites B, B's core lists the invitation and
// A's card ends "closed".
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/RequestManager.h"
#include "pavui/ActivityContext.h"
#include "pavui/app/CardComposer.h"
#include "pavui/invitations/ComposeInviteActivity.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/tokenentry/TokenEntry.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::phone::Service;
using wm::system::InvokeManager;

class InvitationCardProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    InvitationCardProcessTest() { InvokeManager::reset(); }
    ~InvitationCardProcessTest() override {
        if (auto* application = wm::rillwork::Application::instance()) application->setScene(nullptr);
        delete m_card.data();
        m_pane.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_received = pav::RequestManager::PendingContacts();
        m_alice.reset();
        m_bob.reset();
        m_a.stop();
        m_b.stop();
        InvokeManager::reset();
    }
    ComposeInviteActivity* composePage() const {
        wm::rillwork::Page* page = m_pane->top();
        return page ? qobject_cast<ComposeInviteActivity*>(page->property("PROP_ACT").value<QPointer<Activity>>())
                    : nullptr;
    }

    pav::test::TemporaryHome m_home;
    const pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<AllServices> m_alice;
    QSharedPointer<AllServices> m_bob;
    pav::RequestManager::PendingContacts m_received;
    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    InvokeManager m_invokeManager;
    QPointer<CardComposer> m_card;
};

TEST_F(InvitationCardProcessTest, ACardOpenedWithBsPinInvitesB) {
    const QString bPin = QString::fromStdString(m_b.pin());
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
    script
        .step(
            "B's UI follows its received invitations",
            [this] {
                m_bob = uiOf(m_b);
                m_received = m_bob->pavServices()->requestManager()->pendingContacts(pav::RequestManager::Received);
                m_received->size();
            },
            afterUiEvents([this] { return !m_bob->pavServices()->requestManager()->isLoading(); }))
        .step(
            "the contacts application invokes A's card with B's PIN and name",
            [&] {
                m_alice = uiOf(m_a);
                QObject::connect(&m_invokeManager, &InvokeManager::invoked, [this](const wm::system::InvokeRequest& r) {
                    m_card = new CardComposer(
                        PageContext{SpNavigationContext::create(m_pane.get()), SpActivityContext::create(), m_alice},
                        &m_invokeManager, r,
                        [](const SpActivityContext&, const SpNavigationContext&) { return nullptr; });
                });
                wm::system::InvokeRequest request;
                request.setTarget("sys.pav.invitehandler");
                request.setAction("wm.action.INVITEPAV");
                request.setUri(QUrl("pin:" + bPin.toLower()));
                request.setSource(wm::system::InvokeSource(3, "sys.pim.contacts.app"));
                request.setData(wm::PpsObject::encode({{"displayName", "Bob"}}));
                InvokeManager::deliverInvocation(request);
                ASSERT_NE(composePage(), nullptr);
                const auto tokens = composePage()->tokenEntry()->tokens();
                ASSERT_EQ(tokens.size(), 1);
                EXPECT_EQ(tokens.first()->title(), "Bob");
                EXPECT_EQ(tokens.first()->miscellaneous().toMap().value("value").toString(), bPin.toUpper());
            },
            afterUiEvents([this] {
                auto* category = composePage()->page()->findChild<wm::rillwork::DropDown*>("category");
                return !m_alice->pavServices()->contactManager()->contactsLoading() && category->count() > 0;
            }))
        .step(
            "A sends",
            [this] {
                auto* send = composePage()->page()->findChild<wm::rillwork::ActionItem*>("sendAction");
                ASSERT_TRUE(send->isEnabled());
                send->trigger();
            },
            afterUiEvents([this] { return m_received->size() == 1 && !InvokeManager::cardsDone().isEmpty(); }))
        .step("B's core lists the invitation and A's card is closed", [this] {
            const pav::PendingContact invitation = m_received->at(0);
            EXPECT_TRUE(invitation.incoming());
            EXPECT_EQ(invitation.greeting(), "I'd like to invite you to chat over Wintermoss Vazozizur.");
            ASSERT_EQ(InvokeManager::cardsDone().size(), 1);
            EXPECT_EQ(InvokeManager::cardsDone().first().reason(), "closed");
        });
    EXPECT_EQ(run(script), "");
}

}  // namespace
}  // namespace pavui
