// The own-transport queues: rows through their states in a real groups database, ids, retries and
// back-off on an injected clock, and the rate limiter's answers.
#include "platform/slog/SlogCapture.h"
#include "runtime/io/Clock.h"
#include "testing/FaultyVfs.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/Serializable.h"
#include "wmgroups/utils/exceptions.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

namespace {

using orv::pin::Pin;
using orv::qmt::DeliveryInfo;
using SendResult = orv::qmt::RateLimiter::SendResult;
using tuq::qmt::PersistedQMTConnection;
using tuq::utils::PinSet;

struct Blob : tuq::utils::Serializable {
    explicit Blob(std::uint8_t value) : value(value) {}
    void serialize(tuq::utils::DataBuffer& buffer) const override { buffer.writeByte(value); }
    std::uint8_t value;
};

struct Broken : tuq::utils::Serializable {
    void serialize(tuq::utils::DataBuffer&) const override { throw tuq::utils::io_error("no"); }
};

class PersistedQueuesTest : public tuq::test::GroupsDbFixture {
protected:
    PersistedQueuesTest() { open(); }

    std::unique_ptr<PersistedQMTConnection> queue(PersistedQMTConnection::Timeouts timeouts = {}) {
        return std::make_unique<PersistedQMTConnection>(
            "guid", "serverKey",
            [this](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const&) {
                m_sent.push_back(out);
                m_sentPayloads.emplace_back(out.data, out.size);
                if (m_onSend) m_onSend();
                if (m_room && (*m_room)-- == 0) {
                    m_room = 0;
                    return SendResult::QueueFull;
                }
                if (m_answer != SendResult::QueueFull) m_taken.emplace_back(out.data, out.size);
                return m_answer;
            },
            [this](tuq::msg::MessageContext const& context) { m_received.push_back(context.sender); },
            [this] { return m_blocked; }, db(), "TUQD", timeouts, [this] { ++m_sendQueued; },
            [this](PinSet const& pins, bool delivered) { m_reports.emplace_back(pins.size(), delivered); },
            [this](DeliveryInfo::Code code) { m_permanent.push_back(code); }, orv::io::Clock([this] { return m_now; }));
    }
    // "id:state:sendRetries" of every live row.
    std::string rows() {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages("TUQD", out, boost::none, boost::none);
        std::string text;
        for (auto const& row : out)
            text += (text.empty() ? "" : " ") + std::to_string(row->id) + ":" + row->state + ":" +
                    std::to_string(row->sendRetryCounter);
        return text;
    }
    static PinSet pins(std::initializer_list<char const*> texts) {
        PinSet set;
        for (auto text : texts) set.add(std::string(text));
        return set;
    }
    static DeliveryInfo report(std::uint32_t id, DeliveryInfo::Type type, std::vector<std::string> details = {},
                               DeliveryInfo::Code code = DeliveryInfo::GeneralFailure) {
        DeliveryInfo info;
        info.messageId = id;
        info.type = type;
        info.code = code;
        info.details = std::move(details);
        return info;
    }

    // The payloads the transport took (not those its full queue refused), "1 2 3".
    std::string taken() const {
        std::string text;
        for (auto const& payload : m_taken)
            text += (text.empty() ? "" : " ") + std::to_string(int(std::uint8_t(payload.at(0))));
        return text;
    }
    // Messages 1 and 2 handed to the transport, 3 refused by its full queue and 4 waiting behind it.
    std::unique_ptr<PersistedQMTConnection> twoOutTwoWaiting() {
        auto q = queue();
        for (std::uint8_t n = 1; n <= 4; ++n) {
            if (n == 3) m_room = 0;
            q->sendMessage(Pin("1"), Blob(n), false, boost::none, boost::none, boost::none);
        }
        EXPECT_TRUE(q->waitingForRoom());
        EXPECT_EQ("1 2", taken());
        m_taken.clear();
        return q;
    }
    void clearRows() {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages("TUQD", out, boost::none, boost::none);
        for (auto const& row : out) db().deleteUnsentMessage("TUQD", row->id, true);
        m_sent.clear();
        m_sentPayloads.clear();
        m_taken.clear();
        m_room.reset();
    }

