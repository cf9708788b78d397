// Test helper: runs the Qt events of the thread until a condition holds.
#ifndef PAV_JSONAPI_TESTS_QTPUMP_H
#define PAV_JSONAPI_TESTS_QTPUMP_H

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>

#include <functional>

namespace pav::test {

// True once the condition holds; false when it still does not after the time given.
inline bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (condition()) return true;
        if (elapsed.elapsed() > timeoutMs) return false;
        QThread::msleep(1);
    }
}

}  // namespace pav::test

#endif
