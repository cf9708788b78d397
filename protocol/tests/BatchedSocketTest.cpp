// A transport socket that reads its datagrams in batches of the store: a datagram's answer, and a
// datagram sent while its batch holds work, go out only once that work is committed; a batch whose
// commit fails answers its datagrams "not delivered" and reports its sends as undelivered. Behind a
// rate limiter, a datagram queued while the batch holds work waits for that work's commit even when
// a delivery report of the same batch frees its slot.
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/wmio/RateLimitedSocket.h"
#include "protocol/qmt/wmio/Socket.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "runtime/db/Batch.h"
#include "runtime/db/Database.h"
#include "runtime/db/Executor.h"
#include "runtime/db/Sqlite3.h"
#include "runtime/db/Statement.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"
#include "testing/server/Report.h"
#include "testing/server/ServerPeer.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using orv::qmt::DeliveryInfo;
using orv::qmt::Endpoint;
using orv::qmt::MessageIn;
using orv::qmt::MessageOut;
using orv::qmt::RateLimiter;
using orv::qmt::ReceiveResult;
using orv::qmt::wmio::RateLimitedSocket;
using orv::qmt::wmio::Socket;
using pav::testing::Script;
using pav::testing::server::Entry;
using pav::testing::server::Report;
using pav::testing::server::ServerPeer;

namespace {

std::string const phonePin = "2A0000AB";

void exec(orv::db::Database& database, std::string const& sql) {
    orv::db::Statement statement(database, sql);
    orv::db::Executor(statement).run();
}

class BatchedSocketTest : public ::testing::Test {
protected:
    BatchedSocketTest() : m_peer(m_loop) {
        m_peer.setForwarding(false);
        ::setenv(zel::wmio::peer::pinEnvironmentName, phonePin.c_str(), 1);
        m_zeld = std::make_unique<pav::testing::ZeldProcess>();
        ::unsetenv(zel::wmio::peer::pinEnvironmentName);
        m_store = std::make_unique<orv::db::Database>(m_library, m_dir.file("store.db"), orv::db::Database::Options{});
        m_reader = std::make_unique<orv::db::Database>(m_library, m_dir.file("store.db"), orv::db::Database::Options{});
        exec(*m_store, "create table taken (payload text);");
        exec(*m_store, "create table parent (id integer primary key);");
        exec(*m_store, "create table child (parent integer references parent (id) deferrable initially deferred);");
        m_batch = std::make_unique<orv::db::Batch>(*m_store);
        m_socket = std::make_unique<Socket>(
            m_loop, "ORV_IM", [this](MessageIn const& message) { return prv_receive(message); }, socketConfig());
        // What the peer hears is checked against what another connection finds committed.
        m_peer.setObserver([this](Entry const& entry) {
            if (entry.pin != phonePin) return;
            if (entry.verb() == "answer")
                m_heard.push_back(entry.field("result") + " " + m_payloads[entry.field("ref")] + " " +
                                  (committed(m_payloads[entry.field("ref")]) ? "committed" : "uncommitted"));
            if (entry.verb() == "send")
                m_heard.push_back("send " + entry.payload() + " " +
                                  (committed(entry.payload()) ? "committed" : "uncommitted"));
        });
    }
    ~BatchedSocketTest() override {
        m_socket.reset();
        m_batch.reset();
    }

    Socket::Config socketConfig() {
        Socket::Config config;
        config.reopenDelay = boost::posix_time::hours(1);
        config.maxMessagesPerSpin = 8;
        config.batch = m_batch.get();
        config.deliveryFunction = [this](DeliveryInfo const& info) { m_reports.push_back(info); };
        return config;
    }
    // A socket behind a rate limiter whose window is one datagram, in place of the plain one.
    RateLimitedSocket& limitedSocket() {
        RateLimiter::Config limits;
        limits.maxWindowSize = 1;
        auto limited = std::make_unique<RateLimitedSocket>(
            m_loop, "ORV_IM", [](MessageIn const&) { return ReceiveResult::Delivered; }, socketConfig(), limits);
        RateLimitedSocket& socket = *limited;
        m_socket = std::move(limited);
        return socket;
    }
    bool committed(std::string const& payload) {
        orv::db::Statement statement(*m_reader, "select count(*) from taken where payload = '" + payload + "';");
        orv::db::Executor executor(statement);
        return executor.requireRow().getInt64() > 0;
    }
    void deliver(std::vector<std::string> const& payloads) {
        for (std::string const& payload : payloads) m_payloads[m_peer.deliver(phonePin, "ORV_IM", payload)] = payload;
    }

