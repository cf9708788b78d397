// A transport socket with a rate limiter in front: the limiter sends through the socket and sees
// every delivery report before the owner does.
#ifndef ORV_QMT_WMIO_RATELIMITEDSOCKET_H
#define ORV_QMT_WMIO_RATELIMITEDSOCKET_H

#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/wmio/Socket.h"

namespace orv::qmt::wmio {

class RateLimitedSocket : public Socket {
public:
    RateLimitedSocket(io::AsyncLoop& loop, std::string const& name, ReceiveFunction const& receiveFunction,
                      Config const& config, RateLimiter::Config const& limiterConfig);

    RateLimiter::SendResult::type send(MessageOut const& message, RateLimiter::DequeueFunction const& dequeueFunction,
                                       bool allowQueue);
    void sendFromQueue();

    RateLimiter const& limiter() const { return m_limiter; }

private:
    static Config prv_socketConfig(Config config, RateLimitedSocket* self);
    void prv_report(DeliveryInfo const& report);

    RateLimiter m_limiter;
    DeliveryFunction m_ownerDeliveryFunction;
};

}  // namespace orv::qmt::wmio

#endif
