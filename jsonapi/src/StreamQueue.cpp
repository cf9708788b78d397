#include "pav/StreamQueue.h"

#include "iface/detail/subscriptions.h"

namespace pav {

StreamQueue::StreamQueue(QSharedPointer<iface::Realm> realm) : m_realm(std::move(realm)) {}

int StreamQueue::enqueue(const Job& job) {
    if (m_jobs.empty()) prv_post();
    const int id = m_nextId++;
    m_jobs.emplace_back(id, job);
    return id;
}

void StreamQueue::next() { prv_post(); }

void StreamQueue::remove(int id) {
    m_jobs.remove_if([id](const std::pair<int, Job>& job) { return job.first == id; });
}

void StreamQueue::prv_post() {
    iface::detail::postPriority(m_realm, this, [this] { prv_run(); });
}

void StreamQueue::prv_run() {
    if (m_jobs.empty()) return;
    const Job job = m_jobs.back().second;
    m_jobs.pop_back();
    if (job) job();
}

}  // namespace pav
