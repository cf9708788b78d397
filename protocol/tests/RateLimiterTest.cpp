// The rate limiter over a scripted send function, on a real loop with short durations.
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/RateLimiter.h"

#include "platform/slog/SlogCapture.h"
#include "testing/LoopRunner.h"

#include <gtest/gtest.h>

using orv::qmt::DeliveryInfo;
using orv::qmt::Endpoint;
using orv::qmt::Flags;
using orv::qmt::MessageOut;
using orv::qmt::RateLimiter;
using pav::testing::Script;
namespace pt = boost::posix_time;
using Result = RateLimiter::SendResult;

namespace {

class RateLimiterTest : public ::testing::Test {
protected:
    RateLimiter::Config config(std::uint32_t window) {
        RateLimiter::Config c;
        c.maxWindowSize = window;
        c.windowTimeout = pt::seconds(30);
        c.initialBackoff = pt::milliseconds(20);
        c.maxBackoff = pt::milliseconds(80);
        return c;
    }
    std::unique_ptr<RateLimiter> make(RateLimiter::Config const& c) {
        return std::make_unique<RateLimiter>(
            m_loop,
            [this](MessageOut const& m) {
                m_attempts.push_back(m.id);
                m_payloads.push_back(std::string(m.data, m.size));
                orv::qmt::SendResult::type r = m_results.empty() ? orv::qmt::SendResult::Ok : m_results.front();
                if (m_results.size() > 1) m_results.erase(m_results.begin());
                return r;
            },
            c);
    }
    MessageOut message(std::uint32_t id, bool report = true) {
        return MessageOut(Endpoint("srv", ""), id, m_body.data(), std::uint32_t(m_body.size()), report, boost::none);
    }
    static DeliveryInfo report(std::uint32_t id) {
        DeliveryInfo info;
        info.messageId = id;
        info.type = DeliveryInfo::Delivered;
        return info;
    }

    orv::io::AsyncLoop m_loop;
    std::string m_body = "body";
    std::vector<std::uint32_t> m_attempts;
    std::vector<std::string> m_payloads;
    // Results of the send function in turn; the last one stays.
    std::vector<orv::qmt::SendResult::type> m_results;
};

}  // namespace

TEST_F(RateLimiterTest, AFullWindowQueuesAndAReportSendsTheNext) {
    zel::slog::SlogCapture log;
    auto limiter = make(config(2));
    EXPECT_EQ(Result::Sent, limiter->send(message(1), {}, true));
    EXPECT_EQ(Result::Sent, limiter->send(message(2), {}, true));
    m_body = "third";
    EXPECT_EQ(Result::Queued, limiter->send(message(3), {}, true));
    m_body = "changed after send";
    EXPECT_TRUE(log.contains("Window full; must enqueue orv::qmt::MessageOut[id=3 size=5 to=srv DeliveryInfo]"));
    std::ostringstream printed;
    printed << *limiter;
    EXPECT_EQ("orv::qmt::RateLimiter[out=2/2 queued=1 (5 bytes)]", printed.str());
    limiter->deliveryInfo(report(1));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), m_attempts);
    EXPECT_EQ("third", m_payloads.back());  // the queue kept its own copy
    EXPECT_EQ(2u, limiter->outstanding());
    EXPECT_EQ(0u, limiter->queueLength());
    // A report for an id not in the window changes nothing.
    limiter->deliveryInfo(report(99));
    EXPECT_EQ(2u, limiter->outstanding());
}

TEST_F(RateLimiterTest, MessagesWithoutDeliveryInfoTakeNoSlotButWaitBehindAFullWindow) {
    auto limiter = make(config(1));
    EXPECT_EQ(Result::Sent, limiter->send(message(1, false), {}, true));
    EXPECT_EQ(0u, limiter->outstanding());
    EXPECT_EQ(Result::Sent, limiter->send(message(2), {}, true));
    EXPECT_EQ(Result::Queued, limiter->send(message(3, false), {}, true));
    // Behind a queued message, even a sendable one waits its turn.
    limiter->deliveryInfo(report(2));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), m_attempts);
    EXPECT_EQ(0u, limiter->outstanding());
}