    SendResult::type m_answer = SendResult::Sent;
    // The transport's queue takes this many more, then refuses (none: m_answer alone).
    boost::optional<int> m_room;
    bool m_blocked = false;
    // Runs once the transport took a datagram (a disk failing then, say).
    std::function<void()> m_onSend;
    int m_sendQueued = 0;
    std::vector<orv::qmt::MessageOut> m_sent;
    std::vector<std::string> m_sentPayloads;
    std::vector<std::string> m_taken;
    std::vector<std::string> m_received;
    std::vector<std::pair<std::size_t, bool>> m_reports;
    std::vector<DeliveryInfo::Code> m_permanent;
};

TEST_F(PersistedQueuesTest, AMessageGoesInitialSentAckedAndIsDeletedWhenDeliveredToAll) {
    auto q = queue();
    EXPECT_EQ(SendResult::Sent,
              q->sendMessage(pins({"1", "2"}), Blob(7), false, boost::none, std::string("KEYDIST"), std::string("fk")));
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ(2u, m_sent[0].id);
    EXPECT_EQ("guid", m_sent[0].addr);
    EXPECT_EQ("serverKey", m_sent[0].keyId.value_or(""));
    EXPECT_EQ((std::vector<std::string>{"00000001", "00000002"}), m_sent[0].pins);
    EXPECT_EQ(orv::qmt::Flags::Multicast | orv::qmt::Flags::DeliveryInfo, m_sent[0].flags);
    EXPECT_EQ("2:Sent:1", rows());

    q->receiveDeliveryNotification(report(2, DeliveryInfo::Acked));
    EXPECT_EQ("2:Acked:1", rows());
    std::vector<std::string> heard;
    q->addDeliveryListener(
        [&](std::uint32_t id, boost::optional<std::string> const&, boost::optional<PinSet> const& delivered,
            boost::optional<std::string> const& fk) {
            heard.push_back(std::to_string(id) + "/" + std::to_string(delivered->size()) + "/" + fk.value_or(""));
        },
        "KEYDIST");
    q->addDeliveryListener([&](auto...) { heard.push_back("other"); }, "KICK");
    q->receiveDeliveryNotification(report(2, DeliveryInfo::Delivered, {"00000001", "not a pin"}));
    EXPECT_EQ("2:Acked:1", rows());
    ASSERT_TRUE(db().getUnsentMessage("TUQD", 2));
    EXPECT_EQ("00000002", tuq::database::UnsentMessage::joinPins(*db().getUnsentMessage("TUQD", 2)->destinations));
    q->receiveDeliveryNotification(report(2, DeliveryInfo::Delivered, {"00000002"}));
    EXPECT_EQ("", rows());
    EXPECT_EQ((std::vector<std::string>{"2/1/fk", "2/1/fk"}), heard);
    // The newest id survives as a marker: a new queue goes on above it.
    q.reset();
    auto again = queue();
    EXPECT_EQ(3u, again->nextMessageId());
}

// A report that names no destination covers every destination still open: the listeners hear them.
TEST_F(PersistedQueuesTest, AReportWithoutDestinationsReachesListenersWithAllOfThem) {
    auto q = queue();
    std::vector<std::string> heard;
    q->addDeliveryListener(
        [&](std::uint32_t id, boost::optional<std::string> const&, boost::optional<PinSet> const& delivered,
            boost::optional<std::string> const& fk) {
            heard.push_back(std::to_string(id) + "/" + std::to_string(delivered->size()) + "/" + fk.value_or(""));
        },
        "KEYDIST");
    ASSERT_EQ(SendResult::Sent, q->sendMessage(pins({"1", "2"}), Blob(7), false, boost::none, std::string("KEYDIST"),
                                               std::string("fk2")));
    q->receiveDeliveryNotification(report(m_sent.back().id, DeliveryInfo::Delivered));
    EXPECT_EQ((std::vector<std::string>{std::to_string(m_sent.back().id) + "/2/fk2"}), heard);
    EXPECT_EQ("", rows());
}

// The acknowledgement reports every destination not yet reached; the delivery that names none
// reports them all reached, and the message settles once.
TEST_F(PersistedQueuesTest, AReportWithoutDestinationsReportsEveryDestinationReachedAndSettles) {
    auto q = queue();
    std::vector<std::string> settled;
    q->addSettledListener(
        [&](boost::optional<std::string> const& fk) {
            settled.push_back(fk.value_or("-"));
            return true;
        },
        "IM");
    q->addSettledListener(
        [&](boost::optional<std::string> const&) {
            settled.push_back("other");
            return true;
        },
        "KICK");
    ASSERT_EQ(SendResult::Sent,
              q->sendMessage(pins({"1", "2"}), Blob(7), false, boost::none, std::string("IM"), std::string("text")));
    std::uint32_t const id = m_sent.back().id;
    q->receiveDeliveryNotification(report(id, DeliveryInfo::Acked));
    EXPECT_EQ((std::vector<std::pair<std::size_t, bool>>{{2, false}}), m_reports);
    EXPECT_TRUE(settled.empty());
    q->receiveDeliveryNotification(report(id, DeliveryInfo::Delivered));
    EXPECT_EQ((std::vector<std::pair<std::size_t, bool>>{{2, false}, {2, true}}), m_reports);
    EXPECT_EQ(std::vector<std::string>{"text"}, settled);
    EXPECT_EQ("", rows());
}

// Reports naming members settle the message with its last destination only.
TEST_F(PersistedQueuesTest, PerMemberReportsSettleWithTheLastDestination) {
    auto q = queue();
    int settled = 0;
    q->addSettledListener(
        [&](boost::optional<std::string> const&) {
            ++settled;
            return true;
        },
        "IM");
    ASSERT_EQ(SendResult::Sent,
              q->sendMessage(pins({"1", "2"}), Blob(7), false, boost::none, std::string("IM"), std::string("text")));
    std::uint32_t const id = m_sent.back().id;
    q->receiveDeliveryNotification(report(id, DeliveryInfo::Delivered, {"00000001"}));
    EXPECT_EQ(0, settled);
    EXPECT_EQ((std::vector<std::pair<std::size_t, bool>>{{1, true}}), m_reports);
    q->receiveDeliveryNotification(report(id, DeliveryInfo::Delivered, {"00000002"}));
    EXPECT_EQ(1, settled);
    // A message without a subtype settles nobody.
    ASSERT_EQ(SendResult::Sent, q->sendMessage(pins({"1"}), Blob(8), false, boost::none, boost::none, boost::none));
    q->receiveDeliveryNotification(report(m_sent.back().id, DeliveryInfo::Delivered));
    EXPECT_EQ(1, settled);
}

TEST_F(PersistedQueuesTest, SendResultsSetTheRowState) {
    struct Case {
        SendResult::type answer;
        bool blocked;
        std::string rows;
    } const cases[] = {
        {SendResult::Queued, false, "2:Queued:0"},
        {SendResult::QueueFull, false, "2:LocalFail:0"},
        {SendResult::PermanentFailure, false, ""},
        // A blocked PIN sends nothing and the row goes.
        {SendResult::Sent, true, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.rows);
        tuq::database::PersistedInterface::Messages old;
        db().getUnsentMessages("TUQD", old, boost::none, boost::none);
        for (auto const& row : old) db().deleteUnsentMessage("TUQD", row->id, true);
        m_answer = c.answer;
        m_blocked = c.blocked;
        m_sent.clear();
        auto q = queue();
        q->sendMessage(Pin("1"), Blob(1), false, boost::none, boost::none, boost::none);
        EXPECT_EQ(c.rows, rows());
        EXPECT_EQ(c.blocked ? 0u : 1u, m_sent.size());
    }
    m_blocked = false;
    m_answer = SendResult::Sent;
    auto q = queue();
    EXPECT_EQ(SendResult::PermanentFailure,
              q->sendMessage(Pin("1"), Broken(), false, boost::none, boost::none, boost::none));
}

TEST_F(PersistedQueuesTest, TheRateLimitersLateAnswerAppliesToTheStoredRow) {
    m_answer = SendResult::Queued;
    auto q = queue();
    q->sendMessage(Pin("1"), Blob(1), false, boost::none, boost::none, boost::none);
    q->sendMessage(Pin("1"), Blob(2), false, boost::none, boost::none, boost::none);
    orv::qmt::MessageOut out;
    out.id = 2;
    q->messageDequeued(out, orv::qmt::RateLimiter::DequeueReason::Sent);
    out.id = 3;
    q->messageDequeued(out, orv::qmt::RateLimiter::DequeueReason::PermanentFailure);
    out.id = 99;
    q->messageDequeued(out, orv::qmt::RateLimiter::DequeueReason::Sent);
    EXPECT_EQ("2:Sent:1", rows());
}

TEST_F(PersistedQueuesTest, TemporaryErrorsRetryWithBackOffAndPermanentOnesDeleteAndReport) {
    auto q = queue();
    for (std::uint32_t code : {0u, 3u, 6u, 7u, 11u, 4u, 1u, 20u})
        q->sendMessage(Pin("1"), Blob(std::uint8_t(code)), false, boost::none, boost::none, boost::none);
    // Ids 2..9 carry the codes above in that order.
    std::uint32_t id = 2;
    for (std::uint32_t code : {0u, 3u, 6u, 7u, 11u, 4u, 1u, 20u})
        q->receiveDeliveryNotification(report(id++, DeliveryInfo::Error, {}, static_cast<DeliveryInfo::Code>(code)));
    EXPECT_EQ((std::vector<DeliveryInfo::Code>{DeliveryInfo::BadDestination, DeliveryInfo::Refused,
                                               DeliveryInfo::InvalidQmtIdentifier}),
              m_permanent);
    // Sent once (counter 1): re-sent at once under new ids by the resume that follows each report.
    EXPECT_EQ("10:Sent:2 11:Sent:2 12:Sent:2 13:Sent:2 14:Sent:2", rows());

    // Counter 2: a forced resume waits 240 s since the last send.
    q->receiveDeliveryNotification(report(10, DeliveryInfo::Error, {}, DeliveryInfo::QmtTimeout));
    EXPECT_EQ("10:RemoteFail:2", rows().substr(0, 15));
    m_now += 239999;
    q->resumeSending(true, boost::none, boost::none);
    EXPECT_EQ("10:RemoteFail:2", rows().substr(0, 15));
    m_now += 2;
    std::size_t const before = m_sent.size();
    q->resumeSending(true, boost::none, boost::none);
    EXPECT_EQ(before + 1, m_sent.size());
    EXPECT_EQ(std::string::npos, rows().find("10:"));
    EXPECT_NE(std::string::npos, rows().find("15:Sent:3"));
}

TEST_F(PersistedQueuesTest, DisabledSendingHoldsMessagesUntilEnabledAndTheTimeoutPassed) {
    auto q = queue();
    q->setSendingEnabled(false);
    EXPECT_EQ(SendResult::QueueFull, q->sendMessage(Pin("1"), Blob(1), false, boost::none, boost::none, boost::none));
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ("2:LocalFail:0", rows());
    q->setSendingEnabled(true);
    EXPECT_TRUE(m_sent.empty());
    m_now += 120001;
    q->setSendingEnabled(true);
    ASSERT_EQ(1u, m_sent.size());
    EXPECT_EQ("3:Sent:1", rows());
    EXPECT_EQ(std::string(1, '\1'), m_sentPayloads[0]);
}

TEST_F(PersistedQueuesTest, QueueFullStopsTheRestOfTheRetryPass) {
    auto q = queue();
    q->setSendingEnabled(false);
    for (std::uint8_t i = 0; i < 3; ++i)
        q->sendMessage(Pin("1"), Blob(i), false, boost::none, boost::none, boost::none);
    m_answer = SendResult::QueueFull;
    m_now += 120001;
    q->setSendingEnabled(true);
    // The first is offered and refused; the other two are stored again without being offered.
    EXPECT_EQ(1u, m_sent.size());
    EXPECT_EQ("5:LocalFail:0 6:LocalFail:0 7:LocalFail:0", rows());
    EXPECT_GE(m_sendQueued, 1);
}

// A message the transport's full queue refuses waits in the store, with every new one behind it
// (never offered past it), and traffic long after sends none of them; once the queue has room they
// go in order, under their ids, up to the first it refuses again, and the rest at the next room.
TEST_F(PersistedQueuesTest, WhatTheFullQueueRefusedWaitsAndGoesInOrderOnceItHasRoom) {
    auto q = queue();
    m_answer = SendResult::QueueFull;
    q->sendMessage(Pin("1"), Blob(1), false, boost::none, boost::none, boost::none);
    EXPECT_TRUE(q->waitingForRoom());
    ASSERT_EQ(1u, m_sent.size());
    std::uint32_t const first = m_sent[0].id;
    auto const ids = [&] {
        std::string text;
        for (auto const& out : m_sent) text += std::to_string(out.id - first) + " ";
        return text;
    };
    m_answer = SendResult::Queued;
    for (std::uint8_t i = 2; i <= 4; ++i)
        q->sendMessage(Pin("1"), Blob(i), false, boost::none, boost::none, boost::none);
    EXPECT_EQ(1u, m_sent.size()) << "the new ones wait behind the refused one, untried";
    auto const row = [&](std::uint32_t offset, char const* state) {
        return std::to_string(first + offset) + ":" + state + ":0";
    };
    EXPECT_EQ(row(0, "LocalFail") + " " + row(1, "LocalFail") + " " + row(2, "LocalFail") + " " + row(3, "LocalFail"),
              rows());
    m_now += 120001;
    q->receivedMessage(orv::qmt::MessageIn());
    EXPECT_EQ(1u, m_sent.size()) << "they wait for the room, not for their retry";
    m_sent.clear();
    m_room = 2;
    q->queueHasRoom();
    EXPECT_EQ("0 1 2 ", ids()) << "in order, under their ids; the third refused";
    EXPECT_EQ(row(0, "Queued") + " " + row(1, "Queued") + " " + row(2, "LocalFail") + " " + row(3, "LocalFail"),
              rows());
    EXPECT_TRUE(q->waitingForRoom());
    m_sent.clear();
    m_room = 10;
    q->queueHasRoom();
    EXPECT_EQ("2 3 ", ids());
    EXPECT_FALSE(q->waitingForRoom());
    // The wait over, a new message goes at once.
    q->sendMessage(Pin("1"), Blob(5), false, boost::none, boost::none, boost::none);
    EXPECT_EQ("2 3 4 ", ids());
}

// A reopen of the transport during a wait: what it had goes again (under new ids) ahead of the rows
// waiting for room, which were stored after it, so that the members get them in the order they were
// written, whether the transport's queue takes every one of them or refuses the second (which then
// waits, the rows that waited before it moving behind it).
TEST_F(PersistedQueuesTest, AReopenDuringAWaitSendsWhatTheTransportHadAheadOfTheWaitingRows) {
    for (int room : {10, 1}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " as the transport reopens");
        auto q = twoOutTwoWaiting();
        std::uint32_t const refused = m_sent.back().id;
        m_sent.clear();
        m_taken.clear();
        m_room = room;
        q->reopened();
        m_room = 10;
        q->queueHasRoom();
        EXPECT_EQ("1 2 3 4", taken());
        EXPECT_FALSE(q->waitingForRoom());
        if (room == 10) {
            ASSERT_EQ(4u, m_sent.size());
            EXPECT_EQ(refused, m_sent[2].id) << "the waiting rows go under their own ids";
            EXPECT_EQ(refused + 1, m_sent[3].id);
        }
        q.reset();
        clearRows();
    }
}

