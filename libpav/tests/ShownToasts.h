// Shown toasts stay in the registry of shown ones after the test that showed them: fixtures end
// them all as they end.
#ifndef LIBPAV_TESTS_SHOWNTOASTS_H
#define LIBPAV_TESTS_SHOWNTOASTS_H

#include "platform/system/SystemToast.h"

namespace pavtest {

// Ends every shown toast as the user's dismissal would; its answer arrives on the next turn.
inline void finishShownToasts() {
    for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts())
        wm::system::SystemToast::finish(toast, wm::system::SystemUiResult::Other);
}

// Deletes every shown toast: for toasts that nobody owns (the copy toast deletes itself on its
// answer, which would wait for a turn that may never come).
inline void deleteShownToasts() {
    for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts()) delete toast;
}

}  // namespace pavtest

#endif
