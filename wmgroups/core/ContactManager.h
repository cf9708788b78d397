// The own contact and the own member records: the profile's name, registration id, status text and
// avatar written into every group's member tables when they change; member avatars received from
// peers stored as files; display names of PINs for the other managers.
#ifndef TUQ_CORE_CONTACTMANAGER_H
#define TUQ_CORE_CONTACTMANAGER_H

#include "runtime/io/Clock.h"
#include "runtime/os/Permissions.h"
#include "runtime/pin/Pin.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/core/RequestContext.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tuq::data {
class Contact;
}
namespace tuq::metrics {
class Emitter;
}

namespace tuq::core {

class Core;
struct Profile;

class ContactManager {
public:
    // metrics may be null; the clock times the start-up.
    ContactManager(Core& core, Profile& profile, metrics::Emitter* metrics, std::string photoDirectory,
                   orv::os::Permissions photoPermissions, orv::io::Clock const& clock);

    std::string getContactNameFromPin(orv::pin::Pin const& pin);
    std::unique_ptr<data::Contact> getSelfContact();
    std::unique_ptr<data::Contact> generateSelfContact();
    bool updateSelfAvatar();
    bool isPavAvatarEmpty();
    // One profile change bit (0x1, 0x4, 0x8 or 0x10) written to every group.
    bool updateProfile(unsigned flag);
    bool storeMemberAvatar(orv::pin::Pin const& pin, std::vector<std::uint8_t> const& bytes,
                           std::string const& avatarPath);
    void sendContactListMessage(protocol::ListMessage::type kind, data::Contact const& contact,
                                RequestContext const& context);
    // A usage event of a member's contact (GroupContactAdd, GroupContactUpdate).
    void emitContactEvent(unsigned kind, orv::pin::Pin const& pin, std::string const& name,
                          std::string const& avatarFile);

private:
    std::string prv_ownAvatarPath(bool temporary) const;

    utils::ServiceProfiler m_profiler;
    Core& m_core;
    Profile& m_profile;
    metrics::Emitter* m_metrics;
    std::string m_photoDirectory;
    orv::os::Permissions m_photoPermissions;
};

}  // namespace tuq::core

#endif