// The service ends (stopped or killed) while rows wait for room: at its first send they go, under
// their own ids, behind the rows its last run's transport had (under new ids, as their reports died
// with it) and ahead of what came since, with the wait's lines.
TEST_F(PersistedQueuesTest, WhatWaitedForRoomGoesAtTheStartInOrderUnderItsIdsBeforeNewTraffic) {
    auto q = twoOutTwoWaiting();
    std::uint32_t const refused = m_sent.back().id;
    q.reset();
    m_sent.clear();
    m_taken.clear();
    m_room.reset();
    zel::slog::SlogCapture log;
    q = queue();
    q->sendMessage(Pin("1"), Blob(5), false, boost::none, boost::none, boost::none);
    EXPECT_TRUE(m_sent.empty()) << "a new message waits behind them";
    q->setSendingEnabled(true);
    EXPECT_EQ("1 2 3 4 5", taken());
    ASSERT_EQ(5u, m_sent.size());
    EXPECT_EQ(refused, m_sent[2].id);
    EXPECT_EQ(refused + 1, m_sent[3].id);
    EXPECT_FALSE(q->waitingForRoom());
    auto const said = [&log](std::string const& text) {
        int count = 0;
        for (auto const& record : log.records())
            if (record.text.find(text) != std::string::npos) ++count;
        return count;
    };
    EXPECT_EQ(1, said("TUQD: 3 messages wait in the store for room in the transport's queue"));
    EXPECT_EQ(1, said("TUQD: The 3 messages that waited for room in the transport's queue went"));
    q = queue();
    EXPECT_FALSE(q->waitingForRoom()) << "nothing waits for room at the next start";
}

