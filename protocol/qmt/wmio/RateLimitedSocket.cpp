#include "protocol/qmt/wmio/RateLimitedSocket.h"

#include "protocol/qmt/DeliveryInfo.h"

namespace orv::qmt::wmio {

Socket::Config RateLimitedSocket::prv_socketConfig(Config config, RateLimitedSocket* self) {
    config.deliveryFunction = [self](DeliveryInfo const& report) { self->prv_report(report); };
    return config;
}

RateLimitedSocket::RateLimitedSocket(io::AsyncLoop& loop, std::string const& name,
                                     ReceiveFunction const& receiveFunction, Config const& config,
                                     RateLimiter::Config const& limiterConfig)
    : Socket(loop, name, receiveFunction, prv_socketConfig(config, this)),
      m_limiter(
          loop, [this](MessageOut const& message) { return Socket::send(message); }, limiterConfig,
          [this](MessageOut const& message) { return Socket::sendNow(message); }),
      m_ownerDeliveryFunction(config.deliveryFunction) {}

RateLimiter::SendResult::type RateLimitedSocket::send(MessageOut const& message,
                                                      RateLimiter::DequeueFunction const& dequeueFunction,
                                                      bool allowQueue) {
    return m_limiter.send(message, dequeueFunction, allowQueue);
}

void RateLimitedSocket::sendFromQueue() { m_limiter.sendFromQueue(); }

void RateLimitedSocket::prv_report(DeliveryInfo const& report) {
    m_limiter.deliveryInfo(report);
    if (m_ownerDeliveryFunction) m_ownerDeliveryFunction(report);
}

}  // namespace orv::qmt::wmio
