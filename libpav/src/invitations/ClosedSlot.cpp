#include "pavui/ClosedSlot.h"

namespace pavui {

ClosedSlot::ClosedSlot(const QObject* receiver, const char* slot) {
    if (receiver && slot)
        m_connect = [receiver, slot](wm::rillwork::AbstractDialog* dialog) {
            QObject::connect(dialog, SIGNAL(closed()), receiver, slot);
        };
}

void ClosedSlot::connectTo(wm::rillwork::AbstractDialog* dialog) const {
    if (m_connect && dialog) m_connect(dialog);
}

}  // namespace pavui