TEST_F(PersistedQueuesTest, RetryLimitsLeaveRowsForAMessageFromTheirPin) {
    PersistedQMTConnection::Timeouts timeouts;
    timeouts.maxUnackedRetries = 1;
    auto q = queue(timeouts);
    q->sendMessage(pins({"1", "2"}), Blob(1), false, boost::none, boost::none, boost::none);
    q->sendMessage(pins({"3"}), Blob(2), false, boost::none, boost::none, boost::none);
    m_now += 7200001;
    q->resumeSending(false, boost::none, boost::none);
    EXPECT_EQ("2:Retry:1 3:Retry:1", rows());
    // Forced without a PIN: still over the limit.
    q->resumeSending(true, boost::none, boost::none);
    EXPECT_EQ("2:Retry:1 3:Retry:1", rows());
    // A datagram from PIN 2 re-sends its row only.
    std::vector<std::string> fromPins;
    q->setOnMessageFromPin([&](Pin const& pin) {
        fromPins.push_back(pin.text());
        q->resumeSending(true, pin, boost::none);
    });
    std::string const data = "x";
    orv::qmt::MessageIn in;
    in.id = 5;
    in.data = data.data();
    in.size = 1;
    in.from.addr = "2";
    q->receivedMessage(in);
    EXPECT_EQ((std::vector<std::string>{"00000002"}), fromPins);
    EXPECT_EQ((std::vector<std::string>{"00000002"}), m_received);
    EXPECT_EQ("3:Retry:1 4:Sent:2", rows());
}

