// A transport socket with a rate limiter in front: the limiter sends through the socket and sees
// every delivery report before the owner does. What waited in the limiter's queue goes out as a slot
// frees, at once when its content was stored by an earlier commit, after the batch's commit when it
// was queued during the transaction the batch still holds (a delivery report may share it). When
// the batch loses that transaction, what it queued is dropped before the failure reports of its
// held datagrams free their slots: what the sender rolled back never goes out. A held datagram the
// transport could not take after the commit, being away or full for now, is put back at the
// queue's front. When the socket opens again after a failure, the reports of what went out before
// are lost: the limiter forgets their slots, and what the owner sends again then (its reopen
// function) goes ahead of what still waits in the queue.
#ifndef ORV_QMT_WMIO_RATELIMITEDSOCKET_H
#define ORV_QMT_WMIO_RATELIMITEDSOCKET_H

#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/wmio/Socket.h"
#include "runtime/algorithm/Liveness.h"

#include <boost/optional.hpp>

#include <cstddef>

namespace orv::qmt::wmio {

class RateLimitedSocket : public Socket {
public:
    RateLimitedSocket(io::AsyncLoop& loop, std::string const& name, ReceiveFunction const& receiveFunction,
                      Config const& config, RateLimiter::Config const& limiterConfig);

    RateLimiter::SendResult::type send(MessageOut const& message, RateLimiter::DequeueFunction const& dequeueFunction,
                                       bool allowQueue);
    void sendFromQueue();
    // See RateLimiter::setRoomFunction.
    void setRoomFunction(RateLimiter::RoomFunction room) { m_limiter.setRoomFunction(std::move(room)); }
    // See RateLimiter::setHandOff: a datagram its sender forgets as it leaves goes after that commit.
    void setHandOff(RateLimiter::HandOff handOff) { m_limiter.setHandOff(std::move(handOff)); }

    RateLimiter const& limiter() const { return m_limiter; }

protected:
    void pro_unsent(MessageOut const& message, SendResult::type result) override;

private:
    static Config prv_socketConfig(Config config, RateLimitedSocket* self);
    void prv_report(DeliveryInfo const& report);
    void prv_reopened();
    SendResult::type prv_sendQueued(MessageOut const& message);
    void prv_dropUnstored(std::size_t transaction);

    RateLimiter m_limiter;
    DeliveryFunction m_ownerDeliveryFunction;
    ReopenFunction m_ownerReopenFunction;
    // The last datagrams of the queue were queued in the batch's transaction of this number.
    std::size_t m_unstoredTransaction = 0;
    std::size_t m_unstoredQueued = 0;
    // The batch's transaction whose loss drops what it queued, once per transaction.
    boost::optional<std::size_t> m_watchedTransaction;
    algorithm::Liveness<RateLimitedSocket> m_alive{this};
};

}  // namespace orv::qmt::wmio

#endif
