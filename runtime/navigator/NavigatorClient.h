// Client of the service's navigator control object: "exit", deletions from the messages
// application, and push messages for the registered push services.
#ifndef ORV_NAVIGATOR_NAVIGATORCLIENT_H
#define ORV_NAVIGATOR_NAVIGATORCLIENT_H

#include "runtime/pps/ClientConnection.h"

#include <boost/function.hpp>
#include <map>
#include <string>

namespace orv::navigator {

struct PushMessage;

class NavigatorClient : public pps::ClientConnection {
public:
    using DeleteHandler = boost::function<void(std::string const&)>;
    using PushHandler = boost::function<void(PushMessage const&)>;

    // Opens nothing until the owner calls connect().
    NavigatorClient(io::AsyncLoop& loop, DeleteHandler const& deleteHandler, pps::Path const& path);

    // A non-empty handler replaces the identifier's; an empty one removes it.
    void registerPush(std::string const& serviceId, PushHandler const& handler);

    void print(std::ostream& out) const override;

protected:
    void onMessage(pps::Attribute const& msg, pps::Attribute const& dat, pps::Attribute const* id) override;

private:
    // False when the invocation was not one this client handles.
    bool prv_invokeTarget(std::string const& dat);
    void prv_push(std::string const& data);

    io::AsyncLoop& m_loop;
    DeleteHandler m_deleteHandler;
    std::map<std::string, PushHandler> m_pushHandlers;
};

}  // namespace orv::navigator

#endif