TEST_F(PersistedQueuesTest, DatagramsFromNoPinOrTheZeroPinAreDropped) {
    auto q = queue();
    std::string const data = "x";
    for (char const* from : {"zz", "00000000", "", "abc"}) {
        orv::qmt::MessageIn in;
        in.data = data.data();
        in.size = 1;
        in.from.addr = from;
        EXPECT_EQ(orv::qmt::ReceiveResult::Delivered, q->receivedMessage(in));
    }
    EXPECT_EQ((std::vector<std::string>{"00000abc"}), m_received);
}

TEST_F(PersistedQueuesTest, ExpiredMessagesAreNotStoredAndExpireOutOfTheQueue) {
    auto q = queue();
    EXPECT_EQ(SendResult::PermanentFailure,
              q->sendMessage(Pin("1"), Blob(1), false, m_now - 1, boost::none, boost::none));
    EXPECT_EQ("", rows());
    q->sendMessage(Pin("1"), Blob(1), false, m_now + 10, boost::none, boost::none);
    m_now += 7200001;
    q->resumeSending(false, boost::none, boost::none);
    EXPECT_EQ("", rows());
}

TEST_F(PersistedQueuesTest, IdsWrapBelowTheHalfCeilingAndRestartResendsWhatWasInFlight) {
    tuq::database::UnsentMessage row;
    row.type = "TUQD";
    row.message = {9};
    row.destinations = pins({"1"});
    row.previousSendTime = m_now;
    for (auto [id, state] : std::vector<std::pair<std::uint32_t, char const*>>{
             {5, "Initial"}, {6, "Queued"}, {7, "Sent"}, {8, "Acked"}, {0x7FFFFFFF, "LocalFail"}}) {
        row.id = id;
        row.state = state;
        db().addUnsentMessage(row);
    }
    auto q = queue();
    // The reports the last run's transport owed died with it: Sent and Acked rows go again too,
    // however young.
    EXPECT_EQ("5:Retry:0 6:Retry:0 7:Retry:0 8:Retry:0 2147483647:LocalFail:0", rows());
    EXPECT_TRUE(m_sent.empty());
    q->resumeSending(false, boost::none, boost::none);
    // The in-flight rows go again with ids above the highest stored id below 0x3FFFFFFF; the one that
    // waited goes behind them under its own id.
    EXPECT_EQ("9:Sent:1 10:Sent:1 11:Sent:1 12:Sent:1 2147483647:Sent:1", rows());
}

