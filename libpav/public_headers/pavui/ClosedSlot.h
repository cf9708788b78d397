// Where a dialog's or sheet's closed() goes: a receiver's slot, or nowhere. The slot is a member
// pointer; the SLOT() text form stays for callers that still pass one.
#ifndef PAVUI_CLOSEDSLOT_H
#define PAVUI_CLOSEDSLOT_H

#include "platform/rillwork/Dialogs.h"

#include <QtCore/QObject>

#include <functional>
#include <type_traits>

namespace pavui {

class ClosedSlot {
public:
    ClosedSlot() = default;
    // Nothing is connected when either is null.
    ClosedSlot(const QObject* receiver, const char* slot);
    template <class Receiver, class Slot, std::enable_if_t<std::is_member_function_pointer<Slot>::value, int> = 0>
    ClosedSlot(const Receiver* receiver, Slot slot) {
        if (receiver && slot)
            m_connect = [receiver, slot](wm::rillwork::AbstractDialog* dialog) {
                QObject::connect(dialog, &wm::rillwork::AbstractDialog::closed, receiver, slot);
            };
    }

    // Connects the dialog's closed() to the slot; nothing without a slot or a dialog.
    void connectTo(wm::rillwork::AbstractDialog* dialog) const;

private:
    std::function<void(wm::rillwork::AbstractDialog*)> m_connect;
};

}  // namespace pavui

#endif
