// One own-transport queue (TUQD or TUQK): every message is stored in UnsentMessages before it goes to
// the socket, and leaves the table when delivered, failed for good or superseded by its re-send.
// What its transport had when it went away, or when the service stopped, goes again at once. A report
// the store cannot record is let go, its row kept as it was, and goes again (see ReportsLetGo). A
// message the transport's full queue refuses waits in the store ("LocalFail"), with every new one
// behind it, and they go in order as soon as the queue has room again (queueHasRoom), not at a retry:
// one line says when the wait begins, one how many wait, one when they went. What the transport had
// and goes again (after a reopen, at a start) goes ahead of them, as it was stored before them; what
// waited when the service stopped goes at its next start, under its own ids, before anything new.
#ifndef TUQ_QMT_PERSISTEDQMTCONNECTION_H
#define TUQ_QMT_PERSISTEDQMTCONNECTION_H

#include "runtime/algorithm/Liveness.h"
#include "wmgroups/database/PersistedConnection.h"
#include "wmgroups/qmt/QMTConnection.h"
#include "wmgroups/qmt/ReportsLetGo.h"

#include <boost/optional/optional.hpp>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orv::db {
class Batch;
}

namespace tuq::qmt {

class PersistedQMTConnection : public QMTConnection, public database::PersistedConnection {
public:
    using SendQueued = std::function<void()>;
    using DeliveryReport = std::function<void(utils::PinSet const& pins, bool delivered)>;
    using PermanentError = std::function<void(orv::qmt::DeliveryInfo::Code code)>;
    using DeliveryListener = std::function<void(std::uint32_t id, boost::optional<std::string> const& subtype,
                                                boost::optional<utils::PinSet> const& deliveredPins,
                                                boost::optional<std::string> const& foreignKeyData)>;
    // False when the store refused what it records: the message's row stays, to go again.
    using SettledListener = std::function<bool(boost::optional<std::string> const& foreignKeyData)>;

    struct Timeouts {
        std::uint64_t unsentRetry = 120000;
        std::uint64_t sentRetry = 7200000;
        std::uint64_t ackedRetry = 604800000;
        std::uint32_t maxUnackedRetries = 5;
        std::uint32_t maxAckedRetries = 5;
    };

    PersistedQMTConnection(std::string contentType, std::string qualifier, SendFunction send, ReceiveFunction receive,
                           PinBlocked isPinBlocked, database::PersistedInterface& db, std::string const& type,
                           Timeouts const& timeouts, SendQueued sendQueued, DeliveryReport onDeliveryReport,
                           PermanentError onPermanentError, orv::io::Clock clock);

    orv::qmt::ReceiveResult::type receivedMessage(orv::qmt::MessageIn const& message) override;
    void receiveDeliveryNotification(orv::qmt::DeliveryInfo const& report) override;
    void messageDequeued(orv::qmt::MessageOut const& message,
                         orv::qmt::RateLimiter::DequeueReason::type reason) override;
    virtual Result sendMessage(orv::pin::Pin const& destination, utils::Serializable const& message,
                               bool noDeliveryConfirmation, boost::optional<std::uint64_t> expiry,
                               boost::optional<std::string> const& subtype,
                               boost::optional<std::string> const& foreignKeyData);
    virtual Result sendMessage(utils::PinSet const& destinations, utils::Serializable const& message,
                               bool noDeliveryConfirmation, boost::optional<std::uint64_t> expiry,
                               boost::optional<std::string> const& subtype,
                               boost::optional<std::string> const& foreignKeyData);
    void resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                       boost::optional<std::string> const& subtype) override;
    // Its socket opened again after the transport went away: no report comes for what it had, so
    // every row handed to it (Initial, Sent, Acked) goes again now, as at a start, whatever its
    // retries so far; the members drop what they already have. withQueued: those the rate limiter
    // had queued too. False when the store refused one: it and the rows after it keep their states.
    bool resendUnreported(bool withQueued = false);
    // The transport is back: what it had goes again, or, should the store refuse, once it takes
    // writes again, as reports let go do.
    void reopened();
    // The transport's queue has room again after refusing (RateLimiter::setRoomFunction): what
    // waits in the store for it goes, in order, up to the first message it refuses again.
    void queueHasRoom();
    // Messages wait in the store for room in the transport's queue.
    bool waitingForRoom() const { return m_roomWait.waiting; }

    // While held, new messages are stored ready to go but not offered to the socket, so that they
    // commit together with the changes they carry; release() offers those still stored.
    void hold() { m_holding = true; }
    void release();

