// The core's compressed-MIME traffic: sends invitations and their answers to a PIN, sends the groups
// service's CMIME payloads, and sorts what arrives: invitations to the invitation manager, the rest
// to the transport proxy. With kept sends given, an invitation the transport's queue holds is kept
// in the store until it goes.
#ifndef PAV_CORE_CMIMEVAZOZIZUR_H
#define PAV_CORE_CMIMEVAZOZIZUR_H

#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/RateLimiter.h"
#include "protocol/qmt/ReceiveResult.h"

#include <cstddef>
#include <functional>
#include <string>

namespace orv::qmt {
struct MessageIn;
struct MessageOut;
}  // namespace orv::qmt
namespace pav::db {
class MasterDb;
}
namespace pav::data {
class Profile;
class IdGenerator;
}  // namespace pav::data
namespace pav::invitation {
class CmimeInvitation;
}

namespace pav::core {

class KeptSends;

class CmimeVazozizur {
public:
    using SendResult = orv::qmt::RateLimiter::SendResult::type;
    using Dequeue = orv::qmt::RateLimiter::DequeueFunction;
    using SendFunction = std::function<SendResult(orv::qmt::MessageOut const&, Dequeue const&)>;
    using InvitationFunction = std::function<void(invitation::CmimeInvitation const&)>;
    using ProxyFunction = std::function<void(orv::qmt::MessageIn const&)>;

    // The plain-text notice of a wrong security answer, from clients that can't send the payload.
    static char const* const st_incorrectAnswerText;

    CmimeVazozizur(db::MasterDb& database, data::Profile& profile, data::IdGenerator& idGenerator, SendFunction send,
                   InvitationFunction invitation, ProxyFunction proxy, bool experimentalEp2pAddressing);
    CmimeVazozizur(CmimeVazozizur const&) = delete;
    CmimeVazozizur& operator=(CmimeVazozizur const&) = delete;

    // True when the transport took the message (sent or queued).
    bool send(invitation::CmimeInvitation const& invitation);
    // The dequeue function hears when a queued payload leaves the queue.
    SendResult sendProxied(std::string const& pin, char const* payload, std::size_t size,
                           Dequeue const& dequeue = Dequeue());
    void setKeptSends(KeptSends* kept) { m_kept = kept; }
    // Only a malformed body is refused; everything else is acknowledged.
    orv::qmt::ReceiveResult::type receive(orv::qmt::MessageIn const& message);

private:
    orv::qmt::Endpoint prv_endpointFor(std::string const& pin) const;
    SendResult prv_send(orv::qmt::MessageOut const& message, Dequeue const& dequeue);
    db::MasterDb& m_database;
    data::Profile& m_profile;
    data::IdGenerator& m_idGenerator;
    SendFunction m_send;
    InvitationFunction m_invitation;
    ProxyFunction m_proxy;
    bool m_experimentalEp2pAddressing;
    KeptSends* m_kept = nullptr;
};

}  // namespace pav::core

#endif
