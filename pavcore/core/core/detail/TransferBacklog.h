// Record changes and answers to peers that the store could not take when a transfer made them (a
// full disk, an I/O error): each is kept and tried again a second later, in the order made, until
// it goes. While any waits, later ones wait behind it, so that a record's states follow each other
// in order; one that went in a batch the store then lost is kept again in its place. A transfer
// thus ends on the phone and at its peer once the disk is back, without a restart.
#ifndef PAV_CORE_DETAIL_TRANSFERBACKLOG_H
#define PAV_CORE_DETAIL_TRANSFERBACKLOG_H

#include "runtime/algorithm/Liveness.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

namespace orv::db {
class Database;
}
namespace orv::io {
class AsyncLoop;
}

namespace pav::core::detail {

class TransferBacklog {
public:
    // Of an attempt: it went, it can never go, or the store failed and it is to be tried again.
    enum class Outcome { Done, Failed, Later };
    using Attempt = std::function<Outcome()>;

    static constexpr std::size_t st_maxKept = 10000;
    static constexpr long st_retryMs = 1000;

    TransferBacklog(orv::io::AsyncLoop& loop, orv::db::Database& database);
    TransferBacklog(TransferBacklog const&) = delete;
    TransferBacklog& operator=(TransferBacklog const&) = delete;

    // Attempts it now unless others wait; Later when it is kept.
    Outcome offer(Attempt attempt);
    std::size_t kept() const { return m_kept.size(); }
    // Attempts what is kept, in order, up to the first the store refuses again.
    void retry();

private:
    Outcome prv_attempt(std::uint64_t sequence, Attempt const& attempt);
    void prv_keep(std::uint64_t sequence, Attempt attempt);
    void prv_arm();

    orv::io::AsyncLoop& m_loop;
    orv::db::Database& m_database;
    std::map<std::uint64_t, Attempt> m_kept;
    std::uint64_t m_next = 0;
    bool m_armed = false;
    orv::algorithm::Liveness<TransferBacklog> m_alive{this};
};

}  // namespace pav::core::detail

#endif
