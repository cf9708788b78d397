// The local user's profile as the UI, the applications and the server link change it: picture,
// display name, personal message, location sharing, status and the identity account. Every change is
// one profile update saved, then told to the UI clients, the contacts and the applications; what
// leaves the service waits for the request's commit.
#include "pavcore/core/core/UiVazozizur.h"

#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/DirectoryWhitelist.h"
#include "pavcore/core/core/sendList.h"
#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ListContext.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/Status.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/exceptions.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace pav::core {

namespace {
char const* const st_className = "pav::core::UiVazozizur";
std::size_t const st_maxAvatarBytes = 32768;

using orv::json::parser::Object;
using orv::json::parser::Scalar;

// A member that must be present with this JSON type.
Scalar const& member(Object const& object, char const* key, Scalar::Type type, char const* what) {
    Scalar const& scalar = object.get(key).asScalar();
    if (scalar.type() != type) {
        throw orv::json::parser::exception(std::string("orv::json::parser::exception: member \"") + key + "\" is not " +
                                           what);
    }
    return scalar;
}

template <typename T>
boost::optional<T> optionalMember(Object const& object, char const* key, Scalar::Type type, char const* what) {
    if (object.find(key) == object.end()) return boost::none;
    Scalar const& scalar = member(object, key, type, what);
    if constexpr (std::is_same_v<T, bool>)
        return scalar.asBool();
    else
        return scalar.text();
}
}  // namespace

void UiVazozizur::prv_handleRequestChangeAvatar(std::string const& file, std::string const& type) {
    if (file.empty()) {
        ORV_LOG(5) << st_className << ": Removing profile avatar";
        if (!setProfileAvatar(std::string(), std::string(), std::string(), data::AvatarState::type{2})) {
            ORV_LOG(2) << st_className << ": Error removing profile avatar from database";
            prv_requireProfileStored();
            return;
        }
        if (m_links.sendDisplayImage) prv_afterCommit([this] { m_links.sendDisplayImage(boost::none); });
        return;
    }
    ORV_LOG(5) << st_className << ": Updating profile avatar from file=" << file;
    std::string data;
    try {
        if (!m_transmitWhitelist) throw orv::os::system_error(EACCES);
        orv::os::OpenFile const opened = m_transmitWhitelist->open(file);
        // The size is known before reading, so a huge file is never read into memory.
        struct stat status {};
        if (::fstat(opened.fd(), &status) != 0) throw orv::os::system_error(errno);
        if (static_cast<unsigned long long>(status.st_size) > st_maxAvatarBytes) {
            ORV_LOG(2) << st_className << ": Profile avatar file size=" << status.st_size << " exceeds limit of "
                       << st_maxAvatarBytes << " bytes; ignoring request";
            return;
        }
        if (!orv::os::readAll(opened, data)) {
            ORV_LOG(2) << st_className << ": Could not read profile avatar from file=" << file << "; ignoring request";
            return;
        }
    } catch (orv::os::system_error const& e) {
        ORV_LOG(2) << st_className << ": Could not open profile avatar file=" << file << ": " << std::strerror(e.code())
                   << "; ignoring request";
        return;
    }
    setProfileAvatarData(data, type, boost::none);
}

void UiVazozizur::setProfileAvatarData(std::string const& data, std::string const& type,
                                       boost::optional<std::int64_t> const& pcid) {
    if (data.size() > st_maxAvatarBytes) {
        ORV_LOG(2) << st_className << ": Profile avatar file size=" << data.size() << " exceeds limit of "
                   << st_maxAvatarBytes << " bytes; ignoring request";
        return;
    }
    std::string const hash = data.empty() ? std::string() : data::files::hashName(data);
    if (hash == m_profile->avatarHash) {
        ORV_LOG(6) << st_className << ": Profile avatar hash equals existing hash; ignoring request";
        return;
    }
    if (!setProfileAvatar(type, data, hash, data::AvatarState::type{2})) {
        ORV_LOG(2) << st_className << ": Error updating profile avatar in database";
        prv_requireProfileStored();
        return;
    }
    if (m_links.sendDisplayImage) prv_afterCommit([this, pcid] { m_links.sendDisplayImage(pcid); });
    sendRecentUpdate(boost::none, data::RecentUpdate::Type::Avatar, boost::none, boost::none, boost::none,
                     m_database->m_clock.seconds());
}

bool UiVazozizur::setProfileStatus(std::int64_t statusId, boost::optional<std::int64_t> const& pcid) {
    data::Profile::Update update;
    update.statusId = statusId;
    if (!m_profile->save(update)) return false;
    std::string element = "{\"name\":\"statusMessageId\",\"value\":{\"id\":" + std::to_string(statusId) + "}}";
    sendGlobal(element);
    prv_sendProfileUpdateToContacts(pcid);
    return true;
}

