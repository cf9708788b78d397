#include "pavcore/core/core/DeliveryBacklog.h"

#include <utility>

namespace pav::core {

DeliveryBacklog::DeliveryBacklog(orv::db::Database& database, Apply apply)
    : m_apply(std::move(apply)),
      m_kept(database, {"pav::core::DeliveryBacklog", "a delivery report", "delivery reports and dequeue notices",
                        "whose text keeps its last stored state until its next send"}) {}

void DeliveryBacklog::offer(Item item) {
    using Outcome = detail::StoreBacklog::Outcome;
    m_kept.offer([this, item = std::move(item)] { return m_apply(item) ? Outcome::Done : Outcome::Later; });
}

}  // namespace pav::core
