#include "pavcore/core/core/DeliveryBacklog.h"

#include <algorithm>
#include <utility>

namespace pav::core {

DeliveryBacklog::DeliveryBacklog(orv::db::Database& database, Apply apply, Refetch refetch)
    : m_apply(std::move(apply)),
      m_refetch(std::move(refetch)),
      m_kept(database,
             {"pav::core::DeliveryBacklog", "a text's send or delivery report", "texts' sends and delivery reports",
              "texts not seen delivered again from the store"},
             [this]() -> boost::optional<std::size_t> {
                 boost::optional<std::size_t> const taken = m_refetch(m_letGoFrom.value_or(0));
                 if (taken) m_letGoFrom = boost::none;
                 return taken;
             }) {}

detail::StoreBacklog::Item DeliveryBacklog::prv_item(Item item) {
    using Outcome = detail::StoreBacklog::Outcome;
    // A report names its datagram only: every text not seen delivered goes again.
    std::int64_t const from = item.kind == Item::Kind::Report ? 0 : item.messageId;
    bool const stored = item.kind == Item::Kind::Send;
    return {[this, item = std::move(item)] { return m_apply(item) ? Outcome::Done : Outcome::Later; },
            [this, from] { m_letGoFrom = std::min(m_letGoFrom.value_or(from), from); }, stored};
}

void DeliveryBacklog::offer(Item item) { m_kept.offer(prv_item(std::move(item))); }

void DeliveryBacklog::keep(Item item) { m_kept.keep(prv_item(std::move(item))); }

}  // namespace pav::core