void UiVazozizur::prv_sendProfileUpdateToContacts(boost::optional<std::int64_t> const& pcid) {
    std::vector<orv::orv_im::Address> addresses;
    if (!data::Contact::loadAllAddresses(*m_database, addresses)) {
        ORV_LOG(4) << st_className << ": Could not load contact addresses; unable to send profile updates to peers";
        addresses.clear();
    }
    data::Profile const& profile = *m_profile;
    boost::optional<std::string> location;
    boost::optional<std::string> timeZone;
    if (profile.showLocationTimezone) {
        location = profile.location;
        timeZone = profile.timezone;
    }
    if (m_links.sendStatusUpdate) {
        prv_afterCommit([this, addresses, message = profile.personalMessage, pcid, status = profile.status,
                         busy = profile.isBusy, location, timeZone] {
            m_links.sendStatusUpdate(addresses, message, pcid, status, busy, location, timeZone);
        });
    }
    if (m_links.profileChanged) {
        prv_afterCommit([this, status = profile.status, busy = profile.isBusy] {
            m_links.profileChanged(boost::none, boost::none, status, busy);
        });
    }
}

bool UiVazozizur::updateProfile(boost::optional<std::string> const& displayName,
                                boost::optional<std::string> const& personalMessage,
                                boost::optional<std::int64_t> const& pcid,
                                boost::optional<bool> const& showLocationTimezone) {
    data::Profile& profile = *m_profile;
    std::string const oldName = profile.displayName;
    data::Profile::Update update;
    bool const nameChanged = displayName && *displayName != profile.displayName;
    if (nameChanged) {
        update.displayName = *displayName;
        update.displayNameSynced = false;
    }
    bool const messageChanged = personalMessage && *personalMessage != profile.personalMessage;
    if (messageChanged) {
        update.setPersonalMessage(*personalMessage, personalMessage->empty() ? boost::none : pcid);
        update.personalMessageSynced = false;
        update.personalMessageTimestamp = m_database->m_clock.seconds();
    }
    bool const sharingChanged = showLocationTimezone && *showLocationTimezone != profile.showLocationTimezone;
    if (sharingChanged) {
        update.showLocationTimezone = *showLocationTimezone;
        update.location = profile.location;
        update.timezone = profile.timezone;
    }
    if (!nameChanged && !messageChanged && !sharingChanged) return true;
    if (!profile.save(update)) return false;

    std::vector<orv::orv_im::Address> addresses;
    if (!data::Contact::loadAllAddresses(*m_database, addresses)) {
        ORV_LOG(4) << st_className << ": Could not load contact addresses; unable to send profile updates for the user";
        addresses.clear();
    }
    std::uint32_t const now = m_database->m_clock.seconds();
    if (nameChanged) {
        if (m_links.sendDisplayNameUpdate) {
            prv_afterCommit(
                [this, addresses, name = profile.displayName] { m_links.sendDisplayNameUpdate(addresses, name); });
        }
        sendRecentUpdate(boost::none, data::RecentUpdate::Type::DisplayName, oldName, profile.displayName, boost::none,
                         now);
    }
    if ((messageChanged || sharingChanged) && m_links.sendStatusUpdate) {
        boost::optional<std::string> location;
        boost::optional<std::string> timeZone;
        if (profile.showLocationTimezone) {
            location = profile.location;
            timeZone = profile.timezone;
        }
        boost::optional<std::int64_t> const sentPcid =
            personalMessage && !personalMessage->empty() ? pcid : boost::none;
        prv_afterCommit([this, addresses, message = profile.personalMessage, sentPcid, status = profile.status,
                         busy = profile.isBusy, location, timeZone] {
            m_links.sendStatusUpdate(addresses, message, sentPcid, status, busy, location, timeZone);
        });
    }
    if (messageChanged && !personalMessage->empty()) {
        sendRecentUpdate(boost::none, data::RecentUpdate::Type::PersonalMessage, boost::none, profile.personalMessage,
                         boost::none, now);
    }
    if (m_links.sendUserProfileUpdateRequest) prv_afterCommit([this] { m_links.sendUserProfileUpdateRequest(); });
    sendList(protocol::ListMessage::listChange, data::Profile::Update::listType, &update, &update + 1,
             protocol::SendArgs());
    data::Profile::LocalUserUpdate const user(update);
    sendList(protocol::ListMessage::listChange, data::Profile::LocalUserUpdate::listType, &user, &user + 1,
             protocol::SendArgs());
    if ((nameChanged || messageChanged) && m_links.profileChanged) {
        prv_afterCommit([this, displayName, personalMessage] {
            m_links.profileChanged(displayName, personalMessage, boost::none, boost::none);
        });
    }
    return true;
}

