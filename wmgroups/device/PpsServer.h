// The UI's one PPS server object of the groups service: "tuq-pps" carries JSON requests and
// replies, "tuq-nstd" debug commands; the payload is always one JSON object in "dat".
#ifndef TUQ_DEVICE_PPSSERVER_H
#define TUQ_DEVICE_PPSSERVER_H

#include "runtime/pps/ServerConnection.h"

#include <functional>
#include <string>

namespace orv::json::parser {
class Object;
class Value;
}  // namespace orv::json::parser

namespace tuq::device {

class PpsServer : public orv::pps::ServerConnection {
public:
    using MessageCallback = std::function<void(orv::json::parser::Object const& request, std::string const& clientId)>;
    // (command name, its arguments, reply to fill) -> whether the command is known.
    using CommandHandler =
        std::function<bool(std::string const& name, orv::json::parser::Value const& arguments, std::string& reply)>;

    static char const* const st_messageName;
    static char const* const st_commandName;

    // Opens the object at once; a failed open is retried by the base. With a batch, the requests
    // waiting are read in one turn of it.
    PpsServer(orv::io::AsyncLoop& loop, orv::pps::Path const& path, orv::os::Permissions const& permissions,
              MessageCallback callback, orv::db::Batch* batch = nullptr);
    ~PpsServer() override;

    // An empty client id reaches every connected client; false when nothing was written.
    bool send(std::string const& json, std::string const& clientId);

    CommandHandler m_commandHandler;

    // The request as compact JSON, with passwords and security answers replaced by their length.
    static std::string redacted(orv::json::parser::Object const& request);

protected:
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const& msg,
                   orv::pps::Attribute const& dat, orv::pps::Attribute const* id) override;

private:
    void prv_handleCommand(std::string const& clientId, orv::json::parser::Object const& object);

    MessageCallback m_callback;
};

}  // namespace tuq::device

#endif
