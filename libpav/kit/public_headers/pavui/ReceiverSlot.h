// A receiver and one of its slots, handed to an object that connects it to one of its own signals
// later. The slot's member pointer itself is connected, so the slot runs on the receiver's thread,
// sees its sender() and runs no more once the receiver is gone. Args are the slot's parameters; a
// wrong slot name or a slot that does not fit the signal fails the build.
#ifndef PAVUI_RECEIVERSLOT_H
#define PAVUI_RECEIVERSLOT_H

#include <QtCore/QObject>

#include <type_traits>

namespace pavui {

template <class... Args>
class ReceiverSlot {
public:
    using Slot = void (QObject::*)(Args...);

    // Connects nothing.
    ReceiverSlot() = default;
    ReceiverSlot(std::nullptr_t) {}
    // Nothing is connected when the receiver is null.
    template <class Receiver, class Owner>
    ReceiverSlot(const Receiver* receiver, void (Owner::*slot)(Args...))
        : m_receiver(receiver), m_slot(static_cast<Slot>(slot)) {
        static_assert(std::is_base_of<Owner, Receiver>::value, "the slot is not the receiver's");
    }

    explicit operator bool() const { return m_receiver && m_slot; }

    // From now on the sender's signal calls the slot; nothing without a receiver or a sender.
    template <class Sender, class Signal>
    QMetaObject::Connection connect(const Sender* sender, Signal signal,
                                    Qt::ConnectionType type = Qt::AutoConnection) const {
        if (!*this || !sender) return {};
        return QObject::connect(sender, signal, m_receiver, m_slot, type);
    }
    // Undoes connect.
    template <class Sender, class Signal>
    bool disconnect(const Sender* sender, Signal signal) const {
        return *this && sender && QObject::disconnect(sender, signal, m_receiver, m_slot);
    }

private:
    const QObject* m_receiver = nullptr;
    Slot m_slot = nullptr;
};

template <class Receiver, class Owner, class... Args>
ReceiverSlot(const Receiver*, void (Owner::*)(Args...)) -> ReceiverSlot<Args...>;

}  // namespace pavui

#endif
