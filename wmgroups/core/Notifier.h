// The groups core's way to post and withdraw the phone's notifications.
#ifndef TUQ_CORE_NOTIFIER_H
#define TUQ_CORE_NOTIFIER_H

#include <boost/optional/optional.hpp>

#include <string>

namespace tuq::core {

class Notifier {
public:
    virtual void cancelNotifications() = 0;
    virtual void deleteNotification(std::string const& itemId) = 0;
    virtual void notify(std::string const& type, std::string const& itemId, std::string const& target,
                        std::string const& payload, std::string const& payloadType,
                        boost::optional<std::string> const& title, boost::optional<std::string> const& subtitle) = 0;

protected:
    ~Notifier() = default;
};

}  // namespace tuq::core

#endif
