#include "pavcore/core/core/DeliveryBacklog.h"

#include <utility>

namespace pav::core {

DeliveryBacklog::DeliveryBacklog(orv::db::Database& database, Apply apply, Refetch refetch)
    : m_apply(std::move(apply)),
      m_refetch(std::move(refetch)),
      m_kept(database,
             {"pav::core::DeliveryBacklog", "a text's send or delivery report", "texts' sends and delivery reports",
              "texts' sends, delivery reports and dequeues again"},
             [this]() -> boost::optional<std::size_t> {
                 boost::optional<std::size_t> const taken = m_refetch(m_letGo);
                 if (taken) m_letGo = LetGo{};
                 return taken;
             }) {}

detail::StoreBacklog::Item DeliveryBacklog::prv_item(Item item) {
    using Outcome = detail::StoreBacklog::Outcome;
    bool const stored = item.kind == Item::Kind::Send;
    Item kept = item;
    kept.report.details.clear();
    return {[this, item = std::move(item)] { return m_apply(item) ? Outcome::Done : Outcome::Later; },
            [this, kept = std::move(kept)] { prv_letGo(kept); }, stored};
}

void DeliveryBacklog::prv_letGo(Item const& item) {
    if (m_letGo.everything) return;
    if (m_letGo.sends.size() + m_letGo.applied.size() >= st_maxLetGo) {
        m_letGo = LetGo{};
        m_letGo.everything = true;
        return;
    }
    if (item.kind == Item::Kind::Send)
        m_letGo.sends.insert(item.messageId);
    else
        m_letGo.applied.push_back(item);
}

void DeliveryBacklog::offer(Item item) { m_kept.offer(prv_item(std::move(item))); }

void DeliveryBacklog::keep(Item item) { m_kept.keep(prv_item(std::move(item))); }

}  // namespace pav::core
