#include "pavui/giveBackFreedMemory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pavui {

namespace {

// Long enough for the deferred deletions and the realm's queued releases to have run.
const int st_delayMs = 250;

}  // namespace

void giveBackFreedMemorySoon() {
#ifdef __GLIBC__
    static QPointer<QTimer> st_timer;
    if (!st_timer) {
        if (!QCoreApplication::instance()) return;
        st_timer = new QTimer(QCoreApplication::instance());
        st_timer->setSingleShot(true);
        st_timer->setInterval(st_delayMs);
        QObject::connect(st_timer, &QTimer::timeout, st_timer, [] { ::malloc_trim(0); });
    }
    if (!st_timer->isActive()) st_timer->start();
#endif
}

}  // namespace pavui
