// The phone's notification service for the groups core.
#ifndef TUQ_DEVICE_DEVICENOTIFIER_H
#define TUQ_DEVICE_DEVICENOTIFIER_H

#include "wmgroups/core/Notifier.h"

#include <memory>

namespace orv::io {
class AsyncLoop;
}
namespace orv::device {
class Notifier;
}

namespace tuq::device {

class DeviceNotifier final : public core::Notifier {
public:
    explicit DeviceNotifier(orv::io::AsyncLoop& loop);
    ~DeviceNotifier();
    DeviceNotifier(DeviceNotifier const&) = delete;
    DeviceNotifier& operator=(DeviceNotifier const&) = delete;

    void cancelNotifications() override;
    void deleteNotification(std::string const& itemId) override;
    void notify(std::string const& type, std::string const& itemId, std::string const& target,
                std::string const& payload, std::string const& payloadType, boost::optional<std::string> const& title,
                boost::optional<std::string> const& subtitle) override;

private:
    std::unique_ptr<orv::device::Notifier> m_notifier;
};

}  // namespace tuq::device

#endif
