#include "pavcore/core/core/detail/SlicedWork.h"

#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"

#include <chrono>
#include <utility>

namespace pav::core::detail {

SlicedWork::SlicedWork(orv::db::Database& database, Pending pending, Step step)
    : m_database(database), m_pending(std::move(pending)), m_step(std::move(step)) {}

void SlicedWork::start() {
    if (m_armed || !m_pending()) return;
    if (!m_schedule) {
        while (m_pending()) prv_slice();
        return;
    }
    m_armed = true;
    m_schedule(
        [weak = m_alive.weak()] {
            auto const self = weak.lock();
            if (!self) return;
            self->prv_slice();
            self->m_armed = false;
            self->start();
        },
        boost::posix_time::milliseconds(0));
}

void SlicedWork::prv_slice() {
    auto const until = std::chrono::steady_clock::now() + std::chrono::milliseconds(st_sliceMs);
    orv::db::Batch* const batch = m_database.batch();
    orv::db::Batch::Turn const turn(batch);
    for (std::size_t done = 0; done < st_sliceItems && m_pending(); ++done) {
        if (batch) batch->join();
        m_step();
        if (std::chrono::steady_clock::now() >= until) break;
    }
}

}  // namespace pav::core::detail