    // The batch the socket's sends wait for while it holds work: a new message sent then is not
    // marked "Sent" in it, so that one the process ends before it went out is sent again on start-up.
    void setBatch(orv::db::Batch* batch) { m_batch = batch; }
    // How the reports let go are tried again (see ReportsLetGo).
    void setSchedule(ReportsLetGo::Schedule schedule) { m_letGo.setSchedule(std::move(schedule)); }
    ReportsLetGo const& reportsLetGo() const { return m_letGo; }

    void addDeliveryListener(DeliveryListener listener, std::string const& subtype) {
        m_deliveryListeners.emplace_back(std::move(listener), subtype);
    }
    // Called once a message of the subtype has reached every one of its destinations, after the
    // delivery listeners and before its row goes.
    void addSettledListener(SettledListener listener, std::string const& subtype) {
        m_settledListeners.emplace_back(std::move(listener), subtype);
    }

protected:
    // Stores the message under a new id (in place of oldId when re-sending) and offers it to the
    // socket unless queueOnly.
    virtual Result pro_sendMessage(utils::PinSet const& destinations, Bytes const& payload,
                                   std::uint32_t sendRetryCounter, boost::optional<std::uint32_t> ackRetryCounter,
                                   std::uint32_t oldId, bool noDeliveryConfirmation, bool queueOnly,
                                   boost::optional<std::uint64_t> expiry, boost::optional<std::string> const& subtype,
                                   boost::optional<std::string> const& foreignKeyData);

private:
    // heldBack: a "Sent" result means the datagram waits for the batch's commit (see setBatch).
    void prv_handleSendResult(Result result, database::UnsentMessage& row, bool heldBack = false);
    bool prv_sendsHeldBack() const;
    // The row's write, as the store took it: refused, or lost with the batch's commit, its report
    // is let go.
    void prv_written(bool written);
    void prv_letGo();
    // What was let go, outside a batch's transaction: false while the store refuses.
    bool prv_takeAgain();
    void prv_retry(bool forced, boost::optional<orv::pin::Pin> const& pin);
    // The transport's queue refused a message: it and those after it wait for room.
    void prv_waitForRoom();
    // What waits for room goes, unless it must wait more (pending).
    void prv_offerWaiting(bool storeRefusing);
    // The message of this id waits (for room, or for sending to be on).
    void prv_behind(std::uint32_t id);
    // The rows waiting for room below first go behind it, under new ids.
    void prv_moveBehind(std::uint32_t first);

    // While it lives, messages the transport had go again ahead of those waiting for room; when one
    // of them must wait after all, the rows that waited before it move behind it as it ends.
    class AheadOfTheWait {
    public:
        explicit AheadOfTheWait(PersistedQMTConnection& queue);
        ~AheadOfTheWait();
        AheadOfTheWait(AheadOfTheWait const&) = delete;
        AheadOfTheWait& operator=(AheadOfTheWait const&) = delete;

    private:
        PersistedQMTConnection& m_queue;
    };
    struct Ahead {
        bool on = false;
        boost::optional<std::uint32_t> firstBehind;
    };

    SendQueued m_sendQueued;
    DeliveryReport m_onDeliveryReport;
    PermanentError m_onPermanentError;
    std::vector<std::pair<DeliveryListener, std::string>> m_deliveryListeners;
    std::vector<std::pair<SettledListener, std::string>> m_settledListeners;
    bool m_holding = false;
    std::vector<std::uint32_t> m_held;
    orv::db::Batch* m_batch = nullptr;
    // The last re-send's row was refused by the store.
    bool m_refused = false;
    ReportsLetGo m_letGo;
    // The wait for room in the transport's queue: whether a room call came that could not be taken
    // then (held sends, a refusing store, sending off), how many went, and what was said.
    struct RoomWait {
        bool waiting = false;
        bool pending = false;
        bool countSaid = false;
        bool draining = false;
        std::size_t sent = 0;
    };
    RoomWait m_roomWait;
    Ahead m_ahead;
    // Rows are due whose reports a transport lost (the last run's, at the start): the next retry
    // pass sends them ahead of what waits for room, and the wait's drain comes after it.
    bool m_lastRunsRows = false;
    // A Delivered report naming no destination came (said once).
    bool m_reportsNameNoDestination = false;
    orv::algorithm::Liveness<PersistedQMTConnection> m_alive{this};
};

}  // namespace tuq::qmt

#endif