// The transport lost the reports of what it had (its socket opened again): every row handed to it
// and not settled goes again at once under a new id, whatever its tries so far; what never
// reached it (queued in the rate limiter, refused, held for its commit) stays for its own road.
TEST_F(PersistedQueuesTest, ATransportThatLostItsReportsHasEveryRowHandedToItSentAgain) {
    PersistedQMTConnection::Timeouts timeouts;
    timeouts.maxUnackedRetries = 1;
    auto q = queue(timeouts);
    q->sendMessage(Pin("1"), Blob(1), false, boost::none, boost::none, boost::none);
    q->sendMessage(Pin("1"), Blob(2), false, boost::none, boost::none, boost::none);
    q->receiveDeliveryNotification(report(3, DeliveryInfo::Acked));
    m_answer = SendResult::Queued;
    q->sendMessage(Pin("1"), Blob(3), false, boost::none, boost::none, boost::none);
    // Stored while sending is off: never handed over (a refusal of the full queue would make the
    // rest wait behind it, see WhatTheFullQueueRefusedWaitsAndGoesInOrderOnceItHasRoom).
    q->setSendingEnabled(false);
    q->sendMessage(Pin("1"), Blob(4), false, boost::none, boost::none, boost::none);
    q->setSendingEnabled(true);
    m_answer = SendResult::Sent;
    q->hold();
    q->sendMessage(Pin("1"), Blob(5), false, boost::none, boost::none, boost::none);
    EXPECT_EQ("2:Sent:1 3:Acked:1 4:Queued:0 5:LocalFail:0 6:Initial:0", rows());
    m_sent.clear();
    m_sentPayloads.clear();
    q->resendUnreported();
    // Held like every message while the queue holds, and offered with them at the release.
    EXPECT_EQ("4:Queued:0 5:LocalFail:0 6:Initial:0 7:Initial:1 8:Initial:1", rows());
    EXPECT_TRUE(m_sent.empty());
    q->release();
    EXPECT_EQ("4:Queued:0 5:LocalFail:0 6:Sent:1 7:Sent:2 8:Sent:2", rows());
    EXPECT_EQ((std::vector<std::string>{"\x05", "\x01", "\x02"}), m_sentPayloads);
    // Not held: at once.
    m_sentPayloads.clear();
    q->resendUnreported();
    EXPECT_EQ("4:Queued:0 5:LocalFail:0 9:Sent:2 10:Sent:3 11:Sent:3", rows());
    EXPECT_EQ((std::vector<std::string>{"\x05", "\x01", "\x02"}), m_sentPayloads);
}

}  // namespace

