#include "pavcore/core/core/DeliveryBacklog.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/log/SlogHelper.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <utility>

namespace pav::core {

namespace {
char const st_className[] = "pav::core::DeliveryBacklog";
}

DeliveryBacklog::DeliveryBacklog(orv::db::Database& database, Apply apply)
    : m_database(database), m_apply(std::move(apply)) {}

void DeliveryBacklog::offer(Item item) {
    std::uint64_t const sequence = m_next++;
    if (!m_kept.empty()) {
        prv_keep(sequence, std::move(item));
        if (!m_schedule) retry();
        return;
    }
    if (!prv_attempt(sequence, item)) prv_keep(sequence, std::move(item));
}

void DeliveryBacklog::retry() {
    m_armed = false;
    if (!m_kept.empty())
        ORV_LOG(5) << st_className << ": Applying " << m_kept.size() << " kept delivery reports and dequeue notices";
    while (!m_kept.empty()) {
        auto const first = m_kept.begin();
        if (!prv_attempt(first->first, first->second)) {
            prv_arm();
            return;
        }
        m_kept.erase(first);
    }
}

bool DeliveryBacklog::prv_attempt(std::uint64_t sequence, Item const& item) {
    if (!m_apply(item)) return false;
    orv::db::Batch* const batch = m_database.batch();
    if (batch && batch->holding()) {
        batch->afterCommit({}, [weak = m_alive.weak(), sequence, item] {
            if (auto const self = weak.lock()) self->prv_keep(sequence, item);
        });
    }
    return true;
}

void DeliveryBacklog::prv_keep(std::uint64_t sequence, Item item) {
    if (m_kept.empty())
        ORV_LOG(3) << st_className << ": The store can't take a delivery report now; keeping it, and those after it, "
                   << "to apply again every " << st_retryMs << " ms";
    m_kept.emplace(sequence, std::move(item));
    if (m_kept.size() > st_maxKept) {
        ORV_LOG(2) << st_className << ": More than " << st_maxKept
                   << " delivery reports kept; dropping the oldest, whose text keeps its last stored state until "
                      "its next send";
        m_kept.erase(m_kept.begin());
    }
    prv_arm();
}

void DeliveryBacklog::prv_arm() {
    if (m_armed || !m_schedule || m_kept.empty()) return;
    m_armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            if (auto const self = weak.lock()) self->retry();
        },
        boost::posix_time::milliseconds(st_retryMs));
}

}  // namespace pav::core
