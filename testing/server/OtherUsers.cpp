#include "testing/server/OtherUsers.h"

#include "crypto/keystead/ecdh.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/ContactKeyExchange.h"
#include "protocol/orv_im/NotificationDataBlob.h"
#include "protocol/orv_im/NotificationStatusCode.h"
#include "protocol/orv_im/NotificationType.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/orv_im/TextMessage.h"
#include "runtime/pin/Pin.h"
#include "runtime/string/base64.h"
#include "testing/server/OrvImFrame.h"
#include "testing/server/ServerPeer.h"

#include <exception>
#include <set>
#include <vector>

namespace pav::testing::server {

namespace im = orv::orv_im;

namespace {

// The address item a phone's core gives its contacts' datagrams: its service's guid.
char const* const st_guid = "PAV_P2P";
// What both sides of a contact key exchange derive their keys from.
char const* const st_keyExchangeSecret = "PavContact";

}  // namespace

std::uint32_t OtherUsers::clientVersion() { return im::ClientVersion::Version10_0; }

OtherUsers::OtherUsers(ServerPeer& peer) : m_peer(peer), m_crypto(crypto::keystead::makeContext()) {
    m_peer.setPlayer([this](std::string const& pin, std::string const& cid, std::string const& payload,
                            std::string const& fromPin) { return prv_take(pin, cid, payload, fromPin); });
}

OtherUsers::~OtherUsers() { m_peer.setPlayer({}); }

std::int64_t OtherUsers::add(std::string const& pin, std::string const& name) {
    auto const parsed = orv::pin::Pin::parse(pin);
    if (!parsed || parsed->text() != pin || m_users.count(pin)) return 0;
    User& user = m_users[pin];
    user.name = name;
    user.registrationId = m_nextId++;
    return user.registrationId;
}

bool OtherUsers::text(std::string const& from, std::string const& to, std::string const& words) {
    auto const found = m_users.find(from);
    if (found == m_users.end()) return false;
    User& user = found->second;
    prv_send(from, to, im::TextMessage(user.nextMessageId++, words, user.name));
    return true;
}

bool OtherUsers::personalMessage(std::string const& from, std::string const& to, std::string const& message) {
    if (!plays(from)) return false;
    // As a phone tells its contacts its user's new message: available, by the user's own hand.
    prv_send(from, to,
             im::NotificationDataBlob(im::NotificationStatusCode::NotifCustomizedAvailable, message, from, boost::none,
                                      nullptr, boost::none, boost::none, std::string(), boost::none, boost::none,
                                      boost::none, boost::none, im::NotificationType::User));
    return true;
}

bool OtherUsers::prv_take(std::string const& pin, std::string const& cid, std::string const& payload,
                          std::string const& fromPin) {
    auto const found = m_users.find(pin);
    if (found == m_users.end()) return false;
    ++found->second.received;
    if (cid != "ORV_IM") return true;
    OrvImFrame const frame = OrvImFrame::decode(payload);
    if (frame.valid && frame.messageType == im::ContactKeyExchange::st_typeCode)
        prv_answerKeyExchange(pin, frame.body, fromPin);
    if (frame.valid && frame.messageType == im::TextMessage::st_typeCode) {
        try {
            char const* position = frame.body.data();
            found->second.texts.push_back(im::TextMessage(position, frame.body.data() + frame.body.size()).message());
        } catch (std::exception const&) {
            // Not a text this user's phone reads: taken, and not kept.
        }
    }
    return true;
}

void OtherUsers::prv_answerKeyExchange(std::string const& pin, std::string const& body, std::string const& to) {
    try {
        char const* position = body.data();
        im::ContactKeyExchange const asked(position, body.data() + body.size());
        if (!asked.isRequest()) return;
        std::string privateKey;
        std::string publicKey;
        std::string encoded;
        if (!crypto::keystead::deriveKeyPair(m_crypto, st_keyExchangeSecret, privateKey, publicKey) ||
            !orv::string::base64::encode(encoded, publicKey))
            return;
        prv_send(pin, to, im::ContactKeyExchange(0, encoded, asked.requestId()));
    } catch (std::exception const&) {
        // Not a key exchange this user's phone understands: it takes it and says nothing.
    }
}

void OtherUsers::prv_send(std::string const& from, std::string const& to, im::MessageTle const& message) {
    User const& user = m_users.at(from);
    auto const toPin = orv::pin::Pin::parse(to);
    if (!toPin) return;
    im::Address const source(user.registrationId, std::set<orv::pin::Pin>{orv::pin::Pin(from)});
    std::string frame;
    if (!im::Serializer(clientVersion(), user.registrationId)
             .serialize(source, std::vector<im::Address>{im::Address(*toPin)}, message, message.typeCode(), frame,
                        true))
        return;
    m_peer.offer(to, "ORV_IM", frame, st_guid, from);
}

}  // namespace pav::testing::server
