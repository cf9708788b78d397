// Delivery reports and dequeue notices that the store could not take (a full disk, an I/O error),
// and stored texts whose send it could not record: the transport never sends a report twice, so
// each is kept, in the order they came, and applied again a second later until the store takes it;
// then the rest goes in slices on the loop (see detail::StoreBacklog). While any wait, later ones
// wait behind them, so that a text's states follow each other in order. One applied in a batch that
// the store then loses is kept again in its place.
//
// A text's send the store gives again: behind others it is let go, and so is whatever comes past
// the cap; once the kept ones are applied, what was let go is taken again, and only it (Refetch):
// the sends let go go again, in order, by their texts' ids, and the reports and dequeues let go are
// applied again, as they came (without their details). Past st_maxLetGo of those, only that some
// were let go is kept: every text not seen delivered goes again then, and its peer drops the copy.
#ifndef PAV_CORE_DELIVERYBACKLOG_H
#define PAV_CORE_DELIVERYBACKLOG_H

#include "pavcore/core/core/detail/StoreBacklog.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/RateLimiter.h"

#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace pav::core {

class DeliveryBacklog {
public:
    struct Item {
        // A transport report, the rate limiter's dequeue of a stored message, or a stored message to
        // send again.
        enum class Kind { Report, Dequeue, Send };
        Kind kind = Kind::Report;
        orv::qmt::DeliveryInfo report;
        long long messageId = 0;
        orv::qmt::RateLimiter::DequeueReason::type reason = orv::qmt::RateLimiter::DequeueReason::Sent;
        // Of a dequeue: the datagram's id, when known; of a send: the message's external id. A
        // rolled-back message's row id may meanwhile be another's.
        boost::optional<std::uint32_t> packetId;
        boost::optional<std::int32_t> externalId;
        // Of a send: a text the UI sent while others waited here, which goes as it would have then.
        bool first = false;
    };
    // What was let go since the last take-again.
    struct LetGo {
        // The sends, by their messages' ids.
        std::set<std::int64_t> sends;
        // The reports and dequeues, in the order they came.
        std::vector<Item> applied;
        // Past st_maxLetGo: every text not seen delivered goes again.
        bool everything = false;
    };
    // True when the item is applied, or can never be (nothing to apply it to); false when the store failed.
    using Apply = std::function<bool(Item const&)>;
    // Takes again what was let go: how many, or none when the store failed.
    using Refetch = std::function<boost::optional<std::size_t>(LetGo const&)>;
    using Schedule = detail::StoreBacklog::Schedule;

    static constexpr std::size_t st_maxKept = detail::StoreBacklog::st_maxKept;
    static constexpr long st_retryMs = detail::StoreBacklog::st_retryMs;
    // The sends, reports and dequeues let go that are kept for the take-again (a few dozen bytes each).
    static constexpr std::size_t st_maxLetGo = 100000;

    DeliveryBacklog(orv::db::Database& database, Apply apply, Refetch refetch);
    DeliveryBacklog(DeliveryBacklog const&) = delete;
    DeliveryBacklog& operator=(DeliveryBacklog const&) = delete;

    // How retries are timed; without one, a kept item is tried again with the next one offered.
    void setSchedule(Schedule schedule) { m_kept.setSchedule(std::move(schedule)); }
    void offer(Item item);
    // Keeps it behind the others without applying it now: the store has just refused it.
    void keep(Item item);
    std::size_t kept() const { return m_kept.kept(); }
    // Let go, to take again from the store once the kept ones are applied.
    std::size_t letGo() const { return m_kept.letGo(); }
    // The store refused the first one kept; it is tried again every st_retryMs.
    bool waiting() const { return m_kept.waiting(); }
    // Applies what is kept, in order, up to the first the store refuses again.
    void retry() { m_kept.retry(); }

private:
    detail::StoreBacklog::Item prv_item(Item item);
    void prv_letGo(Item const& item);

    Apply m_apply;
    Refetch m_refetch;
    LetGo m_letGo;
    detail::StoreBacklog m_kept;
};

}  // namespace pav::core

#endif