    orv::io::AsyncLoop m_loop;
    ServerPeer m_peer;  // before zeld: zeld finds it through the environment
    std::unique_ptr<pav::testing::ZeldProcess> m_zeld;
    pav::testing::TempDir m_dir;
    orv::db::Sqlite3 m_library;
    std::unique_ptr<orv::db::Database> m_store, m_reader;
    std::unique_ptr<orv::db::Batch> m_batch;
    std::unique_ptr<Socket> m_socket;
    std::map<std::string, std::string> m_payloads;
    std::vector<std::string> m_heard;
    std::vector<DeliveryInfo> m_reports;

private:
    // Each datagram joins the batch and stores its payload; "echo" datagrams send one back to the
    // server, and "orphan" ones leave the batch unable to commit.
    ReceiveResult::type prv_receive(MessageIn const& message) {
        std::string const payload(message.data, message.size);
        m_batch->join();
        exec(*m_store, "insert into taken values ('" + payload + "');");
        if (payload.find("echo") != std::string::npos) {
            std::string const reply = payload;
            MessageOut out(Endpoint("srv", ""), std::uint32_t(m_heard.size() + 100), reply.data(),
                           std::uint32_t(reply.size()), true, std::string("server"));
            EXPECT_EQ(orv::qmt::SendResult::Ok, m_socket->send(out));
        }
        if (payload.find("orphan") != std::string::npos) exec(*m_store, "insert into child values (7);");
        return ReceiveResult::Delivered;
    }
};

}  // namespace

TEST_F(BatchedSocketTest, AnswersAndSendsGoOutAfterTheirBatchHasCommitted) {
    std::vector<std::string> const payloads{"d1", "d2", "echo3", "d4", "d5", "d6"};
    std::string const failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(m_socket->open()); }, [&] { return m_peer.connected(phonePin); })
            .step(
                "deliver", [&] { deliver(payloads); }, [&] { return m_heard.size() == payloads.size() + 1; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    std::vector<std::string> expected;
    for (std::string const& payload : payloads) {
        if (payload == "echo3") expected.push_back("send echo3 committed");
        expected.push_back("delivered " + payload + " committed");
    }
    EXPECT_EQ(expected, m_heard);
}

TEST_F(BatchedSocketTest, ABatchThatCannotCommitIsOfferedAgainAndItsSendsReportedUndelivered) {
    std::string const failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(m_socket->open()); }, [&] { return m_peer.connected(phonePin); })
            .step(
                "deliver", [&] { deliver({"echo orphan"}); }, [&] { return !m_heard.empty() && !m_reports.empty(); })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::string>{"notdelivered echo orphan uncommitted"}), m_heard);
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ(DeliveryInfo::Error, m_reports[0].type);
    // The report says the store's loss kept it from going, by the commit's result code.
    ASSERT_TRUE(m_reports[0].storeLoss);
    EXPECT_EQ(SQLITE_CONSTRAINT, *m_reports[0].storeLoss & 0xff);
}

// A report that shares the batch frees the window's slot: the datagram queued for it in that batch
// goes out once the batch has committed, behind one sent at once meanwhile.
TEST_F(BatchedSocketTest, AQueuedDatagramOfTheBatchWaitsForItsCommitWhenAReportFreesItsSlot) {
    RateLimitedSocket& socket = limitedSocket();
    auto const send = [&](std::uint32_t id, std::string const& payload) {
        return socket.send(MessageOut(Endpoint("srv", ""), id, payload.data(), std::uint32_t(payload.size()), true,
                                      std::string("server")),
                           {}, true);
    };
    std::optional<orv::db::Batch::Turn> turn;
    std::string const mark = "mark";
    std::string const failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(socket.open()); }, [&] { return m_peer.connected(phonePin); })
            .step(
                "m1 takes the window",
                [&] {
                    exec(*m_store, "insert into taken values ('m1');");
                    EXPECT_EQ(RateLimiter::SendResult::Sent, send(1, "m1"));
                },
                [&] { return m_heard.size() == 1; })
            .step(
                "m2 stored in the batch and queued, m1 reported",
                [&] {
                    turn.emplace(m_batch.get());
                    m_batch->join();
                    exec(*m_store, "insert into taken values ('m2');");
                    EXPECT_EQ(RateLimiter::SendResult::Queued, send(2, "m2"));
                    m_peer.report(m_peer.journal().withVerb("send").front(), Report{Report::delivered, 0, ""});
                },
                [&] { return socket.limiter().queueLength() == 0; })
            .step(
                "a datagram at once",
                [&] {
                    EXPECT_TRUE(m_batch->holding());
                    socket.sendNow(MessageOut(Endpoint("srv", ""), 3, mark.data(), std::uint32_t(mark.size()), false,
                                              std::string("server")));
                },
                [&] { return m_heard.size() >= 2 && m_heard.back() == "send mark uncommitted"; })
            .step(
                "the commit", [&] { turn.reset(); }, [&] { return m_heard.size() == 3; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::string>{"send m1 committed", "send mark uncommitted", "send m2 committed"}), m_heard);
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ(DeliveryInfo::Delivered, m_reports[0].type);
}