TEST_F(RateLimiterTest, ExpiredSlotsShrinkTheWindowToOneAndReportsGrowIt) {
    zel::slog::SlogCapture log;
    auto c = config(2);
    c.windowTimeout = pt::milliseconds(10);
    auto limiter = make(c);
    std::string failed = Script()
                             .step(
                                 "send two",
                                 [&] {
                                     limiter->send(message(1), {}, true);
                                     limiter->send(message(2), {}, true);
                                 },
                                 [&] { return limiter->outstanding() == 0; })
                             .step(
                                 "send one more", [&] { limiter->send(message(3), {}, true); },
                                 [&] { return limiter->outstanding() == 0; })
                             .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(1u, limiter->windowSize());
    auto texts = log.texts();
    auto count = [&](std::string const& piece) {
        return std::count_if(texts.begin(), texts.end(),
                             [&](std::string const& t) { return t.find(piece) != std::string::npos; });
    };
    EXPECT_EQ(1, count("Window shrunk to minimum size on timeout of messageId="));
    EXPECT_EQ(0, count("Shrunk window size by one slot"));
    limiter->send(message(4), {}, true);
    limiter->deliveryInfo(report(4));
    EXPECT_EQ(2u, limiter->windowSize());
    EXPECT_TRUE(log.contains("Increased window to maximum size on ack of messageId=4"));
}

TEST_F(RateLimiterTest, QueueBoundsRefuseWithQueueFull) {
    zel::slog::SlogCapture log;
    auto c = config(1);
    c.maxQueueSize = 100;  // the CMIME default
    c.maxQueueByteSize = 1000;
    auto limiter = make(c);
    ASSERT_EQ(Result::Sent, limiter->send(message(1), {}, true));
    for (std::uint32_t id = 2; id <= 101; ++id) ASSERT_EQ(Result::Queued, limiter->send(message(id), {}, true));
    EXPECT_EQ(Result::QueueFull, limiter->send(message(102), {}, true));
    EXPECT_TRUE(log.contains("Queue full by count; can't send orv::qmt::MessageOut[id=102"));
    EXPECT_EQ(Result::QueueFull, limiter->send(message(103), {}, false));
    EXPECT_TRUE(log.contains("Asked not to queue orv::qmt::MessageOut[id=103"));

    auto small = make(c);
    std::string big(2000, 'b');
    MessageOut large(Endpoint("srv", ""), 1, big.data(), std::uint32_t(big.size()), true, boost::none);
    EXPECT_EQ(Result::Sent, small->send(large, {}, true));  // direct: no bound
    large.id = 2;
    EXPECT_EQ(Result::QueueFull, small->send(large, {}, true));
    EXPECT_TRUE(log.contains("Queue full by payload size; can't send orv::qmt::MessageOut[id=2 size=2000"));
}

TEST_F(RateLimiterTest, AFullQueueSaysSoOnceAndTellsItsSenderWhenItIsDownToHalf) {
    zel::slog::SlogCapture log;
    auto c = config(1);
    c.maxQueueSize = 4;
    c.maxQueueByteSize = 400;
    auto limiter = make(c);
    int rooms = 0;
    limiter->setRoomFunction([&] { ++rooms; });
    ASSERT_EQ(Result::Sent, limiter->send(message(1), {}, true));
    for (std::uint32_t id = 2; id <= 5; ++id) ASSERT_EQ(Result::Queued, limiter->send(message(id), {}, true));
    for (std::uint32_t id = 6; id <= 8; ++id) ASSERT_EQ(Result::QueueFull, limiter->send(message(id), {}, true));
    // Lines a log shows (debug ones aside).
    auto const said = [&](std::string const& piece) {
        auto const records = log.records();
        return std::count_if(records.begin(), records.end(), [&](auto const& record) {
            return record.severity < 6 && record.text.find(piece) != std::string::npos;
        });
    };
    EXPECT_EQ(1, said("Queue full by count; can't send"));
    EXPECT_EQ(1, said("(nor what comes until it has room)"));
    // Three left: not yet half.
    limiter->deliveryInfo(report(1));
    std::string failed =
        Script()
            .step(
                "down to two queued", [&] { limiter->deliveryInfo(report(2)); }, [&] { return rooms == 1; })
            .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(2u, limiter->queueLength());
    EXPECT_EQ(1, said("Queue has room again, down to half its bounds; it refused 3 messages while full"));
    // No refusal since: emptying the queue says nothing more.
    limiter->deliveryInfo(report(3));
    limiter->deliveryInfo(report(4));
    failed = Script()
                 .step(
                     "the queue empties", [] {}, [&] { return limiter->queueLength() == 0; })
                 .run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ(1, rooms);
    EXPECT_EQ(1, said("Queue has room again"));

    // By bytes: a large message refused, then room once the bytes are down to half.
    auto bytes = make(c);
    bytes->setRoomFunction([&] { ++rooms; });
    std::string big(150, 'b');
    MessageOut large(Endpoint("srv", ""), 10, big.data(), std::uint32_t(big.size()), true, boost::none);
    ASSERT_EQ(Result::Sent, bytes->send(large, {}, true));
    for (std::uint32_t id = 11; id <= 12; ++id) {
        large.id = id;
        ASSERT_EQ(Result::Queued, bytes->send(large, {}, true));
    }
    large.id = 13;
    EXPECT_EQ(Result::QueueFull, bytes->send(large, {}, true));
    EXPECT_EQ(1, said("Queue full by payload size; can't send"));
    failed =
        Script()
            .step(
                "one of the two large ones goes", [&] { bytes->deliveryInfo(report(10)); }, [&] { return rooms == 2; })
            .run(m_loop);
    ASSERT_EQ("", failed);
}

