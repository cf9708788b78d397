#include "testing/server/Canned.h"

#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "protocol/orv_im/ContactListUpdateRequest.h"
#include "protocol/orv_im/ContactListUpdateResponse.h"
#include "protocol/orv_im/EmailAuthenticationRequest.h"
#include "protocol/orv_im/EmailAuthenticationResponse.h"
#include "protocol/orv_im/NewRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/PlatformUnregistrationResponse.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/ReRegistrationRequest.h"
#include "protocol/orv_im/RecoveryRegistrationRequest.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/WmidAuthenticationRequest.h"
#include "protocol/orv_im/WmidAuthenticationResponse.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/SharedGroupServer.h"

#include <boost/algorithm/string/predicate.hpp>

#include <stdexcept>

namespace pav::testing::server::canned {

namespace {

namespace im = orv::orv_im;

template <class Request>
void answerRegistration(ServerPeer& peer, std::function<std::int64_t(std::string const&)> const& idOf) {
    peer.respond(Request::st_typeCode, [idOf](Entry const& entry) {
        Request const request = messageOf<Request>(entry);
        std::int64_t const registrationId = idOf(entry.pin);
        return std::vector<std::string>{
            frameOf(im::RegistrationResponse(im::ResultCode::Ok, request.requestId(), registrationId,
                                             "registration-key-" + std::to_string(registrationId)))};
    });
}

void answerRegistrations(ServerPeer& peer, std::function<std::int64_t(std::string const&)> const& idOf) {
    answerRegistration<im::NewRegistrationRequest>(peer, idOf);
    answerRegistration<im::ReRegistrationRequest>(peer, idOf);
    answerRegistration<im::RecoveryRegistrationRequest>(peer, idOf);
}

// The PIN as the phone said it in its hello: frame headers carry PINs in lower case.
std::string connectedPin(ServerPeer const& peer, std::string const& pin) {
    for (std::string const& known : peer.pins())
        if (boost::algorithm::iequals(known, pin)) return known;
    return pin;
}

}  // namespace

std::string frameOf(im::MessageTle const& message) {
    std::string frame;
    if (!im::Serializer(im::ClientVersion::Version7_0, boost::none).serialize(message, frame, false))
        throw std::runtime_error("pav::testing::server::canned: can't serialize a response");
    return frame;
}

void registration(ServerPeer& peer, std::int64_t registrationId) {
    answerRegistrations(peer, [registrationId](std::string const&) { return registrationId; });
}

void registration(ServerPeer& peer, std::map<std::string, std::int64_t> const& registrationIds) {
    answerRegistrations(peer, [registrationIds](std::string const& pin) {
        auto const found = registrationIds.find(pin);
        return found == registrationIds.end() ? std::int64_t(0) : found->second;
    });
}

void registration(ServerPeer& peer, std::function<std::int64_t(std::string const& pin)> idOf) {
    answerRegistrations(peer, idOf);
}

void emailAuthentication(ServerPeer& peer, std::int64_t registrationId) {
    peer.respond(im::EmailAuthenticationRequest::st_typeCode, [registrationId](Entry const& entry) {
        auto const request = messageOf<im::EmailAuthenticationRequest>(entry);
        boost::optional<im::EmailAuthenticationPresenceResponseCode::type> presence;
        if (request.action() == im::EmailAuthenticationAction::CheckPresence)
            presence = im::EmailAuthenticationPresenceResponseCode::Found;
        return std::vector<std::string>{frameOf(
            im::EmailAuthenticationResponse(request.action(), im::ResultCode::Ok, request.encryptedEmailAddress(),
                                            request.requestId(), registrationId, boost::none, presence))};
    });
}

void freshWmidAccounts(ServerPeer& peer) {
    peer.respond(im::WmidAuthenticationRequest::st_typeCode, [](Entry const& entry) {
        auto const request = messageOf<im::WmidAuthenticationRequest>(entry);
        return std::vector<std::string>{frameOf(
            im::WmidAuthenticationResponse(im::ResultCode::Ok, request.requestId(), {}, request.encryptedEcoId()))};
    });
}

void platformRegistration(ServerPeer& peer, std::function<PlatformAnswer(std::string const& name)> decide) {
    peer.respond(im::PlatformRegistrationRequest::st_typeCode, [decide](Entry const& entry) {
        auto const request = messageOf<im::PlatformRegistrationRequest>(entry);
        PlatformAnswer const answer = decide(request.name_());
        return std::vector<std::string>{frameOf(im::PlatformRegistrationResponse(
            request.requestId(), std::make_unique<im::PluginInfo>(answer.pcid, answer.appInstId), answer.expirationDate,
            im::ResultCode::type(answer.resultCode)))};
    });
}

void platformUnregistration(ServerPeer& peer) {
    peer.respond(im::PlatformUnregistrationRequest::st_typeCode, [](Entry const& entry) {
        auto const request = messageOf<im::PlatformUnregistrationRequest>(entry);
        return std::vector<std::string>{
            frameOf(im::PlatformUnregistrationResponse(request.requestId(), im::ResultCode::Ok))};
    });
}

void contactList(ServerPeer& peer, std::uint32_t version, std::size_t parts, Categories categories) {
    peer.respond(im::ContactListUpdateRequest::st_typeCode, [=](Entry const& entry) {
        auto const request = messageOf<im::ContactListUpdateRequest>(entry);
        std::vector<std::string> frames;
        if (request.lastModifiedVersion() && static_cast<std::uint32_t>(*request.lastModifiedVersion()) == version) {
            frames.push_back(frameOf(im::ContactListUpdate(
                {}, request.requestId(), boost::none, boost::none, boost::none, false, version, boost::none,
                request.requestType(), boost::none, boost::none, im::ResultCode::Ok)));
            return frames;
        }
        for (std::size_t part = 0; part < parts; ++part)
            frames.push_back(frameOf(im::ContactListUpdate(
                categories(part), request.requestId(), boost::none, boost::none, std::uint32_t(part + 1), false,
                version, boost::none, request.requestType(), std::uint32_t(parts), boost::none, im::ResultCode::Ok)));
        return frames;
    });
}

void contactListChanges(ServerPeer& peer) {
    peer.respond(im::ContactListUpdate::st_typeCode, [](Entry const& entry) {
        auto const change = messageOf<im::ContactListUpdate>(entry);
        return std::vector<std::string>{frameOf(im::ContactListUpdateResponse(
            im::ResultCode::Ok, change.lastModifiedVersion().value_or(0), {}, change.requestId()))};
    });
}

void sharedGroups(ServerPeer& peer, SharedGroupServer& server) {
    auto const responder = [&peer, &server](Entry const& entry) {
        std::vector<std::string> back;
        for (auto const& out : server.receive(entry.pin, entry.orvIm->body, entry.orvIm->destinations)) {
            std::string const frame = frameOf(*out.message);
            if (out.to == entry.pin && out.from.empty())
                back.push_back(frame);
            else
                peer.deliver(connectedPin(peer, out.to), "ORV_IM", frame, out.from.empty() ? "srv" : out.from);
        }
        return back;
    };
    for (std::uint32_t type :
         {im::SharedGroupUpdateRequest::st_typeCode, im::SharedGroupMembershipRequest::st_typeCode,
          im::SharedGroupRecoveryRequest::st_typeCode, im::SharedGroupPinUpdateResponse::st_typeCode,
          im::SharedGroupRecoveryPeerHandshake::st_typeCode})
        peer.respond(type, responder);
}

void groupAccess(ServerPeer& peer, std::string const& host) {
    peer.respond(im::SharedGroupAccessRequest::st_typeCode, [host](Entry const& entry) {
        auto const request = messageOf<im::SharedGroupAccessRequest>(entry);
        return std::vector<std::string>{
            frameOf(im::SharedGroupAccessResponse(0, request.requestId(), host, std::string("group-token"), 2u))};
    });
}

}  // namespace pav::testing::server::canned
