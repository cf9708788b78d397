#include "runtime/pps/ServerConnection.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/string/Print.h"

#include <ostream>

#define SERVER_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::pps {

ServerConnection::ServerConnection(io::AsyncLoop& loop, Path const& path, os::Permissions const& permissions,
                                   ConnectionOptions const& options)
    : Connection(loop, path, File::Mode::Server, permissions, options) {}

ServerConnection::~ServerConnection() { m_clients.clear(); }

ServerConnection::SendResult::type ServerConnection::send(std::string const& clientId, Object const& object) {
    if (m_clients.empty()) {
        SERVER_LOG(6) << "No clients available to receive message";
        return SendResult::NoRecipient;
    }
    if (!clientId.empty() && m_clients.find(clientId) == m_clients.end()) {
        SERVER_LOG(6) << "Client id='" << clientId << "' is no longer available to receive message";
        return SendResult::NoRecipient;
    }
    return write(object) ? SendResult::Sent : SendResult::WriteFailed;
}

ServerConnection::SendResult::type ServerConnection::sendMessage(std::unique_ptr<Attribute> msg,
                                                                 std::unique_ptr<Attribute> dat,
                                                                 std::string const& clientId,
                                                                 std::unique_ptr<Attribute> fourth) {
    return sendMessage(clientId, std::move(msg), std::move(dat), std::move(fourth));
}

ServerConnection::SendResult::type ServerConnection::sendMessage(
    std::string const& clientId, std::unique_ptr<Attribute> first, std::unique_ptr<Attribute> second,
    std::unique_ptr<Attribute> third, std::unique_ptr<Attribute> fourth, std::unique_ptr<Attribute> fifth) {
    Object object(path().name(), clientId, Object::State::Updated);
    for (auto* attribute : {&first, &second, &third, &fourth, &fifth})
        if (*attribute) object.add(std::move(*attribute));
    return send(clientId, object);
}

void ServerConnection::onObject(Object const& object) {
    using Name = Attribute::Name;
    switch (object.m_state) {
    case Object::State::Created: {
        boost::shared_ptr<RemoteProcess> client = object.m_remoteProcess;
        if (!client) break;
        SERVER_LOG(5) << "Client connected: " << *client;
        auto it = m_clients.find(client->m_clientId);
        if (it != m_clients.end()) {
            boost::shared_ptr<RemoteProcess> old = it->second;
            m_clients.erase(it);
            onClientDisconnected(*old);
        }
        m_clients[client->m_clientId] = client;
        onClientConnected(*client);
        return;
    }
    case Object::State::Deleted: {
        auto it = m_clients.find(object.m_clientId);
        if (it == m_clients.end()) {
            SERVER_LOG(5) << "Unknown clientId=\"" << object.m_clientId << "\" has disconnected";
            return;
        }
        boost::shared_ptr<RemoteProcess> client = it->second;
        SERVER_LOG(5) << "Client disconnected: " << *client;
        m_clients.erase(it);
        onClientDisconnected(*client);
        return;
    }
    case Object::State::Updated: {
        auto it = m_clients.find(object.m_clientId);
        if (it == m_clients.end()) {
            SERVER_LOG(2) << "Ignoring received message from clientId=\"" << object.m_clientId
                          << "\" that is not known to be currently connected:\n"
                          << object;
            return;
        }
        boost::shared_ptr<RemoteProcess> sender = it->second;
        Attribute const* msg = object.get(Name::msg);
        Attribute const* dat = object.get(Name::dat);
        if (msg && dat) {
            prv_message(*sender, *msg, *dat, object.get(Name::id));
            return;
        }
        if (object.get(Name::res) && object.get(Name::id)) {
            onReply(*sender, object);
            return;
        }
        break;
    }
    default: break;
    }
    SERVER_LOG(3) << "Received unexpected PPS frame:\n" << object;
}

void ServerConnection::prv_message(RemoteProcess const& sender, Attribute const& msg, Attribute const& dat,
                                   Attribute const* id) {
    auto const mark = [this] { return m_replay.mark ? m_replay.mark() : std::string(); };
    boost::optional<std::string> const earlier = pro_earlierMark();
    if (!earlier) {
        pro_take(mark());
        onMessage(sender, msg, dat, id);
        return;
    }
    boost::optional<std::string> const rest =
        m_replay.remainder ? m_replay.remainder(dat.m_value, *earlier) : dat.m_value;
    bool const whole = rest && *rest == dat.m_value;
    // What an earlier run did is judged from its mark: kept while some of it was done, replaced by
    // one of this run when nothing was.
    pro_take(whole ? mark() : *earlier);
    if (!rest) {
        SERVER_LOG(4) << "Skipping a message from clientId=\"" << sender.m_clientId
                      << "\" that an earlier run carried out before it ended";
        return;
    }
    SERVER_LOG(4) << "Handling " << (whole ? "" : "the rest of ") << "a message from clientId=\"" << sender.m_clientId
                  << "\" that an earlier run took before it ended";
    if (whole) {
        onMessage(sender, msg, dat, id);
        return;
    }
    onMessage(sender, msg, Attribute(dat.m_name, dat.m_encoding, *rest, dat.m_flags), id);
}

void ServerConnection::onDisconnected() {
    SERVER_LOG(5) << "Has become disconnected; clearing all connected clients";
    while (!m_clients.empty()) {
        auto it = m_clients.begin();
        boost::shared_ptr<RemoteProcess> client = it->second;
        m_clients.erase(it);
        onClientDisconnected(*client);
    }
}

void ServerConnection::onMessage(RemoteProcess const& sender, Attribute const& msg, Attribute const&,
                                 Attribute const*) {
    SERVER_LOG(6) << "Received message with " << msg << " from " << sender.m_clientId;
}

void ServerConnection::onReply(RemoteProcess const& sender, Object const& reply) {
    Attribute const* id = reply.get(Attribute::Name::id);
    SERVER_LOG(6) << "Received reply for message id=" << (id ? id->m_value : "") << " from " << sender.m_clientId;
}

void ServerConnection::print(std::ostream& out) const {
    out << "orv::pps::ServerConnection[";
    pro_printDetails(out);
    out << "]";
}

std::ostream& operator<<(std::ostream& out, ServerConnection::SendResult::type result) {
    switch (result) {
    case ServerConnection::SendResult::Sent: return out << "Sent";
    case ServerConnection::SendResult::WriteFailed: return out << "WriteFailed";
    case ServerConnection::SendResult::NoRecipient: return out << "NoRecipient";
    }
    return string::printEnumCode(out, result);
}

}  // namespace orv::pps
