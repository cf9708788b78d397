// Client of the system notification service's control object.
#ifndef ORV_DEVICE_NOTIFIER_H
#define ORV_DEVICE_NOTIFIER_H

#include "runtime/pps/ClientConnection.h"

#include <boost/optional.hpp>
#include <string>

namespace orv::device {

class Notifier : public pps::ClientConnection {
public:
    static constexpr char const* path = "/pps/system/notify/control";

    // Opens nothing until the owner calls connect().
    Notifier(io::AsyncLoop& loop, std::string const& appId);

    // Messages are written and not waited for; a failed write is logged by the connection.
    void notify(std::string const& type);
    void notify(std::string const& type, std::string const& itemId, std::string const& target,
                std::string const& payload, std::string const& payloadType,
                boost::optional<std::string> const& title = boost::none,
                boost::optional<std::string> const& subtitle = boost::none);
    void cancel();
    void deleteAll();
    void deleteItem(std::string const& itemId);

    void print(std::ostream& out) const override;

protected:
    void onMessage(pps::Attribute const& msg, pps::Attribute const& dat, pps::Attribute const* id) override;

private:
    void prv_send(char const* msg, std::string const& dat);

    std::string m_appId;
};

}  // namespace orv::device

#endif
