#include "pavcore/core/core/detail/TransferBacklog.h"

#include <utility>

namespace pav::core::detail {

TransferBacklog::TransferBacklog(orv::db::Database& database, WriteRecord writeRecord, SendAnswer sendAnswer)
    : m_writeRecord(std::move(writeRecord)),
      m_sendAnswer(std::move(sendAnswer)),
      m_kept(database,
             {"pav::core::FileTransferManager", "a transfer's record or answer", "transfer records and answers",
              "transfer records and answers, a record's merged in one,"},
             [this] { return prv_takeAgain(); }) {}

void TransferBacklog::record(data::FileTransfer::Update const& update, std::int64_t pictureId, bool notify) {
    m_kept.offer({[this, update, pictureId, notify] {
                      return m_writeRecord(update, pictureId, notify) ? Outcome::Done : Outcome::Later;
                  },
                  [this, update, pictureId, notify] {
                      auto const found = m_records.find(update.id);
                      if (found == m_records.end()) {
                          m_records.emplace(update.id, Record{update, pictureId, notify});
                          return;
                      }
                      merge(found->second.update, update);
                      found->second.notify = found->second.notify || notify;
                  }});
}

TransferBacklog::Outcome TransferBacklog::answer(Answer const& answer, orv::pin::Pin const& pin) {
    return m_kept.offer({[this, answer, pin] { return m_sendAnswer(*answer, pin); },
                         [this, answer, pin] { m_answers.emplace_back(answer, pin); }});
}

void TransferBacklog::merge(data::FileTransfer::Update& earlier, data::FileTransfer::Update const& later) {
    if (later.state) {
        earlier.state = later.state;
        earlier.abortReason = later.abortReason;
    }
    if (later.path) earlier.path = later.path;
    if (later.totalSize) earlier.totalSize = later.totalSize;
    if (later.bytesTransferred) earlier.bytesTransferred = later.bytesTransferred;
}

boost::optional<std::size_t> TransferBacklog::prv_takeAgain() {
    // Offered again with nothing kept: each goes now, or is kept as any other.
    std::map<std::int64_t, Record> records;
    records.swap(m_records);
    std::deque<std::pair<Answer, orv::pin::Pin>> answers;
    answers.swap(m_answers);
    for (auto const& entry : records) record(entry.second.update, entry.second.pictureId, entry.second.notify);
    for (auto const& entry : answers) answer(entry.first, entry.second);
    return records.size() + answers.size();
}

}  // namespace pav::core::detail
