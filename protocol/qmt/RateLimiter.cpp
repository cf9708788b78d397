#include "protocol/qmt/RateLimiter.h"

#include "protocol/qmt/DeliveryInfo.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimePoint.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/Print.h"

#include <algorithm>
#include <boost/date_time/posix_time/posix_time_io.hpp>
#include <ostream>
#include <utility>

#define LIMITER_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::qmt {

RateLimiter::RateLimiter(io::AsyncLoop& loop, SendFunction const& sendFunction, Config const& config,
                         SendFunction const& queuedSend)
    : m_loop(loop),
      m_maxQueueSize(config.maxQueueSize),
      m_maxQueueByteSize(config.maxQueueByteSize),
      m_maxWindowSize(config.maxWindowSize),
      m_windowTimeout(config.windowTimeout),
      m_initialBackoff(config.initialBackoff),
      m_maxBackoff(config.maxBackoff),
      m_sendFunction(sendFunction),
      m_queuedSend(queuedSend ? queuedSend : sendFunction),
      m_queuedBytes(0),
      m_windowSize(config.maxWindowSize) {}

RateLimiter::~RateLimiter() {
    for (auto& [id, task] : m_window) task->m_cancelled = true;
    if (m_backoffTimer) m_backoffTimer->m_cancelled = true;
}

RateLimiter::SendResult::type RateLimiter::send(MessageOut const& message, DequeueFunction const& dequeueFunction,
                                                bool allowQueue) {
    // Behind earlier messages, a message waits its turn.
    if (!m_queue.empty()) return prv_enqueue(message, dequeueFunction, allowQueue);
    if (m_window.size() >= m_windowSize) {
        LIMITER_LOG(7) << "Window full; must enqueue " << message;
        return prv_enqueue(message, dequeueFunction, allowQueue);
    }
    LIMITER_LOG(7) << "Attempting to send " << message;
    bool const forgotten = m_handOff.leaving && dequeueFunction && m_handOff.leaving(message, dequeueFunction);
    switch (m_sendFunction(message)) {
    case qmt::SendResult::Ok:
        if (message.flags & Flags::DeliveryInfo)
            prv_takeSlot(message);
        else
            LIMITER_LOG(7) << "Bypassing window for " << message;
        return SendResult::Sent;
    case qmt::SendResult::TemporaryFailure: {
        if (forgotten && m_handOff.stays) m_handOff.stays(message, dequeueFunction);
        SendResult::type result = prv_enqueue(message, dequeueFunction, allowQueue);
        if (result != SendResult::Queued) return SendResult::QueueFull;
        prv_startBackoff();
        return SendResult::Queued;
    }
    default: return SendResult::PermanentFailure;
    }
}

RateLimiter::SendResult::type RateLimiter::prv_enqueue(MessageOut const& message,
                                                       DequeueFunction const& dequeueFunction, bool allowQueue) {
    if (!allowQueue) {
        LIMITER_LOG(6) << "Asked not to queue " << message;
        return SendResult::QueueFull;
    }
    bool const byCount = m_queue.size() >= m_maxQueueSize;
    if (byCount || m_maxQueueByteSize - m_queuedBytes < message.size) {
        // Said once while it is full; the rest at debug, counted when it has room again.
        LIMITER_LOG(m_refusedFull == 0 ? 4 : 7)
            << "Queue full by " << (byCount ? "count" : "payload size") << "; can't send " << message
            << (m_refusedFull == 0 ? " (nor what comes until it has room)" : "");
        ++m_refusedFull;
        return SendResult::QueueFull;
    }
    LIMITER_LOG(7) << "Queuing " << message << (dequeueFunction ? " with dequeue function" : "");
    auto queued = std::make_unique<QueuedMessage>();
    queued->payload.assign(message.data, message.size);
    queued->message = message;
    queued->message.data = queued->payload.data();
    queued->dequeueFunction = dequeueFunction;
    m_queue.push_back(std::move(queued));
    m_queuedBytes += message.size;
    return SendResult::Queued;
}

void RateLimiter::prv_takeSlot(MessageOut const& message) {
    std::uint32_t const id = message.id;
    auto task = boost::shared_ptr<io::TimerTask>(new io::TimerTask(
        [this, id] { prv_slotExpired(id); }, "RateLimiter slot", m_windowTimeout, false, false, io::TimePoint::now()));
    m_loop.schedule(task);
    auto it = m_window.find(id);
    if (it != m_window.end()) {
        LIMITER_LOG(3) << "Collision in window for sent " << message << "; taking over slot";
        it->second->m_cancelled = true;
        it->second = task;
        return;
    }
    m_window[id] = task;
}

