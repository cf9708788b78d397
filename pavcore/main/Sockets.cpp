#include "pavcore/main/Sockets.h"

#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/qmt/ContentType.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/MessageIn.h"
#include "runtime/main/Config.h"

#include <algorithm>
#include <string>

namespace pav::main {

namespace {

using orv::qmt::wmio::Socket;

orv::qmt::RateLimiter::Config limiterConfig(orv::main::Config const& config, std::string const& prefix) {
    orv::qmt::RateLimiter::Config limiter;
    limiter.maxQueueSize = config.get<unsigned>(prefix + "maxQueueSize", 6);
    limiter.maxQueueByteSize = config.get<unsigned>(prefix + "maxQueueByteSize", 6);
    limiter.maxWindowSize = config.get<unsigned>(prefix + "maxWindowSize", 6);
    limiter.windowTimeout = boost::posix_time::milliseconds(config.get<unsigned>(prefix + "windowTimeout", 6));
    limiter.initialBackoff = boost::posix_time::seconds(config.get<unsigned>(prefix + "initialBackoff", 6));
    limiter.maxBackoff = boost::posix_time::seconds(config.get<unsigned>(prefix + "maxBackoff", 6));
    return limiter;
}

// The reports of a whole window of sends in one turn of the loop: while a UI client floods the
// loop, each report waits for a turn, and every send behind it in the queue waits for a report.
std::uint32_t perSpin(orv::qmt::RateLimiter::Config const& limiter) {
    return std::max<std::uint32_t>(limiter.maxWindowSize, 1);
}

// In a batch, what waits shares one commit: the Delivered reports of the texts a window let out
// before, and datagrams the server held; the batch's time bounds the turn.
constexpr std::uint32_t st_batchedPerTurn = 64;

}  // namespace

Main::Sockets::Settings Main::Sockets::Settings::read(orv::main::Config const& config, orv::db::Batch* orvImBatch) {
    Settings settings;
    settings.orvImBatch = orvImBatch;
    settings.reopenDelay = boost::posix_time::seconds(config.get<unsigned>("qmt.reopenDelay", 6));
    settings.orvImReceiveBufferSize = config.get<unsigned>("qmt.ORV_IM.receiveBufferSize", 6);
    settings.orvImSendBufferSize = config.get<unsigned>("qmt.ORV_IM.sendBufferSize", 6);
    settings.orvImLimiter = limiterConfig(config, "qmt.ORV_IM.");
    settings.cmimeReceiveBufferSize = config.get<unsigned>("qmt.CMIME.receiveBufferSize", 6);
    settings.cmimeSendBufferSize = config.get<unsigned>("qmt.CMIME.sendBufferSize", 6);
    settings.cmimeLimiter = limiterConfig(config, "qmt.CMIME.");
    return settings;
}

Socket::Config Main::Sockets::orvImOptions(core::QmtVazozizur& link, Settings const& settings) {
    Socket::Config options;
    options.deliveryFunction = [&link](orv::qmt::DeliveryInfo const& info) { link.receiveOrvImDeliveryInfo(info); };
    options.reopenFunction = [&link] { link.orvImReportsLost(); };
    options.reopenDelay = settings.reopenDelay;
    options.receiveBufferSize = settings.orvImReceiveBufferSize;
    options.sendBufferSize = settings.orvImSendBufferSize;
    options.maxMessagesPerSpin = perSpin(settings.orvImLimiter);
    options.batch = settings.orvImBatch;
    if (options.batch) options.maxMessagesPerSpin = std::max(options.maxMessagesPerSpin, st_batchedPerTurn);
    return options;
}

Socket::Config Main::Sockets::keyNegoOptions(core::QmtVazozizur& link, Settings const& settings) {
    Socket::Config options;
    options.deliveryFunction = [&link](orv::qmt::DeliveryInfo const& info) { link.receiveKeyNegoDeliveryInfo(info); };
    options.reopenDelay = settings.reopenDelay;
    return options;
}

Socket::Config Main::Sockets::cmimeOptions(core::QmtVazozizur& link, Settings const& settings) {
    Socket::Config options;
    options.deliveryFunction = [&link](orv::qmt::DeliveryInfo const& info) { link.receiveCmimeDeliveryInfo(info); };
    options.reopenDelay = settings.reopenDelay;
    options.receiveBufferSize = settings.cmimeReceiveBufferSize;
    options.sendBufferSize = settings.cmimeSendBufferSize;
    options.maxMessagesPerSpin = perSpin(settings.cmimeLimiter);
    // Several of the user's services share the CMIME content type.
    options.reusePort = true;
    return options;
}

Main::Sockets::Sockets(orv::io::AsyncLoop& loop, core::QmtVazozizur& link, CmimeReceive cmimeReceive,
                       Settings const& settings)
    : m_orvIm(
          loop, qmt::ContentType::OrvIm,
          [&link](orv::qmt::MessageIn const& message) { return link.receive(message, qmt::ContentType::OrvIm); },
          orvImOptions(link, settings), settings.orvImLimiter),
      m_keyNego(
          loop, qmt::ContentType::KeyNego,
          [&link](orv::qmt::MessageIn const& message) { return link.receive(message, qmt::ContentType::KeyNego); },
          keyNegoOptions(link, settings)),
      m_cmime(
          loop, qmt::ContentType::Cmime,
          [receive = std::move(cmimeReceive)](orv::qmt::MessageIn const& message) { return receive(message); },
          cmimeOptions(link, settings), settings.cmimeLimiter) {
    // A socket the transport refuses now opens itself again after the reopen delay.
    m_orvIm.open();
    m_keyNego.open();
    m_cmime.open();
}

Main::Sockets::~Sockets() = default;

}  // namespace pav::main
