// Publishes the local user's profile for other programs: the avatar file, then the "profile" PPS
// object with all of its attributes in one write. The object stays open: a daemon that ended and came
// back has it again as soon as it is found.
#ifndef PAV_DEVICE_PROFILEPUBLISHER_H
#define PAV_DEVICE_PROFILEPUBLISHER_H

#include "runtime/os/Permissions.h"
#include "runtime/pps/Path.h"

#include <functional>
#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
}
namespace orv::pps {
class Object;
class Publication;
}  // namespace orv::pps
namespace pav::data {
class Profile;
}

namespace pav::device {

class ProfilePublisher {
public:
    // Creates the object, checks that the avatar path is absolute, then publishes once. Throws
    // orv::pps::open_error, or boost::filesystem::filesystem_error "Not absolute path".
    ProfilePublisher(orv::io::AsyncLoop& loop, data::Profile const& profile, orv::pps::Path const& objectPath,
                     orv::os::Permissions const& objectPermissions, std::string const& avatarPath,
                     orv::os::Permissions const& avatarPermissions);
    ~ProfilePublisher();
    ProfilePublisher(ProfilePublisher const&) = delete;
    ProfilePublisher& operator=(ProfilePublisher const&) = delete;

    // Replaces the avatar file, then rewrites the object; failures are logged and end the publish,
    // leaving the previous file and attributes in place.
    void publish(data::Profile const& profile);

    // The object's attributes for this profile, in their order.
    std::unique_ptr<orv::pps::Object> buildObject(data::Profile const& profile) const;

    // Called each time the object is published again to a daemon that came back.
    void bindReturned(std::function<void()> returned);

private:
    bool prv_writeAvatar(data::Profile const& profile);
    void prv_createObject() const;

    orv::pps::Path m_objectPath;
    orv::os::Permissions m_objectPermissions;
    std::string m_avatarPath;
    orv::os::Permissions m_avatarPermissions;
    std::unique_ptr<orv::pps::Publication> m_publication;
};

}  // namespace pav::device

#endif