namespace {

TEST_F(PersistedQueuesTest, AReplacementThatCannotBeStoredKeepsTheOldRow) {
    tuq::database::UnsentMessage row;
    row.type = "TUQD";
    row.message = {9};
    row.state = "Retry";
    for (std::uint32_t id : {4u, 5u}) {
        row.id = id;
        db().addUnsentMessage(row);
    }
    // Id 5 is taken: the whole replacement rolls back.
    row.id = 5;
    row.state = "Initial";
    EXPECT_FALSE(db().replaceUnsentMessage(4, true, row));
    EXPECT_EQ("4:Retry:0 5:Retry:0", rows());
    row.id = 6;
    EXPECT_TRUE(db().replaceUnsentMessage(4, true, row));
    EXPECT_EQ("5:Retry:0 6:Initial:0", rows());
}

class PersistedQueuesFullDiskTest : public PersistedQueuesTest {
protected:
    // The store opened again over the failing disk.
    PersistedQueuesFullDiskTest() { open(); }
    int said(std::string const& piece) const {
        int count = 0;
        for (auto const& record : m_log.records())
            if (record.severity <= 3 && record.text.find(piece) != std::string::npos) ++count;
        return count;
    }
    // Runs the one try scheduled.
    void tryAgain() {
        ASSERT_EQ(1u, m_scheduled.size());
        auto const next = m_scheduled.front();
        m_scheduled.clear();
        next();
    }
    // A queue whose tries wait for tryAgain, with three texts handed to the transport.
    std::unique_ptr<PersistedQMTConnection> sentThree() {
        auto q = queue();
        q->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const&) {
            m_scheduled.push_back(std::move(run));
        });
        for (std::uint8_t n = 1; n <= 3; ++n)
            EXPECT_EQ(SendResult::Sent,
                      q->sendMessage(pins({"1"}), Blob(n), false, boost::none, boost::none, boost::none));
        m_sent.clear();
        m_sentPayloads.clear();
        return q;
    }
    pav::testing::FaultyVfs m_disk;
    zel::slog::SlogCapture m_log;
    std::vector<std::function<void()>> m_scheduled;
};

// Reports the store can't record are let go, their rows kept as they were: one line when it begins,
// the reports after the first untried; every second what was handed to the transport goes again,
// stopping at the first the store refuses (its error once); once that goes, one line says how many
// were let go, and the copies' reports settle the rows.
TEST_F(PersistedQueuesFullDiskTest, ReportsTheStoreCantRecordAreHadAgainOnceItTakesThem) {
    auto q = queue();
    q->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const&) {
        m_scheduled.push_back(std::move(run));
    });
    for (std::uint8_t n = 1; n <= 3; ++n)
        ASSERT_EQ(SendResult::Sent, q->sendMessage(pins({"1"}), Blob(n), false, boost::none, boost::none, boost::none));
    EXPECT_EQ("2:Sent:1 3:Sent:1 4:Sent:1", rows());
    m_sent.clear();
    m_sentPayloads.clear();
    m_disk.fail(pav::testing::FaultyVfs::Calls::WriteError, "wmgroups.db");
    for (std::uint32_t id : {2u, 3u, 4u}) q->receiveDeliveryNotification(report(id, DeliveryInfo::Delivered));
    EXPECT_EQ(3u, q->reportsLetGo().count());
    EXPECT_EQ(1, said("TUQ::qmt::PersistedQMTConnection: TUQD: The store can't take delivery reports now"));
    int const errors = said("replaceUnsentMessage cannot replace");
    for (int second = 0; second < 3; ++second) {
        ASSERT_EQ(1u, m_scheduled.size());
        auto const next = m_scheduled.front();
        m_scheduled.clear();
        next();
    }
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(errors + 1, said("replaceUnsentMessage cannot replace")) << "the take-again's error said once";
    m_disk.clear();
    ASSERT_EQ(1u, m_scheduled.size());
    auto const next = m_scheduled.front();
    m_scheduled.clear();
    next();
    EXPECT_EQ(0u, q->reportsLetGo().count());
    EXPECT_TRUE(m_scheduled.empty());
    ASSERT_EQ(3u, m_sent.size());
    EXPECT_EQ((std::vector<std::string>{"\x01", "\x02", "\x03"}), m_sentPayloads);
    EXPECT_EQ(1, said("TUQ::qmt::PersistedQMTConnection: TUQD: The store takes delivery reports again after 4 tries; "
                      "sent again the messages of the 3 it let go"));
    for (auto const& sent : m_sent) q->receiveDeliveryNotification(report(sent.id, DeliveryInfo::Delivered));
    EXPECT_EQ("", rows());
}

