// Keeps the datagrams awaiting a delivery report below a window that adapts to the server: the
// window shrinks on every report that fails to arrive in time and grows on every report. What
// can't go out at once waits in a bounded queue; temporary failures back off, doubling the delay.
// A full queue says so once, and how many it refused once it is down to half its bounds again; a
// sender whose message it refused then hears that it has room (see setRoomFunction).
#ifndef ORV_QMT_RATELIMITER_H
#define ORV_QMT_RATELIMITER_H

#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/SendResult.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace orv::qmt {

struct DeliveryInfo;

class RateLimiter {
public:
    struct SendResult {
        enum type : std::uint32_t { Sent = 0, Queued = 1, QueueFull = 2, PermanentFailure = 3 };
    };
    struct DequeueReason {
        enum type : std::uint32_t { Sent = 0, PermanentFailure = 1 };
    };
    using DequeueFunction = boost::function<void(MessageOut const&, DequeueReason::type)>;
    using SendFunction = boost::function<qmt::SendResult::type(MessageOut const&)>;
    using RoomFunction = boost::function<void()>;
    // Asked as a message with a dequeue function goes to the transport (at once, or from the queue).
    struct HandOff {
        // True when its sender forgot it in the store just now: it then goes as a new message does
        // (the send function), after the commit of that forgetting when one is held for it.
        boost::function<bool(MessageOut const&, DequeueFunction const&)> leaving;
        // The transport refused it for now after leaving said true: it waits again, kept again.
        boost::function<void(MessageOut const&, DequeueFunction const&)> stays;
    };

    struct Config {
        std::uint32_t maxQueueSize = 1000;
        std::uint32_t maxQueueByteSize = 2097152;
        std::uint32_t maxWindowSize = 10;
        boost::posix_time::time_duration windowTimeout = boost::posix_time::seconds(5);
        boost::posix_time::time_duration initialBackoff = boost::posix_time::seconds(30);
        boost::posix_time::time_duration maxBackoff = boost::posix_time::hours(1);
    };

    struct QueuedMessage {
        std::string payload;
        MessageOut message;  // data points into payload
        DequeueFunction dequeueFunction;
    };

    // queuedSend, when given, sends what waited in the queue: its content was stored before it was
    // queued, so it need not wait for what its sender is storing now (see Socket::sendNow).
    RateLimiter(io::AsyncLoop& loop, SendFunction const& sendFunction, Config const& config,
                SendFunction const& queuedSend = SendFunction());
    ~RateLimiter();
    RateLimiter(RateLimiter const&) = delete;
    RateLimiter& operator=(RateLimiter const&) = delete;

    SendResult::type send(MessageOut const& message, DequeueFunction const& dequeueFunction, bool allowQueue);
    // Called on the loop, once after each refusal of a full queue (QueueFull by count or by bytes),
    // when the queue is down to half of both bounds: what its sender kept can be offered again.
    void setRoomFunction(RoomFunction room) { m_room = std::move(room); }
    void setHandOff(HandOff handOff) { m_handOff = std::move(handOff); }
    void sendFromQueue();
    void deliveryInfo(DeliveryInfo const& report);
    // Takes back the last count messages queued (fewer when the queue holds fewer), newest first,
    // as if never sent: what its sender did not keep must not go out. Each dequeue function hears
    // PermanentFailure, in queue order.
    void dropNewest(std::size_t count);
    // A message the send function took (Ok) that did not go out after all, the transport being
    // away or full for now: it leaves the window and waits at the queue's front, behind the others
    // put back before it, and back-off starts.
    void putBack(MessageOut const& message, DequeueFunction const& dequeueFunction);
    // The transport went away with the reports of the messages awaiting one: their slots are freed
    // without shrinking the window.
    void forgetWindow();
    // Runs sends, which the owner makes through send(), as if nothing waited in the queue: what they
    // send goes out, or queues, ahead of what waited before, which then follows in its order.
    void aheadOfQueue(boost::function<void()> const& sends);

    std::size_t outstanding() const { return m_window.size(); }
    std::uint32_t windowSize() const { return m_windowSize; }
    std::size_t queueLength() const { return m_queue.size(); }
    std::uint32_t queuedBytes() const { return m_queuedBytes; }
    bool backingOff() const { return bool(m_backoffTimer); }

    void print(std::ostream& out) const;

private:
    enum class Outcome { Done, TemporaryFailure };
    using Dequeued = std::vector<std::pair<boost::shared_ptr<QueuedMessage>, DequeueReason::type>>;

    SendResult::type prv_enqueue(MessageOut const& message, DequeueFunction const& dequeueFunction, bool allowQueue);
    void prv_takeSlot(MessageOut const& message);
    Outcome prv_drain(Dequeued& dequeued, std::uint32_t& sent);
    void prv_dequeueFront(Dequeued& dequeued, DequeueReason::type reason);
    void prv_invoke(Dequeued& dequeued);
    void prv_fill(char const* reason);
    void prv_slotExpired(std::uint32_t id);
    void prv_startBackoff();
    void prv_backoffExpired(boost::posix_time::time_duration delay);
    void prv_scheduleBackoff(boost::posix_time::time_duration delay);
    // After the queue shrank: the room function, when a refusal waits for it.
    void prv_checkRoom();

    io::AsyncLoop& m_loop;
    std::uint32_t m_maxQueueSize;
    std::uint32_t m_maxQueueByteSize;
    std::uint32_t m_maxWindowSize;
    boost::posix_time::time_duration m_windowTimeout;
    boost::posix_time::time_duration m_initialBackoff;
    boost::posix_time::time_duration m_maxBackoff;
    SendFunction m_sendFunction;
    SendFunction m_queuedSend;
    std::deque<std::unique_ptr<QueuedMessage>> m_queue;
    std::uint32_t m_queuedBytes;
    // The first messages of the queue that were put back.
    std::size_t m_putBack = 0;
    std::map<std::uint32_t, boost::shared_ptr<io::TimerTask>> m_window;
    std::uint32_t m_windowSize;
    boost::shared_ptr<io::TimerTask> m_backoffTimer;
    RoomFunction m_room;
    HandOff m_handOff;
    // The messages the full queue refused since it last had room.
    std::size_t m_refusedFull = 0;
    // What a scheduled room call checks: the limiter is still there.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

std::ostream& operator<<(std::ostream& out, RateLimiter const& limiter);
std::ostream& operator<<(std::ostream& out, RateLimiter::SendResult::type result);
std::ostream& operator<<(std::ostream& out, RateLimiter::DequeueReason::type reason);

}  // namespace orv::qmt

#endif