TEST_F(RateLimiterTest, TemporaryFailureWithoutQueueingSchedulesNothing) {
    m_results = {orv::qmt::SendResult::TemporaryFailure};
    auto limiter = make(config(2));
    EXPECT_EQ(Result::QueueFull, limiter->send(message(1), {}, false));
    EXPECT_FALSE(limiter->backingOff());
    m_results = {orv::qmt::SendResult::PermanentFailure};
    EXPECT_EQ(Result::PermanentFailure, limiter->send(message(2), {}, true));
    EXPECT_EQ(0u, limiter->queueLength());
}

TEST_F(RateLimiterTest, BackOffDoublesUpToTheMaximumOnlyWhileNothingProgresses) {
    zel::slog::SlogCapture log;
    m_results = {orv::qmt::SendResult::TemporaryFailure};
    auto limiter = make(config(5));
    std::vector<std::pair<std::uint32_t, RateLimiter::DequeueReason::type>> dequeued;
    auto dequeue = [&](MessageOut const& m, RateLimiter::DequeueReason::type reason) {
        dequeued.emplace_back(m.id, reason);
    };
    std::string failed = Script()
                             .step(
                                 "first",
                                 [&] {
                                     EXPECT_EQ(Result::Queued, limiter->send(message(1), dequeue, true));
                                     EXPECT_EQ(Result::Queued, limiter->send(message(2), dequeue, true));
                                     EXPECT_TRUE(limiter->backingOff());
                                 },
                                 [&] { return m_attempts.size() == 5; })  // 20, 40, 80, 80 ms later
                             .step(
                                 "progress",
                                 [&] {
                                     // One message goes, the next fails: the back-off restarts from the initial delay.
                                     m_results = {orv::qmt::SendResult::Ok, orv::qmt::SendResult::TemporaryFailure};
                                 },
                                 [&] { return dequeued.size() == 1; })
                             .step(
                                 "permanent", [&] { m_results = {orv::qmt::SendResult::PermanentFailure}; },
                                 [&] { return dequeued.size() == 2; })
                             .run(m_loop);
    ASSERT_EQ("", failed);
    auto texts = log.texts();
    std::vector<std::string> delays;
    for (auto const& t : texts) {
        auto at = t.find("Backing off further to retry after ");
        if (at != std::string::npos) delays.push_back(t.substr(at + 35, 15));
        if (t.find("(Re-)starting back-off retries at 00:00:00.020000") != std::string::npos) delays.push_back("start");
    }
    ASSERT_GE(delays.size(), 6u);
    EXPECT_EQ((std::vector<std::string>{"start", "00:00:00.040000", "00:00:00.080000", "00:00:00.080000"}),
              std::vector<std::string>(delays.begin(), delays.begin() + 4));
    // The drain that sent one message and then failed started over from the initial delay.
    EXPECT_GE(std::count(delays.begin() + 4, delays.end(), "start"), 1);
    ASSERT_EQ(2u, dequeued.size());
    EXPECT_EQ(1u, dequeued[0].first);
    EXPECT_EQ(RateLimiter::DequeueReason::Sent, dequeued[0].second);
    EXPECT_EQ(2u, dequeued[1].first);
    EXPECT_EQ(RateLimiter::DequeueReason::PermanentFailure, dequeued[1].second);
    EXPECT_TRUE(
        log.contains("Invoking DequeueFunction for orv::qmt::MessageOut[id=1 size=4 to=srv DeliveryInfo] reason=Sent"));
}

