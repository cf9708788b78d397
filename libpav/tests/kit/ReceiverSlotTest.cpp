// A receiver's slot handed over and connected later: it runs on each signal with the signal's
// arguments and sender, not without a receiver, and no more once the receiver is gone or it is
// disconnected.
#include "pavui/ReceiverSlot.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

#include <memory>

namespace pavui {
namespace {

class Sender : public QObject {
    Q_OBJECT
signals:
    void fired();
    void counted(int n);
};

class Receiver : public QObject {
    Q_OBJECT
public:
    explicit Receiver(int& calls) : m_calls(calls) {}

    const QObject* lastSender = nullptr;

public slots:
    void count() {
        ++m_calls;
        lastSender = sender();
    }
    void add(int n) { m_calls += n; }

private:
    int& m_calls;
};

TEST(ReceiverSlot, TheSlotRunsOnEachSignal) {
    Sender sender;
    int calls = 0;
    Receiver receiver(calls);
    const ReceiverSlot target(&receiver, &Receiver::count);
    EXPECT_TRUE(target);
    target.connect(&sender, &Sender::fired);
    emit sender.fired();
    emit sender.fired();
    EXPECT_EQ(calls, 2);
}

TEST(ReceiverSlot, WithoutAReceiverNothingIsConnected) {
    Sender sender;
    const ReceiverSlot target;
    EXPECT_FALSE(target);
    target.connect(&sender, &Sender::fired);
    emit sender.fired();
}

TEST(ReceiverSlot, AGoneReceiverHearsNoMore) {
    Sender sender;
    int calls = 0;
    auto receiver = std::make_unique<Receiver>(calls);
    ReceiverSlot(receiver.get(), &Receiver::count).connect(&sender, &Sender::fired);
    emit sender.fired();
    receiver.reset();
    emit sender.fired();
    EXPECT_EQ(calls, 1);
}

TEST(ReceiverSlot, TheSlotSeesItsSender) {
    Sender sender;
    int calls = 0;
    Receiver receiver(calls);
    ReceiverSlot(&receiver, &Receiver::count).connect(&sender, &Sender::fired);
    emit sender.fired();
    EXPECT_EQ(receiver.lastSender, &sender);
}

TEST(ReceiverSlot, TheSlotGetsTheSignalsArguments) {
    Sender sender;
    int calls = 0;
    Receiver receiver(calls);
    const ReceiverSlot<int> target(&receiver, &Receiver::add);
    target.connect(&sender, &Sender::counted);
    emit sender.counted(3);
    emit sender.counted(4);
    EXPECT_EQ(calls, 7);
}

TEST(ReceiverSlot, ADisconnectedSlotHearsNoMore) {
    Sender sender;
    int calls = 0;
    Receiver receiver(calls);
    const ReceiverSlot target(&receiver, &Receiver::count);
    target.connect(&sender, &Sender::fired);
    emit sender.fired();
    EXPECT_TRUE(target.disconnect(&sender, &Sender::fired));
    emit sender.fired();
    EXPECT_EQ(calls, 1);
}

TEST(ReceiverSlot, ASlotOfTheBaseClassServes) {
    Sender sender;
    int calls = 0;
    QPointer<Receiver> receiver(new Receiver(calls));
    ReceiverSlot(receiver.data(), &QObject::deleteLater).connect(&sender, &Sender::fired);
    emit sender.fired();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(receiver.isNull());
}

}  // namespace
}  // namespace pavui

#include "ReceiverSlotTest.moc"
