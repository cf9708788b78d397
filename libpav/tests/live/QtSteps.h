// Test helper: the UI's Qt events run inside the steps of a story on the service loop, so that the
// UI's pipe and the processes it talks to move together.
#ifndef PAV_LIBPAV_TESTS_LIVE_QTSTEPS_H
#define PAV_LIBPAV_TESTS_LIVE_QTSTEPS_H

#include <QtCore/QCoreApplication>

#include <functional>

namespace pav::test {

// The condition of a step, checked after the UI's pending events ran.
inline std::function<bool()> afterUiEvents(std::function<bool()> condition) {
    return [condition] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return condition();
    };
}

}  // namespace pav::test

#endif
