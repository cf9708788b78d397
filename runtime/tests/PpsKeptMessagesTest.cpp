// A server opened with keepUntilHandled: a run that ends while it handles a message leaves it, and
// the rest after it, to the next run, which learns the mark the first run gave it.
#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/ServerConnection.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "platform/zeld/tests/RawPeer.h"
#include "runtime/db/Batch.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/tests/DbFixture.h"
#include "testing/LoopRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using orv::pps::Attribute;
using orv::pps::RemoteProcess;
using pav::testing::Script;

namespace {

char const objectPath[] = "/pps/services/test/kept";

orv::pps::ConnectionOptions keptOptions() {
    orv::pps::ConnectionOptions options;
    options.readsPerSpin = 5;
    options.keepUntilHandled = true;
    return options;
}

class Server : public orv::pps::ServerConnection {
public:
    // A first run ends (closes the object) when it handles the message "end".
    Server(orv::io::AsyncLoop& loop, Replay replay, bool first)
        : ServerConnection(loop, objectPath, orv::os::Permissions(0666, getuid(), getgid()), keptOptions()),
          m_first(first) {
        setReplay(std::move(replay));
        connect();
    }
    std::vector<std::string> m_handled;

protected:
    void onMessage(RemoteProcess const&, Attribute const&, Attribute const& dat, Attribute const*) override {
        m_handled.push_back(dat.m_value);
        if (m_first && dat.m_value == "end") close();
    }

private:
    bool m_first;
};

class PpsKeptMessagesTest : public ::testing::Test {
protected:
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
};

using Replay = orv::pps::ServerConnection::Replay;

// What the next run makes of the message the first one ended on, by what the replay says is left.
TEST_F(PpsKeptMessagesTest, TheMessageARunEndedOnComesAgainWithItsMark) {
    struct Case {
        char const* name;
        bool withRemainder;
        boost::optional<std::string> rest;
        std::vector<std::string> handled;
    } const cases[] = {
        {"carried out", true, boost::none, {"after"}},
        {"carried out in part", true, std::string("rest"), {"rest", "after"}},
        {"unknown", true, std::string("end"), {"end", "after"}},
        {"no way to tell", false, boost::none, {"end", "after"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        int marks = 0;
        auto const mark = [&marks] { return "m" + std::to_string(++marks); };
        auto first = std::make_unique<Server>(m_loop, Replay{mark, {}}, true);
        std::vector<std::string> asked;
        Replay replay{mark, {}};
        if (c.withRemainder)
            replay.remainder = [&](std::string const& dat, std::string const& earlier) {
                asked.push_back(dat + " " + earlier);
                return c.rest;
            };
        std::unique_ptr<Server> next;
        std::unique_ptr<pav::testing::RawPeer> client;
        Script script;
        script
            .step(
                "the first run ends on the second message",
                [&] {
                    client = std::make_unique<pav::testing::RawPeer>(objectPath, O_RDWR);
                    for (char const* body : {"before", "end", "after"})
                        ASSERT_TRUE(client->write(std::string("msg::m\ndat::") + body + "\n"));
                },
                [&] { return first->m_handled.size() == 2; })
            .step(
                "the next run", [&] { next = std::make_unique<Server>(m_loop, replay, false); },
                [&] { return next->m_handled.size() == c.handled.size(); });
        ASSERT_EQ("", script.run(m_loop));
        EXPECT_EQ((std::vector<std::string>{"before", "end"}), first->m_handled);
        EXPECT_EQ(c.handled, next->m_handled);
        EXPECT_EQ(c.withRemainder ? std::vector<std::string>{"end m2"} : std::vector<std::string>{}, asked);
        client.reset();
        next.reset();
        first.reset();
    }
}

// A run that handles messages together, each storing a row: the messages of a batch count as
// handled only once it committed.
class BatchedServer : public orv::pps::ServerConnection {
public:
    enum class End { Never, AfterEnd, AfterEndLosingItsBatch };
    // With AfterEnd the run ends (closes the object) when it has stored the message "end", before it
    // said any message of its batch was handled; losing its batch, its work goes with it too, as with
    // a run killed before the commit.
    BatchedServer(orv::io::AsyncLoop& loop, orv::db::Database& database, orv::db::Batch& batch, Replay replay, End end)
        : ServerConnection(loop, objectPath, orv::os::Permissions(0666, getuid(), getgid()), keptOptions()),
          m_database(database),
          m_batch(batch),
          m_end(end) {
        setReplay(std::move(replay));
        setBatch(&batch);
        connect();
    }
    std::vector<std::string> m_handled;
    // The messages of each batch: the frames kept for the run reach it as the daemon sends them, so
    // a loaded machine may split them over more than one.
    std::vector<std::vector<std::string>> m_batches;

protected:
    void onMessage(RemoteProcess const&, Attribute const&, Attribute const& dat, Attribute const*) override {
        if (!m_batch.holding()) m_batches.emplace_back();
        m_batches.back().push_back(dat.m_value);
        m_batch.join();
        orv::db::Statement statement(m_database, "insert into handled values ('" + dat.m_value + "');");
        orv::db::Executor(statement).run();
        m_handled.push_back(dat.m_value);
        if (dat.m_value != "end" || m_end == End::Never) return;
        if (m_end == End::AfterEndLosingItsBatch) {
            orv::db::Statement rollback(m_database, "rollback transaction;");
            orv::db::Executor(rollback).run();
        }
        close();
    }

private:
    orv::db::Database& m_database;
    orv::db::Batch& m_batch;
    End m_end;
};

class PpsKeptBatchTest : public pav::testing::DbFixture {
protected:
    pav::testing::ZeldProcess m_zeld;
    orv::io::AsyncLoop m_loop;
};

// Four messages wait for the run, which reads them in batches and ends on the third before it said
// any of its last batch was handled. The next run gets what that batch took, each with the mark
// taken before it, and judges them by what the store kept: nothing when the batch's work was lost,
// all when it committed.
TEST_F(PpsKeptBatchTest, MessagesOfABatchCountAsHandledOnlyAfterItsCommit) {
    using End = BatchedServer::End;
    struct Case {
        char const* name;
        End end;
        // Whether the next run gets the last batch again.
        bool again;
    } const cases[] = {
        {"the work was lost", End::AfterEndLosingItsBatch, true},
        {"the work was committed", End::AfterEnd, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto database = openPlain(std::string("kept-") + (c.end == End::AfterEnd ? "kept" : "lost") + ".db");
        exec(*database, "create table handled (dat text);");
        int marks = 0;
        std::vector<std::string> asked;
        Replay replay{[&marks] { return "m" + std::to_string(++marks); },
                      [&](std::string const& dat, std::string const& mark) -> boost::optional<std::string> {
                          asked.push_back(dat + " " + mark);
                          if (count(*database, "handled where dat = '" + dat + "'") > 0) return boost::none;
                          return dat;
                      }};
        auto batch = std::make_unique<orv::db::Batch>(*database);
        // The object keeps what its client writes while no server is there; the run gets it all at once.
        { BatchedServer const opener(m_loop, *database, *batch, replay, End::Never); }
        pav::testing::RawPeer client(objectPath, O_RDWR);
        for (char const* body : {"before", "middle", "end", "after"})
            ASSERT_TRUE(client.write(std::string("msg::m\ndat::") + body + "\n"));
        std::unique_ptr<BatchedServer> first, next;
        Script script;
        script
            .step(
                "the first run ends",
                [&] { first = std::make_unique<BatchedServer>(m_loop, *database, *batch, replay, c.end); },
                [&] { return first->m_handled.size() == 3; })
            .step(
                "the next run",
                [&] { next = std::make_unique<BatchedServer>(m_loop, *database, *batch, replay, End::Never); },
                [&] { return !next->m_handled.empty() && next->m_handled.back() == "after"; });
        ASSERT_EQ("", script.run(m_loop));
        EXPECT_EQ((std::vector<std::string>{"before", "middle", "end"}), first->m_handled);
        // The batch the run ended in holds "end" and what it read with it; an earlier one committed
        // and counts as handled.
        ASSERT_FALSE(first->m_batches.empty());
        std::vector<std::string> const last = first->m_batches.back();
        std::vector<std::string> expectedNext = c.again ? last : std::vector<std::string>{};
        expectedNext.push_back("after");
        EXPECT_EQ(expectedNext, next->m_handled);
        std::vector<std::string> expectedAsked;
        for (std::string const& dat : last)
            expectedAsked.push_back(
                dat + " m" +
                std::to_string(
                    1 + (std::find(first->m_handled.begin(), first->m_handled.end(), dat) - first->m_handled.begin())));
        EXPECT_EQ(expectedAsked, asked);
        EXPECT_EQ(4, count(*database, "handled"));
        next.reset();
        first.reset();
        batch.reset();
    }
}

// A message that comes alone is not held for others: the turn that read it commits it, and the run
// never waits for a batch to fill.
TEST_F(PpsKeptBatchTest, AMessageThatComesAloneCommitsInTheTurnThatReadIt) {
    auto database = openPlain("alone.db");
    exec(*database, "create table handled (dat text);");
    Replay replay{[] { return std::string("m"); },
                  [](std::string const& dat, std::string const&) -> boost::optional<std::string> { return dat; }};
    orv::db::Batch batch(*database);
    BatchedServer server(m_loop, *database, batch, replay, BatchedServer::End::Never);
    pav::testing::RawPeer client(objectPath, O_RDWR);
    bool heldAfterItsTurn = false;
    Script script;
    script.step(
        "one message", [&] { ASSERT_TRUE(client.write("msg::m\ndat::alone\n")); },
        [&] {
            if (server.m_handled.empty()) return false;
            heldAfterItsTurn = batch.holding();
            return true;
        });
    ASSERT_EQ("", script.run(m_loop));
    EXPECT_FALSE(heldAfterItsTurn);
    EXPECT_EQ(1, count(*database, "handled"));
}

}  // namespace