RateLimiter::Outcome RateLimiter::prv_drain(Dequeued& dequeued, std::uint32_t& sent) {
    sent = 0;
    while (!m_queue.empty() && m_window.size() < m_windowSize) {
        QueuedMessage const& front = *m_queue.front();
        MessageOut const& message = front.message;
        LIMITER_LOG(7) << "Attempting to send " << message;
        bool const forgotten =
            m_handOff.leaving && front.dequeueFunction && m_handOff.leaving(message, front.dequeueFunction);
        switch (forgotten ? m_sendFunction(message) : m_queuedSend(message)) {
        case qmt::SendResult::Ok:
            if (message.flags & Flags::DeliveryInfo)
                prv_takeSlot(message);
            else
                LIMITER_LOG(7) << "Bypassing window for " << message;
            ++sent;
            prv_dequeueFront(dequeued, DequeueReason::Sent);
            break;
        case qmt::SendResult::TemporaryFailure:
            LIMITER_LOG(7) << "Encountered temporary failure while sending from queue";
            if (forgotten && m_handOff.stays) m_handOff.stays(message, front.dequeueFunction);
            return Outcome::TemporaryFailure;
        default: prv_dequeueFront(dequeued, DequeueReason::PermanentFailure); break;
        }
    }
    return Outcome::Done;
}

void RateLimiter::prv_dequeueFront(Dequeued& dequeued, DequeueReason::type reason) {
    std::unique_ptr<QueuedMessage> front = std::move(m_queue.front());
    m_queue.pop_front();
    if (m_putBack > 0) --m_putBack;
    m_queuedBytes -= std::uint32_t(front->payload.size());
    if (front->dequeueFunction) dequeued.emplace_back(boost::shared_ptr<QueuedMessage>(front.release()), reason);
}

void RateLimiter::prv_invoke(Dequeued& dequeued) {
    for (auto& [queued, reason] : dequeued) {
        LIMITER_LOG(6) << "Invoking DequeueFunction for " << queued->message << " reason=" << reason;
        queued->dequeueFunction(queued->message, reason);
    }
    prv_checkRoom();
}

void RateLimiter::prv_checkRoom() {
    if (m_refusedFull == 0 || m_queue.size() > m_maxQueueSize / 2 || m_queuedBytes > m_maxQueueByteSize / 2) return;
    LIMITER_LOG(4) << "Queue has room again, down to half its bounds; it refused " << m_refusedFull
                   << (m_refusedFull == 1 ? " message" : " messages") << " while full";
    m_refusedFull = 0;
    if (!m_room) return;
    // On the loop: the sender's sends come back here.
    m_loop.scheduleOnce(
        [alive = std::weak_ptr<bool>(m_alive), room = m_room] {
            if (alive.lock()) room();
        },
        "RateLimiter room", boost::posix_time::milliseconds(0));
}

void RateLimiter::prv_fill(char const* reason) {
    Dequeued dequeued;
    std::uint32_t sent;
    if (prv_drain(dequeued, sent) == Outcome::TemporaryFailure) {
        prv_startBackoff();
    } else if (m_backoffTimer) {
        LIMITER_LOG(7) << "Cancelling unneeded back-off timer after pre-emption by " << reason;
        m_backoffTimer->m_cancelled = true;
        m_backoffTimer.reset();
    }
    prv_invoke(dequeued);
}

void RateLimiter::sendFromQueue() {
    if (m_queue.empty()) {
        LIMITER_LOG(7) << "Ignoring sendFromQueue() with empty queue";
        return;
    }
    LIMITER_LOG(7) << "Explicitly requested to send from queue";
    prv_fill("explicit request");
}

void RateLimiter::deliveryInfo(DeliveryInfo const& report) {
    auto it = m_window.find(report.messageId);
    if (it == m_window.end()) {
        LIMITER_LOG(7) << "Ignoring " << report << " for id not in window";
        return;
    }
    it->second->m_cancelled = true;
    m_window.erase(it);
    if (m_windowSize < m_maxWindowSize) {
        ++m_windowSize;
        if (m_windowSize == m_maxWindowSize)
            LIMITER_LOG(7) << "Increased window to maximum size on ack of messageId=" << report.messageId;
        else
            LIMITER_LOG(7) << "Increased window size by one slot on ack of messageId=" << report.messageId;
    }
    prv_fill("delivery-info window fill");
}

void RateLimiter::dropNewest(std::size_t count) {
    count = std::min(count, m_queue.size());
    if (count == 0) return;
    LIMITER_LOG(4) << "Dropping the " << count << " newest queued messages, which their sender did not keep";
    Dequeued dequeued;
    auto const first = m_queue.end() - static_cast<std::ptrdiff_t>(count);
    for (auto it = first; it != m_queue.end(); ++it) {
        m_queuedBytes -= std::uint32_t((*it)->payload.size());
        if ((*it)->dequeueFunction)
            dequeued.emplace_back(boost::shared_ptr<QueuedMessage>(it->release()), DequeueReason::PermanentFailure);
    }
    m_queue.erase(first, m_queue.end());
    m_putBack = std::min(m_putBack, m_queue.size());
    prv_invoke(dequeued);
}

