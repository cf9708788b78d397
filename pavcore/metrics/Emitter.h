// The usage events of the messaging core. Reporting is fire-and-forget: nothing is returned and no
// failure reaches the caller. Events carry counts, flags and ids, never message text, names or
// PINs in clear.
#ifndef PAV_METRICS_EMITTER_H
#define PAV_METRICS_EMITTER_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace pav::metrics {

class Emitter {
public:
    struct MessageType {
        enum type : int { Text = 0, File = 1 };
    };
    struct IdType {
        enum type : int { EcoId = 0, Pin = 1 };
    };
    struct WipeReason {
        enum type : int { SetupFailed = 0, ProfileFailed = 1 };
    };

    Emitter(Emitter const&) = delete;
    Emitter& operator=(Emitter const&) = delete;

    virtual void addPBoxItem(std::int64_t pcid, boost::optional<int> const& icon) const = 0;
    virtual void removePBoxItems(std::int64_t pcid, unsigned count, std::string const& eventPath) const = 0;
    virtual void tpaRegister(std::int64_t pcid, boost::optional<std::string> const& appId,
                             std::string const& appVersion, std::string const& appName,
                             std::string const& appVendor) const = 0;
    virtual void txInviteDownload(std::int64_t pcid, unsigned count) const = 0;
    virtual void togglePBoxEnabled(std::int64_t pcid, bool enabled) const = 0;
    virtual void setImage(std::int64_t pcid, bool allowed) const = 0;
    virtual void setMessage(std::int64_t pcid, bool allowed) const = 0;
    virtual void setStatus(std::int64_t pcid, bool busy, bool allowed) const = 0;
    virtual void clickPBox(std::int64_t pcid, bool isInstalled, std::string const& hashedId,
                           IdType::type idType) const = 0;
    virtual void clickPBoxItem(std::int64_t pcid, bool isInstalled, std::string const& hashedId, IdType::type idType,
                               boost::optional<int> const& icon) const = 0;
    virtual void clickTpaTag(std::int64_t pcid, bool isInstalled) const = 0;
    virtual void tpaApi(std::int64_t pcid, std::string const& apiType) const = 0;
    virtual void wipe(WipeReason::type reason) const = 0;
    virtual void contactAdded(std::string const& id, std::string const& name, std::string const& statusMessage,
                              std::string const& statusDescription) const = 0;
    // Callers pass an empty text: the message's content never leaves the phone in an event.
    virtual void message(MessageType::type type, std::string const& sender, std::string const& receiver,
                         std::string const& text, boost::optional<std::string> const& description, int time) const = 0;
    virtual void pictureSent(unsigned rawSize, std::string const& sizeCategory, unsigned sizeSent,
                             std::string const& fileExtension, bool multiPerson,
                             std::string const& eventPath) const = 0;

protected:
    Emitter() = default;
    // Owned and destroyed through its concrete type only.
    ~Emitter() = default;
};

std::ostream& operator<<(std::ostream& out, Emitter::MessageType::type value);
std::ostream& operator<<(std::ostream& out, Emitter::IdType::type value);
std::ostream& operator<<(std::ostream& out, Emitter::WipeReason::type value);

}  // namespace pav::metrics

#endif
