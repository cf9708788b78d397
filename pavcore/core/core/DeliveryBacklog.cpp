#include "pavcore/core/core/DeliveryBacklog.h"

#include <utility>

namespace pav::core {

DeliveryBacklog::DeliveryBacklog(orv::db::Database& database, Apply apply)
    : m_apply(std::move(apply)),
      m_kept(database,
             {"pav::core::DeliveryBacklog", "a text's send or delivery report", "texts' sends and delivery reports",
              "whose text keeps its last stored state until its next send"}) {}

detail::StoreBacklog::Attempt DeliveryBacklog::prv_attempt(Item item) {
    using Outcome = detail::StoreBacklog::Outcome;
    return [this, item = std::move(item)] { return m_apply(item) ? Outcome::Done : Outcome::Later; };
}

void DeliveryBacklog::offer(Item item) { m_kept.offer(prv_attempt(std::move(item))); }

void DeliveryBacklog::keep(Item item) { m_kept.keep(prv_attempt(std::move(item))); }

}  // namespace pav::core
