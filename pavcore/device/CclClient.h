// The usage events of the messaging core, handed to the platform's usage-metrics library through
// three registrations: the service's own, and the two of its contact and message events.
#ifndef PAV_DEVICE_CCLCLIENT_H
#define PAV_DEVICE_CCLCLIENT_H

#include "pavcore/metrics/Emitter.h"
#include "runtime/ccl/Client.h"

#include <cstdint>
#include <functional>
#include <string>

namespace orv::ccl {
class Event;
}

namespace pav::device {

class CclClient final : public metrics::Emitter {
public:
    // The version text of every registration: the package version as a.b.c.d.
    explicit CclClient(std::uint64_t packageVersion);
    static std::string versionText(std::uint64_t packageVersion);

    void addPBoxItem(std::int64_t pcid, boost::optional<int> const& icon) const override;
    void removePBoxItems(std::int64_t pcid, unsigned count, std::string const& eventPath) const override;
    void tpaRegister(std::int64_t pcid, boost::optional<std::string> const& appId, std::string const& appVersion,
                     std::string const& appName, std::string const& appVendor) const override;
    void txInviteDownload(std::int64_t pcid, unsigned count) const override;
    void togglePBoxEnabled(std::int64_t pcid, bool enabled) const override;
    void setImage(std::int64_t pcid, bool allowed) const override;
    void setMessage(std::int64_t pcid, bool allowed) const override;
    void setStatus(std::int64_t pcid, bool busy, bool allowed) const override;
    void clickPBox(std::int64_t pcid, bool isInstalled, std::string const& hashedId,
                   IdType::type idType) const override;
    void clickPBoxItem(std::int64_t pcid, bool isInstalled, std::string const& hashedId, IdType::type idType,
                       boost::optional<int> const& icon) const override;
    void clickTpaTag(std::int64_t pcid, bool isInstalled) const override;
    void tpaApi(std::int64_t pcid, std::string const& apiType) const override;
    void wipe(WipeReason::type reason) const override;
    void contactAdded(std::string const& id, std::string const& name, std::string const& statusMessage,
                      std::string const& statusDescription) const override;
    void message(MessageType::type type, std::string const& sender, std::string const& receiver,
                 std::string const& text, boost::optional<std::string> const& description, int time) const override;
    void pictureSent(unsigned rawSize, std::string const& sizeCategory, unsigned sizeSent,
                     std::string const& fileExtension, bool multiPerson, std::string const& eventPath) const override;

private:
    enum class Kind { Custom, CorporateLiable };
    using Fill = std::function<void(orv::ccl::Event&)>;

    // Builds, fills and sends one event; a library failure is logged (without values) and dropped.
    void prv_send(orv::ccl::Client const& client, Kind kind, std::string const& name,
                  boost::optional<std::string> const& eventPath, Fill const& fill) const;

    orv::ccl::Client m_service;
    orv::ccl::Client m_contact;
    orv::ccl::Client m_message;
};

}  // namespace pav::device

#endif