TEST_F(RateLimiterTest, AnExplicitFillCancelsTheBackOff) {
    zel::slog::SlogCapture log;
    m_results = {orv::qmt::SendResult::TemporaryFailure};
    auto c = config(5);
    c.initialBackoff = pt::seconds(30);
    auto limiter = make(c);
    EXPECT_EQ(Result::Queued, limiter->send(message(1), {}, true));
    EXPECT_TRUE(limiter->backingOff());
    m_results = {orv::qmt::SendResult::Ok};
    limiter->sendFromQueue();
    EXPECT_FALSE(limiter->backingOff());
    EXPECT_TRUE(log.contains("Cancelling unneeded back-off timer after pre-emption by explicit request"));
    limiter->sendFromQueue();
    EXPECT_TRUE(log.contains("Ignoring sendFromQueue() with empty queue"));
}

TEST(RateLimiterPrintTest, ResultsAndReasonsByName) {
    struct Case {
        std::uint32_t value;
        char const* result;
        char const* reason;
    } const cases[] = {{0, "Sent", "Sent"},
                       {1, "Queued", "PermanentFailure"},
                       {2, "QueueFull", "*unknown* [code=2]"},
                       {3, "PermanentFailure", "*unknown* [code=3]"},
                       {9, "*unknown* [code=9]", "*unknown* [code=9]"}};
    for (auto const& c : cases) {
        std::ostringstream a, b;
        a << RateLimiter::SendResult::type(c.value);
        b << RateLimiter::DequeueReason::type(c.value);
        EXPECT_EQ(c.result, a.str());
        EXPECT_EQ(c.reason, b.str());
    }
}

// A limiter with a send of its own for what waited in the queue uses it for that alone: a first
// send goes through the send function, a queued one through the queued send.
TEST_F(RateLimiterTest, WhatWaitedInTheQueueGoesThroughTheQueuedSend) {
    std::vector<std::string> sends;
    auto const through = [&sends](char const* road) {
        return [&sends, road](MessageOut const& m) {
            sends.push_back(road + std::to_string(m.id));
            return orv::qmt::SendResult::Ok;
        };
    };
    RateLimiter limiter(m_loop, through("first "), config(1), through("queued "));
    EXPECT_EQ(Result::Sent, limiter.send(message(1), {}, true));
    EXPECT_EQ(Result::Queued, limiter.send(message(2), {}, true));
    limiter.deliveryInfo(report(1));
    EXPECT_EQ(Result::Queued, limiter.send(message(3), {}, true));
    limiter.deliveryInfo(report(2));
    EXPECT_EQ((std::vector<std::string>{"first 1", "queued 2", "queued 3"}), sends);
}

// A message its sender forgets as it goes (the hand-off says so before it is sent, at once or from
// the queue) goes through the send function, as a new one does; one the transport refuses then is
// kept again and waits; one the hand-off leaves alone goes through the queued send.
TEST_F(RateLimiterTest, WhatItsSenderForgetsAsItLeavesGoesAsANewMessage) {
    std::vector<std::string> events;
    std::vector<orv::qmt::SendResult::type> results;
    auto const through = [&](char const* road) {
        return [&, road](MessageOut const& m) {
            events.push_back(road + std::to_string(m.id));
            orv::qmt::SendResult::type const r = results.empty() ? orv::qmt::SendResult::Ok : results.front();
            if (!results.empty()) results.erase(results.begin());
            return r;
        };
    };
    RateLimiter limiter(m_loop, through("first "), config(1), through("queued "));
    struct Kept {
        void operator()(MessageOut const&, RateLimiter::DequeueReason::type) const {}
    };
    limiter.setHandOff({[&](MessageOut const& m, RateLimiter::DequeueFunction const& dequeue) {
                            events.push_back("leaving " + std::to_string(m.id));
                            return dequeue.target<Kept>() != nullptr;
                        },
                        [&](MessageOut const& m, RateLimiter::DequeueFunction const&) {
                            events.push_back("stays " + std::to_string(m.id));
                        }});
    auto const other = [](MessageOut const&, RateLimiter::DequeueReason::type) {};
    EXPECT_EQ(Result::Sent, limiter.send(message(1), Kept(), true));
    EXPECT_EQ(Result::Queued, limiter.send(message(2), Kept(), true));
    EXPECT_EQ(Result::Queued, limiter.send(message(3), other, true));
    EXPECT_EQ(Result::Queued, limiter.send(message(4), {}, true));
    results = {orv::qmt::SendResult::TemporaryFailure};
    limiter.deliveryInfo(report(1));
    EXPECT_EQ(3u, limiter.queueLength());
    limiter.sendFromQueue();
    limiter.deliveryInfo(report(2));
    limiter.deliveryInfo(report(3));
    EXPECT_EQ((std::vector<std::string>{"leaving 1", "first 1", "leaving 2", "first 2", "stays 2", "leaving 2",
                                        "first 2", "leaving 3", "queued 3", "queued 4"}),
              events);
}

