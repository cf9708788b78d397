#include "protocol/qmt/wmio/RateLimitedSocket.h"

#include "protocol/qmt/DeliveryInfo.h"
#include "runtime/db/Batch.h"

#include <algorithm>

namespace orv::qmt::wmio {

Socket::Config RateLimitedSocket::prv_socketConfig(Config config, RateLimitedSocket* self) {
    config.deliveryFunction = [self](DeliveryInfo const& report) { self->prv_report(report); };
    config.reopenFunction = [self] { self->prv_reopened(); };
    return config;
}

RateLimitedSocket::RateLimitedSocket(io::AsyncLoop& loop, std::string const& name,
                                     ReceiveFunction const& receiveFunction, Config const& config,
                                     RateLimiter::Config const& limiterConfig)
    : Socket(loop, name, receiveFunction, prv_socketConfig(config, this)),
      m_limiter(
          loop, [this](MessageOut const& message) { return Socket::send(message); }, limiterConfig,
          [this](MessageOut const& message) { return prv_sendQueued(message); }),
      m_ownerDeliveryFunction(config.deliveryFunction),
      m_ownerReopenFunction(config.reopenFunction) {}

RateLimiter::SendResult::type RateLimitedSocket::send(MessageOut const& message,
                                                      RateLimiter::DequeueFunction const& dequeueFunction,
                                                      bool allowQueue) {
    db::Batch* const batch = pro_batch();
    if (batch && batch->holding() && m_watchedTransaction != batch->transaction()) {
        std::size_t const transaction = batch->transaction();
        m_watchedTransaction = transaction;
        batch->onLoss([weak = m_alive.weak(), transaction] {
            if (auto const self = weak.lock()) self->prv_dropUnstored(transaction);
        });
    }
    RateLimiter::SendResult::type const result = m_limiter.send(message, dequeueFunction, allowQueue);
    if (result == RateLimiter::SendResult::Queued && batch && batch->holding()) {
        if (m_unstoredTransaction != batch->transaction()) {
            m_unstoredTransaction = batch->transaction();
            m_unstoredQueued = 0;
        }
        ++m_unstoredQueued;
    }
    return result;
}

SendResult::type RateLimitedSocket::prv_sendQueued(MessageOut const& message) {
    // The queue leaves from its front: the front is one of the unstored while they are all that is left.
    db::Batch const* const batch = pro_batch();
    bool const unstored = batch && batch->holding() && batch->transaction() == m_unstoredTransaction &&
                          m_limiter.queueLength() <= m_unstoredQueued;
    return unstored ? Socket::send(message) : Socket::sendNow(message);
}

// What the lost transaction queued is the queue's end: the datagrams queued before it were stored
// earlier, and those of it that left the queue were held for its commit.
void RateLimitedSocket::prv_dropUnstored(std::size_t transaction) {
    if (m_unstoredTransaction != transaction) return;
    m_limiter.dropNewest(std::min(m_limiter.queueLength(), m_unstoredQueued));
    m_unstoredQueued = 0;
}

void RateLimitedSocket::sendFromQueue() { m_limiter.sendFromQueue(); }

void RateLimitedSocket::prv_report(DeliveryInfo const& report) {
    m_limiter.deliveryInfo(report);
    if (m_ownerDeliveryFunction) m_ownerDeliveryFunction(report);
}

void RateLimitedSocket::pro_unsent(MessageOut const& message, SendResult::type result) {
    if (result != SendResult::TemporaryFailure) {
        Socket::pro_unsent(message, result);
        return;
    }
    // Its owner counts it sent: only a failure for good is reported.
    m_limiter.putBack(message, [weak = m_alive.weak()](MessageOut const& out, RateLimiter::DequeueReason::type reason) {
        auto const self = weak.lock();
        if (self && reason == RateLimiter::DequeueReason::PermanentFailure)
            self->Socket::pro_unsent(out, SendResult::PermanentFailure);
    });
}

void RateLimitedSocket::prv_reopened() {
    m_limiter.forgetWindow();
    if (m_ownerReopenFunction) m_limiter.aheadOfQueue(m_ownerReopenFunction);
    m_limiter.sendFromQueue();
}

}  // namespace orv::qmt::wmio