// The store refuses a row's write as the transport takes its datagram during the drain of a wait: the
// datagram is not handed over again under its id; what the store did not record goes again under a
// new one once it takes writes, and the rest of the wait under its own.
TEST_F(PersistedQueuesFullDiskTest, AWriteRefusedDuringTheDrainHandsNoDatagramOverTwiceUnderOneId) {
    for (auto answer : {SendResult::Sent, SendResult::Queued}) {
        SCOPED_TRACE(answer);
        auto q = queue();
        q->setSchedule([this](std::function<void()> run, boost::posix_time::time_duration const&) {
            m_scheduled.push_back(std::move(run));
        });
        m_answer = answer;
        m_room = 0;
        for (std::uint8_t n = 1; n <= 3; ++n)
            q->sendMessage(Pin("1"), Blob(n), false, boost::none, boost::none, boost::none);
        ASSERT_TRUE(q->waitingForRoom());
        m_sent.clear();
        m_taken.clear();
        m_room = 10;
        auto const armed = std::make_shared<bool>(true);
        m_onSend = [this, armed] {
            if (std::exchange(*armed, false)) m_disk.fail(pav::testing::FaultyVfs::Calls::WriteError, "wmgroups.db");
        };
        q->queueHasRoom();
        m_disk.clear();
        while (!m_scheduled.empty()) tryAgain();
        std::set<std::uint32_t> ids;
        for (auto const& out : m_sent) EXPECT_TRUE(ids.insert(out.id).second) << "id " << out.id << " went twice";
        std::string const went = taken();
        EXPECT_TRUE(went == "1 2 3" || went == "1 1 2 3") << went;
        EXPECT_FALSE(q->waitingForRoom());
        m_onSend = nullptr;
        q.reset();
        clearRows();
    }
}

// A take-again whose store can't read the rows takes nothing: the queue tries again, and the texts
// go once the store reads and writes again.
TEST_F(PersistedQueuesFullDiskTest, ATakeAgainThatCantReadTheRowsGoesOnTrying) {
    auto q = sentThree();
    m_disk.fail(pav::testing::FaultyVfs::Calls::Sync, "wmgroups.db");
    for (std::uint32_t id : {2u, 3u, 4u}) q->receiveDeliveryNotification(report(id, DeliveryInfo::Delivered));
    ASSERT_EQ(3u, q->reportsLetGo().count());
    tryAgain();
    EXPECT_EQ(3u, q->reportsLetGo().count());
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ(0, said("The store takes delivery reports again"));
    m_disk.clear();
    tryAgain();
    EXPECT_EQ(0u, q->reportsLetGo().count());
    EXPECT_EQ((std::vector<std::string>{"\x01", "\x02", "\x03"}), m_sentPayloads);
    EXPECT_EQ(1, said("The store takes delivery reports again after 2 tries"));
}

// The transport came back while the store refuses the texts' new rows: they go once it takes them,
// not at their retries days later.
TEST_F(PersistedQueuesFullDiskTest, WhatTheTransportHadGoesOnceTheStoreTakesItAfterAReopen) {
    auto q = sentThree();
    m_disk.fail(pav::testing::FaultyVfs::Calls::WriteError, "wmgroups.db");
    q->reopened();
    EXPECT_TRUE(m_sent.empty());
    EXPECT_EQ("2:Sent:1 3:Sent:1 4:Sent:1", rows());
    tryAgain();
    EXPECT_TRUE(m_sent.empty());
    m_disk.clear();
    tryAgain();
    EXPECT_EQ((std::vector<std::string>{"\x01", "\x02", "\x03"}), m_sentPayloads);
    EXPECT_TRUE(m_scheduled.empty());
}

}  // namespace