// What its sender took back leaves the queue's end as never sent: each hears PermanentFailure, in
// queue order, and a freed slot takes only what is left.
TEST_F(RateLimiterTest, DroppedNewestNeverGoOut) {
    auto limiter = make(config(1));
    std::vector<std::pair<std::uint32_t, RateLimiter::DequeueReason::type>> dequeued;
    auto dequeue = [&](MessageOut const& m, RateLimiter::DequeueReason::type reason) {
        dequeued.emplace_back(m.id, reason);
    };
    EXPECT_EQ(Result::Sent, limiter->send(message(1), dequeue, true));
    for (std::uint32_t id = 2; id <= 4; ++id) EXPECT_EQ(Result::Queued, limiter->send(message(id), dequeue, true));
    limiter->dropNewest(2);
    EXPECT_EQ(1u, limiter->queueLength());
    EXPECT_EQ(4u, limiter->queuedBytes());
    using Reason = RateLimiter::DequeueReason;
    EXPECT_EQ((std::vector<std::pair<std::uint32_t, Reason::type>>{{3, Reason::PermanentFailure},
                                                                   {4, Reason::PermanentFailure}}),
              dequeued);
    limiter->deliveryInfo(report(1));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), m_attempts);
    limiter->dropNewest(5);  // an empty queue: nothing
    EXPECT_EQ(0u, limiter->queueLength());
}

// Sent messages the transport could not take after all wait at the queue's front in the order
// they were put back, ahead of what queued before; their slots are free again, and the back-off
// sends them once the transport takes them.
TEST_F(RateLimiterTest, PutBackMessagesGoFirstInTheirOrderAfterTheBackOff) {
    auto limiter = make(config(2));
    EXPECT_EQ(Result::Sent, limiter->send(message(1), {}, true));
    EXPECT_EQ(Result::Sent, limiter->send(message(2), {}, true));
    EXPECT_EQ(Result::Queued, limiter->send(message(3), {}, true));
    limiter->putBack(message(1), {});
    limiter->putBack(message(2), {});
    EXPECT_EQ(0u, limiter->outstanding());
    EXPECT_EQ(3u, limiter->queueLength());
    EXPECT_EQ(12u, limiter->queuedBytes());
    EXPECT_TRUE(limiter->backingOff());
    m_attempts.clear();
    std::string const failed =
        Script().waitFor("the back-off sends them", [&] { return m_attempts.size() == 2; }).run(m_loop);
    ASSERT_EQ("", failed);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2}), m_attempts);
    limiter->deliveryInfo(report(1));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 3}), m_attempts);
}

// The reports of the window's messages went with the transport: their slots are freed and the
// window keeps its size. What the owner sends again then goes ahead of what waited in the queue,
// which follows in its order.
TEST_F(RateLimiterTest, AfterTheTransportLostItsReportsWhatIsSentAgainGoesAheadOfTheQueue) {
    auto limiter = make(config(2));
    EXPECT_EQ(Result::Sent, limiter->send(message(1), {}, true));
    EXPECT_EQ(Result::Sent, limiter->send(message(2), {}, true));
    EXPECT_EQ(Result::Queued, limiter->send(message(3), {}, true));
    EXPECT_EQ(Result::Queued, limiter->send(message(4), {}, true));
    limiter->forgetWindow();
    EXPECT_EQ(0u, limiter->outstanding());
    EXPECT_EQ(2u, limiter->windowSize());
    m_attempts.clear();
    limiter->aheadOfQueue([&] {
        // The window's two go out at once, the third of them waits first in the queue.
        for (std::uint32_t id : {11, 12, 13}) limiter->send(message(id), {}, true);
    });
    EXPECT_EQ((std::vector<std::uint32_t>{11, 12}), m_attempts);
    EXPECT_EQ(3u, limiter->queueLength());
    for (std::uint32_t id : {11, 12, 13, 3}) limiter->deliveryInfo(report(id));
    EXPECT_EQ((std::vector<std::uint32_t>{11, 12, 13, 3, 4}), m_attempts);
}
