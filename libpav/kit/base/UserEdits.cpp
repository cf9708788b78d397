#include "pavui/UserEdits.h"

namespace pavui {

void UserEdits::program(const std::function<void()>& change) {
    ++m_programming;
    change();
    --m_programming;
}

void UserEdits::prv_changed() {
    if (m_programming == 0 && sender()) m_edited.insert(sender());
}

}  // namespace pavui
