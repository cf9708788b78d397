// The transfer manager's backlog over a real store on a disk that fails on demand: past its cap a
// record's updates are merged into one and the answers listed in order, and once the kept ones are
// applied those go, each record as its last update left it, the UI told of it, the answers in order.
#include "pavcore/core/core/detail/TransferBacklog.h"

#include "platform/slog/SlogCapture.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "runtime/db/Batch.h"
#include "runtime/tests/DbFixture.h"
#include "testing/FaultyVfs.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pav::test {
namespace {

using core::detail::StoreBacklog;
using core::detail::TransferBacklog;
using Update = data::FileTransfer::Update;
using State = data::FileTransfer::State;
using Type = orv::orv_im::FileTransferType;

TEST(TransferBacklogMergeTest, TheLaterUpdatesFieldsGoOverTheEarliers) {
    struct Case {
        char const* name;
        std::function<void(Update&)> earlier;
        std::function<void(Update&)> later;
        std::function<void(Update&)> expected;
    } const cases[] = {
        {"progress over progress", [](Update& u) { u.bytesTransferred = 10; },
         [](Update& u) { u.bytesTransferred = 20; }, [](Update& u) { u.bytesTransferred = 20; }},
        {"progress keeps the state", [](Update& u) { u.setState(State::Progressing).path = "/f"; },
         [](Update& u) { u.bytesTransferred = 20; },
         [](Update& u) {
             u.setState(State::Progressing).path = "/f";
             u.bytesTransferred = 20;
         }},
        {"an abort takes its reason",
         [](Update& u) {
             u.setState(State::Progressing);
             u.totalSize = 30;
         },
         [](Update& u) { u.setState(State::Aborted, data::FileTransfer::AbortReason::WriteError); },
         [](Update& u) {
             u.setState(State::Aborted, data::FileTransfer::AbortReason::WriteError);
             u.totalSize = 30;
         }},
        {"a later state clears the reason", [](Update& u) { u.setState(State::Aborted); },
         [](Update& u) { u.setState(State::Done); }, [](Update& u) { u.setState(State::Done); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Update earlier(1), later(1), expected(1);
        c.earlier(earlier);
        c.later(later);
        c.expected(expected);
        TransferBacklog::merge(earlier, later);
        EXPECT_EQ(expected.state, earlier.state);
        EXPECT_EQ(expected.abortReason, earlier.abortReason);
        EXPECT_EQ(expected.path, earlier.path);
        EXPECT_EQ(expected.totalSize, earlier.totalSize);
        EXPECT_EQ(expected.bytesTransferred, earlier.bytesTransferred);
    }
}

class TransferBacklogTest : public pav::testing::DbFixture {
protected:
    void SetUp() override {
        m_db = openPlain("transfers.db");
        exec(*m_db, "create table r (id integer, bytes integer, state integer);");
        m_batch = std::make_unique<orv::db::Batch>(*m_db);
        m_backlog = std::make_unique<TransferBacklog>(
            *m_db, [this](Update const& update, std::int64_t, bool notify) { return write(update, notify); },
            [this](orv::orv_im::FileTransferBlob const& answer, orv::pin::Pin const&) {
                m_answers.push_back(answer.fileId());
                return StoreBacklog::Outcome::Done;
            });
        m_backlog->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const&) {
            m_scheduled.push_back(std::move(run));
        });
    }
    // Each update one row, as the store took them; the UI's view by record.
    bool write(Update const& update, bool notify) {
        try {
            exec(*m_db, "insert into r values (" + std::to_string(update.id) + ", " +
                            std::to_string(update.bytesTransferred.value_or(0)) + ", " +
                            std::to_string(update.state ? int(*update.state) : -1) + ");");
        } catch (std::exception const&) {
            return false;
        }
        if (notify) m_told.push_back(std::to_string(update.id) + ":" + std::to_string(*update.bytesTransferred));
        return true;
    }
    void progress(std::int64_t id, std::uint32_t bytes, bool notify = true) {
        Update update(id);
        update.bytesTransferred = bytes;
        m_backlog->record(update, 0, notify);
    }
    void answer(std::uint32_t fileId) {
        auto const blob = std::make_shared<orv::orv_im::FileTransferBlob const>(
            "text/plain", 0, fileId, 0, Type::RequestAccepted, boost::none, boost::none, boost::none, boost::none,
            boost::none, nullptr, false, false);
        m_backlog->answer(blob, orv::pin::Pin("2a3b4c5d"));
    }
    void runLoop() {
        while (!m_scheduled.empty()) {
            std::function<void()> const next = m_scheduled.front();
            m_scheduled.erase(m_scheduled.begin());
            next();
        }
    }
    std::string lastRow() {
        orv::db::Statement statement(*m_db, "select id, bytes from r order by rowid desc limit 1;");
        orv::db::Executor executor(statement);
        executor.requireRow();
        std::int64_t const id = executor.getInt64();
        return std::to_string(id) + ":" + std::to_string(executor.getInt64());
    }

    pav::testing::FaultyVfs m_disk;
    zel::slog::SlogCapture m_log;
    std::unique_ptr<orv::db::Database> m_db;
    std::unique_ptr<orv::db::Batch> m_batch;
    std::unique_ptr<TransferBacklog> m_backlog;
    std::vector<std::function<void()>> m_scheduled;
    std::vector<std::string> m_told;
    std::vector<std::uint32_t> m_answers;
};

// Past the cap a record's progress is merged into its last, and the answers listed: once the kept
// ones are applied the records go as their last updates left them, then the answers in order.
TEST_F(TransferBacklogTest, PastTheCapARecordsUpdatesGoMergedAndTheAnswersInOrder) {
    std::uint32_t const cap = std::uint32_t(StoreBacklog::st_maxKept);
    m_disk.fail(pav::testing::FaultyVfs::Calls::Write, "transfers.db");
    for (std::uint32_t bytes = 1; bytes <= cap; ++bytes) progress(1, bytes);
    answer(7);
    progress(2, 5, false);
    for (std::uint32_t bytes = cap + 1; bytes <= cap + 50; ++bytes) progress(1, bytes);
    answer(8);
    EXPECT_EQ(std::size_t(cap), m_backlog->kept());
    EXPECT_TRUE(m_answers.empty());
    m_disk.clear();
    runLoop();
    EXPECT_EQ(0u, m_backlog->kept());
    EXPECT_EQ(std::int64_t(cap) + 2, count(*m_db, "r")) << "the kept ones, then one per record let go";
    EXPECT_EQ("2:5", lastRow());
    EXPECT_EQ("1:" + std::to_string(cap + 50), m_told.back()) << "the UI told of the record's last";
    EXPECT_EQ(std::size_t(cap) + 1, m_told.size()) << "not of the record it was not to hear of";
    EXPECT_EQ((std::vector<std::uint32_t>{7, 8}), m_answers);
    EXPECT_TRUE(
        m_log.contains("pav::core::FileTransferManager: Taking 4 transfer records and answers, a record's "
                       "merged in one, for the 53 transfer records and answers let go"));
}

}  // namespace
}  // namespace pav::test
