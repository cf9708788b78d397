#include "iface/EventQueue.h"

#include "iface/Log.h"

#include <QtCore/QString>

#include <exception>

namespace iface {

namespace {

void runEntry(const FunctionList<void()>::Entry& entry) {
    if (!entry->context) return;
    try {
        entry->functor();
    } catch (const std::exception& e) {
        Log::write("EventQueue", __LINE__, 2,
                   QStringLiteral("Queued functor threw: %1").arg(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        Log::write("EventQueue", __LINE__, 2, QStringLiteral("Queued functor threw"));
    }
}

}  // namespace

void EventQueue::execute() {
    QList<FunctionList<void()>::Entry> batch;
    int next = 0;
    for (;;) {
        const QList<FunctionList<void()>::Entry> priority = m_priority.take();
        for (const auto& entry : priority) runEntry(entry);
        if (next < batch.size()) {
            runEntry(batch[next]);
            ++next;
        } else {
            batch = m_normal.take();
            next = 0;
        }
        if (m_priority.isEmpty() && batch.isEmpty()) return;
    }
}

}  // namespace iface
