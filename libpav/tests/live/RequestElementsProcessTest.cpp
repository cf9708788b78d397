// One-shot keyed requests against A's messaging core, B its contact by invitation: the list
// "pinToUser" answers each request under its own cookie, a PIN the core does not know reads as an
// empty user, and a receiver deleted before the answer suppresses its callback.
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/ContactManager.h"
#include "pav/PAVServices.h"
#include "pav/PinToUser.h"
#include "pavui/AllServices.h"
#include "pavui/chats/RequestElementsForMap.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::phone::Service;
using Pins = RequestElementsForMap<QString, pav::PinToUser>;

class RequestElementsProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    QSharedPointer<Pins> pins() const {
        return Pins::create(m_ui->pavServices()->listApiMultiplexer(), pav::PinToUser::jsonAdapter(), "pinToUser",
                            QString());
    }

    pav::test::TemporaryHome m_home;
    QSharedPointer<AllServices> m_ui;
};

TEST_F(RequestElementsProcessTest, PinLookupsAnswerTheirOwnRequestOnly) {
    const QString pinB = QString::fromStdString(m_b.pin()).toLower();
    const QString unknown = "0f0f0f0f";
    QSharedPointer<Pins> known;
    QSharedPointer<Pins> other;
    QSharedPointer<Pins> dropped;
    std::unique_ptr<QObject> goneReceiver;
    QObject receiver;
    int knownCalls = 0;
    int otherCalls = 0;
    int droppedCalls = 0;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::makeContactsByInvitation(script, {&m_a, &m_b});
    script
        .step(
            "A's UI knows its contact B",
            [&] {
                m_ui = uiOf(m_a);
                m_ui->pavServices()->contactManager()->contacts();
            },
            afterUiEvents([&] { return m_ui->pavServices()->contactManager()->contacts().size() == 1; }))
        .step(
            "three lookups at once: B's PIN, an unknown PIN, and B's PIN for a receiver that goes at once",
            [&] {
                known = pins();
                other = pins();
                dropped = pins();
                goneReceiver = std::make_unique<QObject>();
                dropped->request(pinB, goneReceiver.get(), [&] { ++droppedCalls; });
                known->request(pinB, &receiver, [&] { ++knownCalls; });
                other->request(unknown, &receiver, [&] { ++otherCalls; });
                goneReceiver.reset();
            },
            afterUiEvents([&] { return knownCalls == 1 && otherCalls == 1; }))
        .step("each answer reached its own request; the gone receiver was never called", [&] {
            EXPECT_EQ((*known)[pinB].userUri(), m_ui->pavServices()->contactManager()->contacts().at(0).uri());
            EXPECT_FALSE(known->results().contains(unknown));
            EXPECT_FALSE(other->results().contains(pinB));
            EXPECT_TRUE((*other)[unknown].userUri().isEmpty());
            // Its answer came before the later ones, and was stored without a call.
            EXPECT_FALSE((*dropped)[pinB].userUri().isEmpty());
            EXPECT_EQ(droppedCalls, 0);
        });
    EXPECT_EQ(run(script), "");
    known.reset();
    other.reset();
    dropped.reset();
    m_ui.reset();
    pav::testing::phone::stopPhones({&m_a, &m_b});
}

}  // namespace
}  // namespace pavui
