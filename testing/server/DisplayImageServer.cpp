#include "testing/server/DisplayImageServer.h"

#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/DisplayImageRequest.h"
#include "protocol/orv_im/DisplayImageUpdate.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/SetDisplayImage.h"
#include "protocol/orv_im/SetDisplayImageResponse.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/pin/Pin.h"
#include "testing/server/Canned.h"
#include "testing/server/Entry.h"
#include "testing/server/ServerPeer.h"

#include <boost/algorithm/string/predicate.hpp>

namespace pav::testing::server {

namespace {

namespace im = orv::orv_im;

// The PIN as the phone said it in its hello ("" when no phone has it): headers carry PINs in lower case.
std::string connectedPin(ServerPeer const& peer, std::string const& pin) {
    for (std::string const& known : peer.pins())
        if (boost::algorithm::iequals(known, pin)) return known;
    return std::string();
}

}  // namespace

DisplayImageServer::DisplayImageServer(ServerPeer& peer, Known known) : m_peer(peer), m_known(std::move(known)) {
    m_peer.respond(im::SetDisplayImage::st_typeCode, [this](Entry const& entry) { return prv_set(entry); });
    m_peer.respond(im::DisplayImageRequest::st_typeCode, [this](Entry const& entry) { return prv_request(entry); });
}

DisplayImageServer::Picture const* DisplayImageServer::pictureOf(std::int64_t registrationId) const {
    auto const found = m_pictures.find(registrationId);
    return found == m_pictures.end() ? nullptr : &found->second;
}

std::vector<std::string> DisplayImageServer::prv_set(Entry const& entry) {
    auto const request = canned::messageOf<im::SetDisplayImage>(entry);
    std::int64_t const id = request.registrationId();
    bool const removed = request.displayImageFlag() == im::DisplayImageFlag::None;
    bool const stored = request.displayImageActionId().value_or(im::DisplayImageActionId::StoreAndForward) ==
                        im::DisplayImageActionId::StoreAndForward;
    if (stored && removed) m_pictures.erase(id);
    if (stored && !removed)
        m_pictures[id] = Picture{request.displayImageContentType().value_or(std::string()),
                                 request.displayImageContent().value_or(std::string()),
                                 request.displayImageHash().value_or(std::string())};
    // A forward alone tells of the picture the server holds.
    Picture const* kept = pictureOf(id);
    std::string const hash = request.displayImageHash().value_or(kept ? kept->hash : std::string());
    prv_notify(entry, id, removed, hash);
    return {canned::frameOf(im::SetDisplayImageResponse(im::ResultCode::Ok, request.requestId()))};
}

void DisplayImageServer::prv_notify(Entry const& entry, std::int64_t registrationId, bool removed,
                                    std::string const& hash) {
    im::Address const source(registrationId, {orv::pin::Pin(entry.pin)});
    im::NotificationDataBlob const blob(im::NotificationStatusCode::NotifAvatar, boost::none, entry.pin, boost::none,
                                        nullptr, removed ? boost::none : boost::make_optional(hash),
                                        removed ? im::DisplayImageFlag::None : im::DisplayImageFlag::Avatar,
                                        boost::none, boost::none, boost::none, boost::none, boost::none,
                                        im::NotificationType::Programmatic);
    for (std::string const& text : entry.orvIm->destinations) {
        try {
            im::Address const destination(text);
            std::string frame;
            if (!im::Serializer(im::ClientVersion::Version7_0, boost::none)
                     .serialize(source, {destination}, blob, blob.typeCode(), frame, false))
                continue;
            for (orv::pin::Pin const& pin : destination.pins()) {
                std::string const to = connectedPin(m_peer, pin.text());
                // As the server's other messages of its own, not kept for a contact not attached now.
                if (!to.empty() && to != entry.pin) m_peer.deliver(to, "ORV_IM", frame, entry.pin);
            }
        } catch (im::invalid_address const&) {
        }
    }
}

std::vector<std::string> DisplayImageServer::prv_request(Entry const& entry) {
    auto const request = canned::messageOf<im::DisplayImageRequest>(entry);
    std::vector<std::int64_t> const& ids = request.contactRegIdList();
    std::vector<std::string> frames;
    for (std::int64_t const id : ids) {
        auto const total = static_cast<std::uint32_t>(ids.size());
        Picture const* picture = pictureOf(id);
        if (picture)
            frames.push_back(
                canned::frameOf(im::DisplayImageUpdate(id, im::ResultCode::Ok, request.requestId(), total,
                                                       picture->contentType, picture->content, picture->hash)));
        else
            frames.push_back(canned::frameOf(im::DisplayImageUpdate(
                id, m_known(id) ? im::ResultCode::AvatarNotFound : im::ResultCode::GetImageInvalidContact,
                request.requestId(), total)));
    }
    return frames;
}

}  // namespace pav::testing::server
