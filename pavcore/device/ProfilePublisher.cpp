#include "pavcore/device/ProfilePublisher.h"

#include "pavcore/core/data/Profile.h"
#include "pavcore/device/detail/publishedOptions.h"
#include "runtime/json/escape.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/ScopedFd.h"
#include "runtime/os/Unlinker.h"
#include "runtime/os/retry.h"
#include "runtime/pps/File.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Publication.h"
#include "runtime/string/base64.h"

#include <boost/filesystem/operations.hpp>
#include <boost/system/error_code.hpp>

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>

#define PUBLISHER_LOG(severity) ORV_LOG(severity) << "pav::device::ProfilePublisher[]: "

namespace pav::device {

namespace {

std::string quoted(std::string const& name) {
    std::ostringstream out;
    orv::pps::printQuotedPath(out, name);
    return out.str();
}

std::string escaped(std::string const& text) {
    std::string out;
    orv::json::escape(out, text);
    return out;
}

}  // namespace

ProfilePublisher::ProfilePublisher(orv::io::AsyncLoop& loop, data::Profile const& profile,
                                   orv::pps::Path const& objectPath, orv::os::Permissions const& objectPermissions,
                                   std::string const& avatarPath, orv::os::Permissions const& avatarPermissions)
    : m_objectPath(objectPath),
      m_objectPermissions(objectPermissions),
      m_avatarPath(avatarPath),
      m_avatarPermissions(avatarPermissions) {
    prv_createObject();
    if (!boost::filesystem::path(m_avatarPath).is_absolute())
        throw boost::filesystem::filesystem_error("Not absolute path", m_avatarPath,
                                                  boost::system::error_code(0, boost::system::system_category()));
    m_publication =
        std::make_unique<orv::pps::Publication>(loop, m_objectPath, m_objectPermissions, detail::publishedOptions());
    publish(profile);
}

ProfilePublisher::~ProfilePublisher() = default;

void ProfilePublisher::prv_createObject() const {
    orv::pps::File(m_objectPath, orv::pps::File::Mode::ReadWrite, m_objectPermissions, detail::publishedOptions());
}

void ProfilePublisher::bindReturned(std::function<void()> returned) { m_publication->setReturned(std::move(returned)); }

void ProfilePublisher::publish(data::Profile const& profile) {
    if (!prv_writeAvatar(profile)) return;
    // Kept for the next open when it can't be written now.
    if (!m_publication->publish(buildObject(profile)))
        PUBLISHER_LOG(2) << "Unable to publish profile update now; it is published once the object opens again";
}

bool ProfilePublisher::prv_writeAvatar(data::Profile const& profile) {
    std::string temporary = (boost::filesystem::path(m_avatarPath).parent_path() / "avatar.XXXXXXXX").string();
    orv::os::ScopedFd fd(::mkstemp(temporary.data()));
    if (fd.get() < 0) {
        PUBLISHER_LOG(2) << "Can't create avatar temp file=" << quoted(temporary) << ": error=" << std::strerror(errno);
        return false;
    }
    // Whatever happens below, no temporary file stays behind; after the rename it is gone already.
    orv::os::Unlinker unlinker(temporary);
    if (!m_avatarPermissions.apply(fd.get())) {
        PUBLISHER_LOG(2) << "Can't set user, group, and permissions for avatar temp file=" << quoted(temporary);
        return false;
    }
    std::string data;
    if (!profile.loadAvatarData(data)) return false;
    ssize_t const wrote = orv::os::retryTimed("write", [&] { return ::write(fd.get(), data.data(), data.size()); });
    if (wrote < 0 || static_cast<std::size_t>(wrote) != data.size()) {
        int const error = errno;
        PUBLISHER_LOG(2) << "Failed to write avatar to temp file=" << quoted(temporary) << "; wrote " << wrote
                         << " bytes; expected " << data.size() << ": error=" << std::strerror(error);
        return false;
    }
    int const descriptor = fd.release();
    if (orv::os::retryTimed("close", [descriptor] { return ::close(descriptor); }) != 0) {
        PUBLISHER_LOG(2) << "Failed to close avatar temp file=" << quoted(temporary)
                         << ": error=" << std::strerror(errno);
        return false;
    }
    if (std::rename(temporary.c_str(), m_avatarPath.c_str()) != 0) {
        PUBLISHER_LOG(2) << "Failed to rename avatar temp file=" << quoted(temporary)
                         << " to file=" << quoted(m_avatarPath) << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

std::unique_ptr<orv::pps::Object> ProfilePublisher::buildObject(data::Profile const& profile) const {
    using orv::pps::Attribute;
    auto object = std::make_unique<orv::pps::Object>(m_objectPath.name(), "", orv::pps::Object::State::Updated);
    auto const& registrationId = profile.address.registrationId();
    std::string hash;
    orv::string::base64::encode(hash, profile.avatarHash);
    std::ostringstream setupState;
    setupState << profile.setupState();
    object->add(std::make_unique<Attribute>("registrationId", registrationId ? std::to_string(*registrationId) : ""));
    object->add(std::make_unique<Attribute>("encryptedRegistrationKey", profile.registrationKey));
    object->add(std::make_unique<Attribute>("avatarFile", m_avatarPath));
    object->add(std::make_unique<Attribute>("avatarHash", Attribute::Encoding::b64, hash));
    object->add(
        std::make_unique<Attribute>("personalMessage", Attribute::Encoding::json, escaped(profile.personalMessage)));
    object->add(std::make_unique<Attribute>("displayName", Attribute::Encoding::json, escaped(profile.displayName)));
    object->add(std::make_unique<Attribute>("setupState", setupState.str()));
    object->add(std::make_unique<Attribute>("blocked", "b", profile.isBlocked ? "true" : "false"));
    // While a device switch moves the account here, the phone it moves from: the groups service
    // keeps it, so that what the user wrote there stays the user's own.
    object->add(std::make_unique<Attribute>("migrationPin", profile.migrationPin ? profile.migrationPin->text() : ""));
    return object;
}

}  // namespace pav::device