void UiVazozizur::prv_handleWmidCredentials(std::string const& ecoId, std::string const& token,
                                            boost::optional<orv::pin::Pin> const& pin) {
    // Neither the token nor the account id is logged.
    ORV_LOG(5) << st_className << ": Received WMID credentials from UI";
    data::Profile& profile = *m_profile;
    // Checked before anything changes: a credential for another phone neither resets nor wipes.
    if (pin && *pin != profile.pin && profile.pin != orv::pin::Pin::m_zero) {
        ORV_LOG(3) << st_className << ": Refusing WMID credentials from UI for pin=" << *pin
                   << " that is not the device's pin=" << profile.pin;
        return;
    }
    if (ecoId != profile.wmidEcoId) {
        ORV_LOG(5) << st_className << ": WMID ecoId changed; resetting profile to start a new PAV setup";
        profile.reset();
        sendListElement(*this, protocol::ListMessage::listElements, profile, protocol::SendArgs());
    }
    if (pin) {
        if (*pin != profile.pin && !profile.changePin(*pin)) {
            ORV_LOG(3) << st_className << ": Couldn't record pin from UI";
            return;
        }
        std::string element;
        protocol::writeStringGlobal("localPin",
                                    profile.pin == orv::pin::Pin::m_zero ? std::string() : profile.pin.text(), element);
        sendGlobal(element);
    }
    data::Profile::Update update;
    update.wmidEcoId = ecoId;
    update.wmidToken = token;
    if (!profile.save(update)) {
        ORV_LOG(3) << st_className << ": Couldn't record WMID credentials from UI";
        prv_requireProfileStored();
        return;
    }
    sendListElement(*this, protocol::ListMessage::listChange, data::Profile::WmidState(profile, false),
                    protocol::SendArgs());
    if (m_links.updateSetupState) prv_afterCommit([this] { m_links.updateSetupState(); });
}

bool UiVazozizur::prv_applyStatusChange(data::ListContext const& context, Object const& element) {
    if (!data::Status::update(context.database, element)) return false;
    std::int64_t const id = data::Status::idFromJson(element);
    if (id != m_profile->statusId) return true;
    try {
        m_profile->reloadStatus();
        prv_sendProfileUpdateToContacts(boost::none);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_className << ": Unable to reload profile status after it has changed statusId=" << id << ": "
                   << e.what();
    }
    return true;
}

bool UiVazozizur::prv_removeStatus(data::ListContext const& context, Object const& element) {
    std::int64_t const id = data::Status::idFromJson(element);
    if (id == m_profile->statusId) {
        try {
            data::Status const fallback = data::Status::loadDefault(context.database);
            setProfileStatus(fallback.id, boost::none);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << st_className << ": Can't remove status id=" << id
                       << " because it is active and the profile could not be set to the default: " << e.what();
            return false;
        }
    }
    return data::Status::remove(context.database, element);
}

bool UiVazozizur::prv_changeProfileSetting(std::string const& name, Object const& setting) {
    if (name == data::Profile::globalName) {
        Object const& value = setting.get("value").asObject();
        auto const displayName = optionalMember<std::string>(value, "displayName", Scalar::String, "a string");
        auto const personalMessage = optionalMember<std::string>(value, "personalMessage", Scalar::String, "a string");
        auto const share = optionalMember<bool>(value, "showLocationTimezone", Scalar::Boolean, "a bool");
        if (!updateProfile(displayName, personalMessage, boost::none, share)) prv_requireProfileStored();
        return true;
    }
    if (name == "statusMessageId") {
        std::int64_t const id = member(setting.get("value").asObject(), "id", Scalar::Number, "a number").asInt64();
        if (id == m_profile->statusId) {
            ORV_LOG(4) << st_className << ": Ignoring requestListChange request for StatusId=" << id
                       << "; StatusId has already been set in the profile.";
        } else if (!setProfileStatus(id, boost::none)) {
            ORV_LOG(2) << st_className << ": Failed to change the profile status using StatusId=" << id;
            prv_requireProfileStored();
        }
        return true;
    }
    if (name == data::ChannelOwnerProfile::globalName) {
        // The channels client checks the value; its JSON errors end only this element.
        if (!m_channels) return true;
        try {
            orv::json::parser::Value const& value = setting.get("value");
            value.asObject();
            m_channels->updateOwnerProfile(std::string(), value);
        } catch (orv::json::parser::exception const& e) {
            ORV_LOG(3) << st_className << ": Fail to update Channel Owner Profile. " << e.what();
        }
        return true;
    }
    return false;
}

}  // namespace pav::core
