// The transport socket set: the ORV_IM, KEYNEGO and CMIME sockets of the core, each bound to its
// content type, opened at once and re-opened after the reopen delay when the transport refuses
// (within a second of its return when it went away; the texts the ORV_IM socket had sent then go
// again, their reports being lost).
#ifndef PAV_MAIN_SOCKETS_H
#define PAV_MAIN_SOCKETS_H

#include "pavcore/main/Main.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/ReceiveResult.h"
#include "protocol/qmt/wmio/RateLimitedSocket.h"
#include "protocol/qmt/wmio/Socket.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <cstdint>
#include <functional>

namespace orv::io {
class AsyncLoop;
}
namespace orv::main {
class Config;
}
namespace orv::qmt {
struct MessageIn;
}
namespace pav::core {
class QmtVazozizur;
}

namespace pav::main {

class Main::Sockets {
public:
    // Where CMIME datagrams go: the CMIME vazozizur's receive.
    using CmimeReceive = std::function<orv::qmt::ReceiveResult::type(orv::qmt::MessageIn const&)>;

    struct Settings {
        boost::posix_time::time_duration reopenDelay = boost::posix_time::seconds(60);
        std::uint32_t orvImReceiveBufferSize = 196608;
        std::uint32_t orvImSendBufferSize = 65536;
        orv::qmt::RateLimiter::Config orvImLimiter;
        std::uint32_t cmimeReceiveBufferSize = 131072;
        std::uint32_t cmimeSendBufferSize = 65536;
        orv::qmt::RateLimiter::Config cmimeLimiter;
        // The batch the ORV_IM socket's datagrams and reports share, with its answers and sends.
        orv::db::Batch* orvImBatch = nullptr;

        // "qmt.reopenDelay", then the ORV_IM and CMIME keys ("qmt.<type>.receiveBufferSize",
        // "sendBufferSize", and the limiter's six in their order).
        static Settings read(orv::main::Config const& config, orv::db::Batch* orvImBatch = nullptr);
    };

    // Keeps the references; the link and the CMIME receiver are only called once the loop runs.
    Sockets(orv::io::AsyncLoop& loop, core::QmtVazozizur& link, CmimeReceive cmimeReceive, Settings const& settings);
    ~Sockets();
    Sockets(Sockets const&) = delete;
    Sockets& operator=(Sockets const&) = delete;

    orv::qmt::wmio::RateLimitedSocket& orvIm() { return m_orvIm; }
    orv::qmt::wmio::Socket& keyNego() { return m_keyNego; }
    orv::qmt::wmio::RateLimitedSocket& cmime() { return m_cmime; }

    // The options of each socket, from the defaults of the transport.
    static orv::qmt::wmio::Socket::Config orvImOptions(core::QmtVazozizur& link, Settings const& settings);
    static orv::qmt::wmio::Socket::Config keyNegoOptions(core::QmtVazozizur& link, Settings const& settings);
    static orv::qmt::wmio::Socket::Config cmimeOptions(core::QmtVazozizur& link, Settings const& settings);

private:
    orv::qmt::wmio::RateLimitedSocket m_orvIm;
    orv::qmt::wmio::Socket m_keyNego;
    orv::qmt::wmio::RateLimitedSocket m_cmime;
};

}  // namespace pav::main

#endif
