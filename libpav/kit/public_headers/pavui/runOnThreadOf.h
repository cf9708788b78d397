// Runs work on the thread of an object, waiting for it when called from another thread.
#ifndef PAVUI_RUNONTHREADOF_H
#define PAVUI_RUNONTHREADOF_H

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QThread>

namespace pavui {

template <class Work>
void runOnThreadOf(QObject* owner, Work work) {
    if (QThread::currentThread() == owner->thread())
        work();
    else
        QMetaObject::invokeMethod(owner, work, Qt::BlockingQueuedConnection);
}

}  // namespace pavui

#endif
