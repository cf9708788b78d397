// The transfer manager's backlog of what the store could not take (see StoreBacklog): the updates
// of transfer records and the answers to peers, kept in order. Past the cap what comes is let go
// into a smaller form of its own: a record's updates merged into one per record (its later fields
// over its earlier ones), the answers in the order made; once the kept ones are applied those are
// offered again, in that order, the UI told of the records it was to hear of.
#ifndef PAV_CORE_DETAIL_TRANSFERBACKLOG_H
#define PAV_CORE_DETAIL_TRANSFERBACKLOG_H

#include "pavcore/core/core/detail/StoreBacklog.h"
#include "pavcore/core/data/FileTransfer.h"
#include "runtime/pin/Pin.h"

#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace orv::orv_im {
class FileTransferBlob;
}

namespace pav::core::detail {

class TransferBacklog {
public:
    using Outcome = StoreBacklog::Outcome;
    using Answer = std::shared_ptr<orv::orv_im::FileTransferBlob const>;
    // Writes the update (the UI told of it with notify, of the picture's transfer when pictureId is
    // not 0); false when the store failed.
    using WriteRecord =
        std::function<bool(data::FileTransfer::Update const& update, std::int64_t pictureId, bool notify)>;
    using SendAnswer = std::function<Outcome(orv::orv_im::FileTransferBlob const& answer, orv::pin::Pin const& pin)>;

    TransferBacklog(orv::db::Database& database, WriteRecord writeRecord, SendAnswer sendAnswer);
    TransferBacklog(TransferBacklog const&) = delete;
    TransferBacklog& operator=(TransferBacklog const&) = delete;

    void setSchedule(StoreBacklog::Schedule schedule) { m_kept.setSchedule(std::move(schedule)); }
    void record(data::FileTransfer::Update const& update, std::int64_t pictureId, bool notify);
    // Failed when the answer can never go.
    Outcome answer(Answer const& answer, orv::pin::Pin const& pin);
    std::size_t kept() const { return m_kept.kept(); }
    void retry() { m_kept.retry(); }

    // The later update's fields over the earlier's.
    static void merge(data::FileTransfer::Update& earlier, data::FileTransfer::Update const& later);

private:
    struct Record {
        data::FileTransfer::Update update;
        std::int64_t pictureId;
        bool notify;
    };
    boost::optional<std::size_t> prv_takeAgain();

    WriteRecord m_writeRecord;
    SendAnswer m_sendAnswer;
    // What was let go, by record, and the answers in order.
    std::map<std::int64_t, Record> m_records;
    std::deque<std::pair<Answer, orv::pin::Pin>> m_answers;
    StoreBacklog m_kept;
};

}  // namespace pav::core::detail

#endif
