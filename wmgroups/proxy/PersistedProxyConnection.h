// The service's end of the road through the messaging core: every server request is stored in the
// "proxy" queue of UnsentMessages before it goes to the link, and is deleted once answered. A request
// the core refuses for now (its queue full, or not registered yet) waits in the store ("LocalFail"),
// with every new request behind it; the first of them is offered again every second until the core
// takes one, and then they go, in order, under their own ids (what the core had goes again ahead of
// them). What waited when the service stopped goes as the link is ready at the next start, before
// anything new. One line says when the wait begins, one how many wait, one when they went.
#ifndef TUQ_PROXY_PERSISTEDPROXYCONNECTION_H
#define TUQ_PROXY_PERSISTEDPROXYCONNECTION_H

#include "runtime/algorithm/Liveness.h"
#include "wmgroups/database/PersistedConnection.h"
#include "wmgroups/proxy/Proxy.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <functional>
#include <set>

namespace tuq::proxy {

class PersistedProxyConnection : public Proxy, public database::PersistedConnection {
public:
    using Schedule = std::function<void(std::function<void()>, boost::posix_time::time_duration)>;
    static constexpr long st_tryMs = 1000;

    PersistedProxyConnection(Connection& connection, ProxyCallbacks& callbacks, database::PersistedInterface& store,
                             std::uint64_t unsentRetryTimeout, std::uint64_t sentRetryTimeout, std::uint32_t maxRetries,
                             orv::io::Clock clock);

    void pro_handleInboundMessage(std::string const& cid, std::string const& addr, std::string const& qual,
                                  std::string const& payload) override;
    void pro_handleOutboundMessageResponse(std::uint64_t id, std::string const& status) override;
    void pro_connectionReady() override;
    bool sendMessage(std::uint32_t id, std::string const& cid, boost::optional<utils::PinSet> const& pins,
                     std::string const& payload, std::string const& subtype, bool noDeliveryConfirmation,
                     boost::optional<std::string> const& groupServerId, boost::optional<std::uint64_t> expiry,
                     boost::optional<std::string> const& foreignKeyData) override;
    void requestDone(std::string const& subtype, boost::optional<std::string> const& foreignKeyData) override;
    std::uint32_t nextMessageId() override { return PersistedConnection::nextMessageId(); }
    void resumeSending(bool forced, boost::optional<orv::pin::Pin> const& pin,
                       boost::optional<std::string> const& subtype) override;

    // How the first request waiting for the core is offered again (without one, only a status or a
    // resume offers it).
    void setSchedule(Schedule schedule) { m_schedule = std::move(schedule); }
    // Requests wait in the store for the core to take them.
    bool waitingForCore() const { return m_coreWait.waiting; }

private:
    // A backup request's number: an unsigned 32-bit decimal; anything else counts as 0.
    static std::uint32_t requestNumber(boost::optional<std::string> const& text);
    // The core refused a request for now: it, and every request after it, waits.
    void prv_waitForCore(std::string const& status);
    // A status of a request that waited, or of one that went with the core's refusal unknown.
    void prv_coreAnswered(std::uint32_t id, bool taken);
    // The first waiting request goes again (every st_tryMs while the wait lasts).
    void prv_tryCore();
    void prv_arm();
    // The core takes requests: what waits goes, in order.
    void prv_drain();
    // Under its own id; false when the link is not ready (the row waits on).
    bool prv_offer(database::UnsentMessage& row);
    // The rows waiting for the core: refused, or stored behind them (a backup request held behind
    // an older one of its group is not among them).
    database::PersistedInterface::Messages prv_waiting();
    // Said once the wait is over.
    void prv_endWait();
    // oldId names the row this one replaces (0 for a new message).
    bool prv_send(std::string const& cid, boost::optional<utils::PinSet> const& pins, std::string const& payload,
                  std::string const& subtype, bool noDeliveryConfirmation,
                  boost::optional<std::string> const& groupServerId, boost::optional<std::uint64_t> expiry,
                  boost::optional<std::string> const& foreignKeyData, std::uint32_t sendRetryCounter,
                  std::uint32_t oldId);
    void prv_retry(bool forced, boost::optional<orv::pin::Pin> const& pin, boost::optional<std::string> const& subtype);

    // A connection to the core was ready before this one.
    bool m_readyBefore = false;

    // The wait for the core: whether a drain waits for the link, which request is offered to see
    // whether it takes it, those that went and await its status, how many went, what was said.
    struct CoreWait {
        bool waiting = false;
        bool pending = false;
        bool countSaid = false;
        bool armed = false;
        boost::optional<std::uint32_t> probe;
        std::set<std::uint32_t> awaited;
        std::size_t went = 0;
    };
    CoreWait m_coreWait;
    // Requests the core had go again ahead of those waiting.
    bool m_ahead = false;
    Schedule m_schedule;
    orv::algorithm::Liveness<PersistedProxyConnection> m_alive{this};
};

}  // namespace tuq::proxy

#endif
