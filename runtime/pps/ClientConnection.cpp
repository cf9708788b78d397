#include "runtime/pps/ClientConnection.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Object.h"

#include <ostream>

#define CLIENT_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::pps {

bool ClientConnection::send(std::unique_ptr<Attribute> msg, std::unique_ptr<Attribute> dat,
                            std::unique_ptr<Attribute> third) {
    return send(std::move(msg), std::move(dat), std::move(third), nullptr, nullptr);
}

bool ClientConnection::send(std::unique_ptr<Attribute> first, std::unique_ptr<Attribute> second,
                            std::unique_ptr<Attribute> third, std::unique_ptr<Attribute> fourth,
                            std::unique_ptr<Attribute> fifth) {
    Object object("", "", Object::State::Updated);
    for (auto* attribute : {&first, &second, &third, &fourth, &fifth})
        if (*attribute) object.add(std::move(*attribute));
    return write(object);
}

void ClientConnection::onObject(Object const& object) {
    using Name = Attribute::Name;
    Attribute const* msg = object.get(Name::msg);
    Attribute const* dat = object.get(Name::dat);
    switch (object.m_state) {
    case Object::State::Updated:
        if (msg && dat) {
            onMessage(*msg, *dat, object.get(Name::id));
            return;
        }
        if (object.get(Name::res) && object.get(Name::id)) {
            onReply(object);
            return;
        }
        break;
    case Object::State::Created: onServerAttached(); return;
    case Object::State::Deleted:
        CLIENT_LOG(3) << "Server has become disconnected; "
                      << "closing to re-attempt a connection";
        reconnect();
        return;
    default: break;
    }
    CLIENT_LOG(3) << "Received unexpected frame:\n" << object;
}

void ClientConnection::onMessage(Attribute const& msg, Attribute const&, Attribute const*) {
    CLIENT_LOG(6) << "Received message with " << msg;
}

void ClientConnection::onServerAttached() { CLIENT_LOG(6) << "Server has become connected"; }

void ClientConnection::onReply(Object const& reply) {
    Attribute const* id = reply.get(Attribute::Name::id);
    CLIENT_LOG(6) << "Received reply for message id=" << (id ? id->m_value : "");
}

void ClientConnection::print(std::ostream& out) const {
    out << "orv::pps::ClientConnection[";
    pro_printDetails(out);
    out << "]";
}

}  // namespace orv::pps
