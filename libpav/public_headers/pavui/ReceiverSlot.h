// A receiver and one of its slots without arguments, handed to an object that connects it to one of
// its own signals later. The receiver is the connection's context: the slot runs on its thread, and
// no more once the receiver is gone. A wrong slot name fails the build.
#ifndef PAVUI_RECEIVERSLOT_H
#define PAVUI_RECEIVERSLOT_H

#include <QtCore/QObject>

#include <functional>

namespace pavui {

class ReceiverSlot {
public:
    // Connects nothing.
    ReceiverSlot() = default;
    template <class Receiver, class Slot>
    ReceiverSlot(Receiver* receiver, Slot slot)
        : m_receiver(receiver), m_call([receiver, slot] { (receiver->*slot)(); }) {}

    explicit operator bool() const { return m_receiver; }

    // From now on the sender's signal calls the slot; nothing without a receiver.
    template <class Sender, class Signal>
    void connect(Sender* sender, Signal signal) const {
        if (m_receiver) QObject::connect(sender, signal, m_receiver, m_call);
    }

private:
    QObject* m_receiver = nullptr;
    std::function<void()> m_call;
};

}  // namespace pavui

#endif
