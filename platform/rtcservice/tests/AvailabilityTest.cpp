#include "platform/rtcservice/QAvailability.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace wm::rtcservice;

namespace {

class Listener : public QObject {
    Q_OBJECT
public:
    QList<QAvailability::ContactState> states;
public slots:
    void onState(wm::rtcservice::QAvailability::ContactState state) { states << state; }
signals:
    void stateChanged(wm::rtcservice::QAvailability::ContactState state);
};

TEST(AvailabilityTest, IconsFollowTheScriptedPresenceAndCallsAreRecorded) {
    AvailabilityIconData::reset();
    AvailabilityIconData::setIcon("2100000A", true, AvailabilityIconType::VideoOnline);
    QAvailability::ContactState alice = QAvailability::contactState("2100000A", 1);
    EXPECT_EQ(alice.kind, 1);
    EXPECT_EQ(QAvailability::contactState("bob@example.com").kind, 0);

    AvailabilityIconData icon = AvailabilityIconData::fromContact(alice);
    EXPECT_TRUE(icon.isVisible());
    EXPECT_EQ(icon.type(), AvailabilityIconType::VideoOnline);
    EXPECT_TRUE(icon.startCall());
    EXPECT_FALSE(AvailabilityIconData::fromContact(QAvailability::contactState("2100000B")).startCall());
    EXPECT_EQ(AvailabilityIconData::startedCalls(), QStringList{"2100000A"});
}

TEST(AvailabilityTest, ContactStateCrossesQueuedConnectionsAndVariants) {
    int argc = 1;
    char name[] = "rtcservice_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    registerMetaTypes();
    Listener listener;
    ASSERT_TRUE(QObject::connect(&listener, SIGNAL(stateChanged(wm::rtcservice::QAvailability::ContactState)),
                                 &listener, SLOT(onState(wm::rtcservice::QAvailability::ContactState)),
                                 Qt::QueuedConnection));
    QAvailability::ContactState state = QAvailability::contactState("2100000A", 2);
    emit listener.stateChanged(state);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(listener.states.size(), 1);
    EXPECT_EQ(listener.states[0], state);

    QAvailabilityDataModel model;
    model.append(QVariant::fromValue(state));
    QSignalSpy updated(&model, &QAvailabilityDataModel::itemUpdated);
    model.replace(0, QVariant::fromValue(QAvailability::contactState("2100000A", 0)));
    EXPECT_EQ(updated.size(), 1);
    EXPECT_EQ(model.value(0).value<QAvailability::ContactState>().state, 0);

    QVChatStatus status;
    QSignalSpy policy(&status, &QVChatStatus::vchatPolicyChanged);
    EXPECT_EQ(status.vchatPolicy(), QVChatStatus::VChatAllowed);
    QVChatStatus::setVChatPolicy(QVChatStatus::VChatNotAllowed);
    EXPECT_EQ(policy.size(), 1);
    QVChatStatus::setVChatPolicy(QVChatStatus::VChatAllowed);
}

}  // namespace

#include "AvailabilityTest.moc"
