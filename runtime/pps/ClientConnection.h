// A client of a server-mode PPS object: messages (msg, dat) and replies (res, id) from the server.
#ifndef ORV_PPS_CLIENTCONNECTION_H
#define ORV_PPS_CLIENTCONNECTION_H

#include "runtime/pps/Connection.h"

#include <memory>

namespace orv::pps {

class Attribute;

class ClientConnection : public Connection {
public:
    using Connection::Connection;

    // A frame without object line: the attributes in order, null optional ones skipped.
    bool send(std::unique_ptr<Attribute> msg, std::unique_ptr<Attribute> dat,
              std::unique_ptr<Attribute> third = nullptr);
    bool send(std::unique_ptr<Attribute> first, std::unique_ptr<Attribute> second, std::unique_ptr<Attribute> third,
              std::unique_ptr<Attribute> fourth, std::unique_ptr<Attribute> fifth = nullptr);

    void print(std::ostream& out) const override;

protected:
    void onObject(Object const& object) override;
    virtual void onMessage(Attribute const& msg, Attribute const& dat, Attribute const* id);
    virtual void onReply(Object const& reply);
    // The server attached to the object after this client had opened it: what the client wrote
    // while no server was attached reached nobody.
    virtual void onServerAttached();
};

}  // namespace orv::pps

#endif
