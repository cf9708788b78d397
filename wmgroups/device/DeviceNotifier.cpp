#include "wmgroups/device/DeviceNotifier.h"

#include "runtime/device/Notifier.h"
#include "runtime/log/SlogHelper.h"

namespace tuq::device {

DeviceNotifier::DeviceNotifier(orv::io::AsyncLoop& loop)
    : m_notifier(std::make_unique<orv::device::Notifier>(loop, "sys.pav")) {
    ORV_LOG(7) << "TUQ::device::DeviceNotifier"
               << ": Connecting to Notification Service";
    m_notifier->connect();
}

DeviceNotifier::~DeviceNotifier() = default;

void DeviceNotifier::cancelNotifications() { m_notifier->cancel(); }

void DeviceNotifier::deleteNotification(std::string const& itemId) { m_notifier->deleteItem(itemId); }

void DeviceNotifier::notify(std::string const& type, std::string const& itemId, std::string const& target,
                            std::string const& payload, std::string const& payloadType,
                            boost::optional<std::string> const& title, boost::optional<std::string> const& subtitle) {
    m_notifier->notify(type, itemId, target, payload, payloadType, title, subtitle);
}

}  // namespace tuq::device