void RateLimiter::putBack(MessageOut const& message, DequeueFunction const& dequeueFunction) {
    auto const slot = m_window.find(message.id);
    if (slot != m_window.end()) {
        slot->second->m_cancelled = true;
        m_window.erase(slot);
    }
    LIMITER_LOG(5) << "Putting back " << message << ", which did not go out";
    auto queued = std::make_unique<QueuedMessage>();
    queued->payload.assign(message.data, message.size);
    queued->message = message;
    queued->message.data = queued->payload.data();
    queued->dequeueFunction = dequeueFunction;
    m_queue.insert(m_queue.begin() + static_cast<std::ptrdiff_t>(m_putBack), std::move(queued));
    ++m_putBack;
    m_queuedBytes += message.size;
    prv_startBackoff();
}

void RateLimiter::forgetWindow() {
    if (m_window.empty()) return;
    LIMITER_LOG(5) << "Forgetting the " << m_window.size() << " messages awaiting reports, which will not come";
    for (auto& [id, task] : m_window) task->m_cancelled = true;
    m_window.clear();
}

void RateLimiter::aheadOfQueue(boost::function<void()> const& sends) {
    std::deque<std::unique_ptr<QueuedMessage>> waiting;
    waiting.swap(m_queue);
    std::uint32_t const waitingBytes = std::exchange(m_queuedBytes, 0);
    m_putBack = 0;
    sends();
    for (auto& queued : waiting) m_queue.push_back(std::move(queued));
    m_queuedBytes += waitingBytes;
}

void RateLimiter::prv_slotExpired(std::uint32_t id) {
    if (m_window.erase(id) == 0) {
        LIMITER_LOG(4) << "Expiry timer didn't find message id=" << id << " in window; ignored";
        return;
    }
    if (m_windowSize > 1) {
        --m_windowSize;
        if (m_windowSize == 1)
            LIMITER_LOG(4) << "Window shrunk to minimum size on timeout of messageId=" << id;
        else
            LIMITER_LOG(4) << "Shrunk window size by one slot on timeout of messageId=" << id;
    }
    if (m_backoffTimer) {
        LIMITER_LOG(7) << "Not filling any empty window slots on slot timeout since back-off timer is scheduled";
        return;
    }
    Dequeued dequeued;
    std::uint32_t sent;
    if (prv_drain(dequeued, sent) == Outcome::TemporaryFailure) prv_startBackoff();
    prv_invoke(dequeued);
}

void RateLimiter::prv_scheduleBackoff(boost::posix_time::time_duration delay) {
    m_backoffTimer = boost::shared_ptr<io::TimerTask>(new io::TimerTask([this, delay] { prv_backoffExpired(delay); },
                                                                        "RateLimiter backoff", delay, false, false,
                                                                        io::TimePoint::now()));
    m_loop.schedule(m_backoffTimer);
}

void RateLimiter::prv_startBackoff() {
    LIMITER_LOG(5) << "(Re-)starting back-off retries at " << m_initialBackoff << " on first TemporaryFailure";
    if (m_backoffTimer) {
        LIMITER_LOG(6) << "Cancelling existing back-off timer";
        m_backoffTimer->m_cancelled = true;
        m_backoffTimer.reset();
    }
    prv_scheduleBackoff(m_initialBackoff);
}

void RateLimiter::prv_backoffExpired(boost::posix_time::time_duration delay) {
    m_backoffTimer.reset();
    LIMITER_LOG(6) << "Back-off timer expired after " << delay << "; checking queue";
    Dequeued dequeued;
    std::uint32_t sent;
    if (prv_drain(dequeued, sent) == Outcome::TemporaryFailure) {
        if (sent == 0) {
            boost::posix_time::time_duration next = std::min(delay * 2, m_maxBackoff);
            LIMITER_LOG(5) << "Backing off further to retry after " << next << " on TemporaryFailure";
            prv_scheduleBackoff(next);
        } else {
            prv_startBackoff();
        }
    }
    prv_invoke(dequeued);
}

void RateLimiter::print(std::ostream& out) const {
    out << "orv::qmt::RateLimiter[out=" << m_window.size() << "/" << m_windowSize << " queued=" << m_queue.size();
    if (!m_queue.empty()) out << " (" << m_queuedBytes << " bytes)";
    if (m_backoffTimer)
        out << " (backed off until " << m_backoffTimer->m_deadline << " on monotonic clock; currently "
            << io::TimePoint::now() << ")";
    out << "]";
}

std::ostream& operator<<(std::ostream& out, RateLimiter const& limiter) {
    limiter.print(out);
    return out;
}

std::ostream& operator<<(std::ostream& out, RateLimiter::SendResult::type result) {
    static char const* const names[] = {"Sent", "Queued", "QueueFull", "PermanentFailure"};
    if (result < 4) return out << names[result];
    return string::printEnumCode(out, result);
}

std::ostream& operator<<(std::ostream& out, RateLimiter::DequeueReason::type reason) {
    static char const* const names[] = {"Sent", "PermanentFailure"};
    if (reason < 2) return out << names[reason];
    return string::printEnumCode(out, reason);
}

}  // namespace orv::qmt
