#include "pavcore/core/core/CmimeVazozizur.h"

#include "crypto/cmime/body.h"
#include "crypto/cmime/exceptions.h"
#include "pavcore/core/core/KeptSends.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/invitation/CmimeInvitation.h"
#include "pavcore/core/invitation/exceptions.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pin/exceptions.h"

namespace pav::core {

namespace {

char const st_className[] = "pav::core::CmimeVazozizur";

}  // namespace

char const* const CmimeVazozizur::st_incorrectAnswerText = "Sorry, the password answer you entered was incorrect.";

CmimeVazozizur::CmimeVazozizur(db::MasterDb& database, data::Profile& profile, data::IdGenerator& idGenerator,
                               SendFunction send, InvitationFunction invitation, ProxyFunction proxy,
                               bool experimentalEp2pAddressing)
    : m_database(database),
      m_profile(profile),
      m_idGenerator(idGenerator),
      m_send(std::move(send)),
      m_invitation(std::move(invitation)),
      m_proxy(std::move(proxy)),
      m_experimentalEp2pAddressing(experimentalEp2pAddressing) {
    if (m_experimentalEp2pAddressing)
        ORV_LOG(4) << st_className << ": Experimental EP2P addressing of CMIME messages enabled";
}

orv::qmt::Endpoint CmimeVazozizur::prv_endpointFor(std::string const& pin) const {
    if (m_experimentalEp2pAddressing && !m_profile.guid.empty()) return orv::qmt::Endpoint(m_profile.guid, pin);
    return orv::qmt::Endpoint(pin, std::string());
}

CmimeVazozizur::SendResult CmimeVazozizur::prv_send(orv::qmt::MessageOut const& message, Dequeue const& dequeue) {
    if (m_profile.isBlocked) {
        ORV_LOG(3) << st_className << ": Admin blocked; dropping outbound " << message;
        return orv::qmt::RateLimiter::SendResult::PermanentFailure;
    }
    return m_send(message, dequeue);
}

bool CmimeVazozizur::send(invitation::CmimeInvitation const& invitation) {
    if (!invitation.data()) {
        ORV_LOG(2) << st_className << ": Unable to send Invite to pin=" << invitation.pin() << "; lacking invite data";
        return false;
    }
    invitation::InvitationData const& data = *invitation.data();
    std::string body;
    if (!cmime::build(invitation.pin(), m_profile.pin.text(), invitation.text(), data.data(), body)) {
        ORV_LOG(2) << st_className << ": Unable to send " << data.type() << " Invite to pin=" << invitation.pin()
                   << "; failed to build CMIME message";
        return false;
    }
    orv::qmt::MessageOut const message(prv_endpointFor(invitation.pin()), m_idGenerator.next(), body.data(),
                                       static_cast<std::uint32_t>(body.size()), true, boost::none);
    ORV_LOG(5) << st_className << ": Sending Invite type=" << data.type() << " via CMIME as " << message;
    SendResult result = orv::qmt::RateLimiter::SendResult::PermanentFailure;
    auto const sent = [&](Dequeue const& dequeue) {
        result = prv_send(message, dequeue);
        return result == orv::qmt::RateLimiter::SendResult::Queued;
    };
    if (m_kept)
        m_kept->send(KeptSends::Kind::Cmime, {invitation.pin()}, body, sent);
    else
        sent(Dequeue());
    if (result > orv::qmt::RateLimiter::SendResult::Queued) {
        ORV_LOG(4) << st_className << ": " << result << " sending CMIME as " << message;
        return false;
    }
    return true;
}

CmimeVazozizur::SendResult CmimeVazozizur::sendProxied(std::string const& pin, char const* payload, std::size_t size,
                                                       Dequeue const& dequeue) {
    orv::qmt::MessageOut const message(prv_endpointFor(pin), m_idGenerator.next(), payload,
                                       static_cast<std::uint32_t>(size), true, boost::none);
    ORV_LOG(5) << st_className << ": Sending proxied CMIME as " << message;
    return prv_send(message, dequeue);
}

orv::qmt::ReceiveResult::type CmimeVazozizur::receive(orv::qmt::MessageIn const& message) {
    std::string text;
    std::string binary;
    bool ours = false;
    try {
        ours = cmime::parse(std::string(message.data, message.size), text, binary);
    } catch (cmime::invalid_message const&) {
        ORV_LOG(4) << st_className << ": Can't process CMIME in " << message
                   << "; failed to parse as a PAV or TUQ message; refusing delivery";
        return orv::qmt::ReceiveResult::NotDelivered;
    }
    if (!ours) {
        ORV_LOG(6) << st_className << ": Processed CMIME in " << message << " as a TUQ message, proxying";
        m_proxy(message);
        return orv::qmt::ReceiveResult::Delivered;
    }
    // A peer arrives as (PIN) or, addressed endpoint to endpoint, as (GUID, PIN).
    std::string sender = message.from.addr;
    try {
        try {
            orv::pin::normalize(sender);
        } catch (orv::pin::invalid_pin const&) {
            if (message.from.qual.empty()) throw;
            sender = message.from.qual;
            orv::pin::normalize(sender);
        }
    } catch (orv::pin::invalid_pin const& e) {
        ORV_LOG(4) << st_className << ": Can't process CMIME in " << message << ": " << e.what();
        return orv::qmt::ReceiveResult::Delivered;
    }
    try {
        data::User::Fields fields;
        fields.pins.insert(orv::pin::Pin(sender));
        data::User const user(m_database, fields, data::User::Match{false, false});
        if (user.isIgnored()) {
            ORV_LOG(5) << st_className << ": Can't process CMIME in " << message << "; pin is currently being ignored";
            return orv::qmt::ReceiveResult::Delivered;
        }
    } catch (data::not_found const&) {
    }
    if (binary.empty()) {
        if (text == st_incorrectAnswerText) {
            m_invitation(invitation::CmimeInvitation(sender, text, boost::none));
            return orv::qmt::ReceiveResult::Delivered;
        }
        ORV_LOG(6) << st_className << ": Can't process CMIME in " << message << " as an Invite, proxying message";
        m_proxy(message);
        return orv::qmt::ReceiveResult::Delivered;
    }
    // The payload holds the invitation's keys and encrypted values: only its size is logged.
    ORV_LOG(7) << st_className << ": Received CMIME Invite: " << binary.size() << " bytes";
    try {
        auto const* pos = reinterpret_cast<std::uint8_t const*>(binary.data());
        invitation::InvitationData data(pos, pos + binary.size());
        m_invitation(invitation::CmimeInvitation(sender, text, std::move(data)));
    } catch (invitation::invalid_invitation const& e) {
        ORV_LOG(4) << st_className << ": Can't process CMIME in " << message << " as an Invite: " << e.what();
    }
    return orv::qmt::ReceiveResult::Delivered;
}

}  // namespace pav::core
