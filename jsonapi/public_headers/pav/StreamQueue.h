// Stream-starting jobs run one at a time, newest first (what is on screen was asked for last): a
// job runs when the queue turns, and the next one only after its owner calls next() because the
// stream it started has ended. UI thread only.
#ifndef PAV_STREAMQUEUE_H
#define PAV_STREAMQUEUE_H

#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

#include <list>
#include <utility>

namespace iface {
class Realm;
}

namespace pav {

class StreamQueue : public QObject {
public:
    using Job = boost::function<void()>;

    explicit StreamQueue(QSharedPointer<iface::Realm> realm);
    StreamQueue(const StreamQueue&) = delete;
    StreamQueue& operator=(const StreamQueue&) = delete;

    // The job's id, for remove.
    int enqueue(const Job& job);
    // The stream of the job that ran last has ended: the next job may run.
    void next();
    // Drops the job if it has not run yet.
    void remove(int id);
    int size() const { return static_cast<int>(m_jobs.size()); }

private:
    void prv_post();
    void prv_run();

    int m_nextId = 0;
    std::list<std::pair<int, Job>> m_jobs;
    QSharedPointer<iface::Realm> m_realm;
};

}  // namespace pav

#endif