// A batch that can't commit takes its queued datagrams with it: the failure report of the one it
// held frees the window's slot, yet what it queued never goes out, and each hears PermanentFailure.
TEST_F(BatchedSocketTest, DatagramsQueuedInALostBatchNeverGoOut) {
    RateLimitedSocket& socket = limitedSocket();
    std::vector<std::uint32_t> dropped;
    auto const send = [&](std::uint32_t id, std::string const& payload) {
        return socket.send(
            MessageOut(Endpoint("srv", ""), id, payload.data(), std::uint32_t(payload.size()), true,
                       std::string("server")),
            [&](MessageOut const& m, RateLimiter::DequeueReason::type reason) {
                if (reason == RateLimiter::DequeueReason::PermanentFailure) dropped.push_back(m.id);
            },
            true);
    };
    std::string const failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(socket.open()); }, [&] { return m_peer.connected(phonePin); })
            .step(
                "a batch stores and sends three, then fails its commit",
                [&] {
                    orv::db::Batch::Turn const turn(m_batch.get());
                    m_batch->join();
                    for (std::uint32_t id = 1; id <= 3; ++id) {
                        exec(*m_store, "insert into taken values ('m" + std::to_string(id) + "');");
                        EXPECT_EQ(id == 1 ? RateLimiter::SendResult::Sent : RateLimiter::SendResult::Queued,
                                  send(id, "m" + std::to_string(id)));
                    }
                    exec(*m_store, "insert into child values (7);");
                },
                [&] { return !m_reports.empty(); })
            .step(
                "a later datagram goes", [&] { EXPECT_EQ(RateLimiter::SendResult::Sent, send(4, "m4")); },
                [&] { return !m_heard.empty(); })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::string>{"send m4 uncommitted"}), m_heard);
    EXPECT_EQ((std::vector<std::uint32_t>{2, 3}), dropped);
    EXPECT_EQ(0u, socket.limiter().queueLength());
    ASSERT_EQ(1u, m_reports.size());
    EXPECT_EQ(DeliveryInfo::Error, m_reports[0].type);
    EXPECT_EQ(1u, m_reports[0].messageId);
}

// A queued datagram whose sender kept it in the store and forgets it as it leaves (the limiter's
// hand-off) goes out only once that forgetting is committed, even when a report of a batch that
// holds work frees its slot: a process that ends before the commit still has it kept and never
// sent it, never both. Outside a batch it goes once the forgetting is done.
TEST_F(BatchedSocketTest, AKeptDatagramGoesOutOnlyOnceItsForgettingIsCommitted) {
    RateLimitedSocket& socket = limitedSocket();
    // The dequeue function of a kept datagram; the hand-off forgets its row.
    struct Kept {
        void operator()(MessageOut const&, RateLimiter::DequeueReason::type) const {}
    };
    socket.setHandOff({[&](MessageOut const& m, RateLimiter::DequeueFunction const& dequeue) {
                           if (!dequeue.target<Kept>()) return false;
                           exec(*m_store, "delete from taken where payload = '" + std::string(m.data, m.size) + "';");
                           return true;
                       },
                       {}});
    auto const send = [&](std::uint32_t id, std::string const& payload, RateLimiter::DequeueFunction const& dequeue) {
        return socket.send(MessageOut(Endpoint("srv", ""), id, payload.data(), std::uint32_t(payload.size()), true,
                                      std::string("server")),
                           dequeue, true);
    };
    auto const reportFront = [&] {
        auto const sends = m_peer.journal().withVerb("send");
        m_peer.report(sends.back(), Report{Report::delivered, 0, ""});
    };
    std::optional<orv::db::Batch::Turn> turn;
    std::string const failed =
        Script()
            .step(
                "open", [&] { ASSERT_TRUE(socket.open()); }, [&] { return m_peer.connected(phonePin); })
            .step(
                "m1 takes the window; k2 and k3 wait, kept",
                [&] {
                    exec(*m_store, "insert into taken values ('m1'), ('k2'), ('k3');");
                    EXPECT_EQ(RateLimiter::SendResult::Sent, send(1, "m1", {}));
                    EXPECT_EQ(RateLimiter::SendResult::Queued, send(2, "k2", Kept()));
                    EXPECT_EQ(RateLimiter::SendResult::Queued, send(3, "k3", Kept()));
                },
                [&] { return m_heard.size() == 1; })
            .step(
                "a batch holds work; m1's report frees the slot",
                [&] {
                    turn.emplace(m_batch.get());
                    m_batch->join();
                    exec(*m_store, "insert into taken values ('other');");
                    reportFront();
                },
                [&] { return socket.limiter().queueLength() == 1; })
            .step(
                "k2 waits for the commit",
                [&] {
                    EXPECT_EQ(1u, m_heard.size());
                    EXPECT_TRUE(committed("k2"));
                    turn.reset();
                },
                [&] { return m_heard.size() == 2; })
            .step(
                "k2's report, outside any batch", [&] { reportFront(); }, [&] { return m_heard.size() == 3; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::string>{"send m1 committed", "send k2 uncommitted", "send k3 uncommitted"}), m_heard);
}
