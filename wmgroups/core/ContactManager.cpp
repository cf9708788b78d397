#include "wmgroups/core/ContactManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Contact.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/convert.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/paths.h"
#include "wmgroups/veridia/ImageHelper.h"

#include <boost/filesystem/operations.hpp>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::ContactManager";

namespace Names = database::GroupTableName;
using Op = sync::RecordOperation;

}  // namespace

ContactManager::ContactManager(Core& core, Profile& profile, metrics::Emitter* metrics, std::string photoDirectory,
                               orv::os::Permissions photoPermissions, orv::io::Clock const& clock)
    : m_profiler("ContactManager", false, clock),
      m_core(core),
      m_profile(profile),
      m_metrics(metrics),
      m_photoDirectory(std::move(photoDirectory)),
      m_photoPermissions(photoPermissions) {
    m_profiler.report("ready");
}

std::string ContactManager::prv_ownAvatarPath(bool temporary) const {
    return utils::paths::avatarPath(m_photoDirectory, m_photoPermissions, m_profile.m_pin, temporary);
}

std::string ContactManager::getContactNameFromPin(orv::pin::Pin const& pin) {
    return m_core.getDatabaseManager().getContactNameFromPin(pin);
}

std::unique_ptr<data::Contact> ContactManager::getSelfContact() {
    std::unique_ptr<data::Contact> contact = m_core.getDatabaseManager().getContact(orv::pin::Pin(m_profile.m_pin));
    if (!contact) {
        ORV_LOG(5) << st_tag << "::getSelfContact no self contact found";
        return nullptr;
    }
    contact->displayName = m_profile.m_displayName.empty() ? contact->displayName : m_profile.m_displayName;
    return contact;
}

bool ContactManager::isPavAvatarEmpty() {
    boost::system::error_code error;
    std::uintmax_t const size = boost::filesystem::file_size(m_profile.m_avatarFile, error);
    if (error) {
        ORV_LOG(6) << st_tag << "::isPavAvatarEmpty: image does not exist";
        return true;
    }
    ORV_LOG(6) << st_tag << "::isPavAvatarEmpty: size=" << size;
    return size < 1;
}

bool ContactManager::updateSelfAvatar() {
    std::string const path = prv_ownAvatarPath(false);
    if (path.empty()) {
        ORV_LOG(6) << st_tag << "::updateSelfAvatar: empty avatar location";
        return false;
    }
    if (isPavAvatarEmpty()) {
        // The picture made from an earlier avatar goes; a phone that never had one has none.
        boost::system::error_code error;
        if (boost::filesystem::exists(path, error)) utils::file::deleteFile(path);
        return true;
    }
    bool made = false;
    try {
        made = m_core.getImageHelper().makeAvatarPicture(m_profile.m_avatarFile, path);
    } catch (utils::tuq_error const& error) {
        ORV_LOG(3) << st_tag << "::updateSelfAvatar: " << error.what();
    }
    if (!made) ORV_LOG(6) << st_tag << "::updateSelfAvatar: cannot make avatar";
    return made;
}

std::unique_ptr<data::Contact> ContactManager::generateSelfContact() {
    orv::pin::Pin const own(m_profile.m_pin);
    std::unique_ptr<data::Contact> contact;
    std::string const path = prv_ownAvatarPath(false);
    if (updateSelfAvatar() && !isPavAvatarEmpty() && !path.empty())
        contact = std::make_unique<data::Contact>(m_profile.m_displayName, own, path, boost::none, false);
    else
        contact = std::make_unique<data::Contact>(m_profile.m_displayName, own, boost::none, boost::none, false);
    ORV_LOG(6) << st_tag << "::generateSelfContact: " << *contact;
    return contact;
}

void ContactManager::sendContactListMessage(protocol::ListMessage::type kind, data::Contact const& contact,
                                            RequestContext const& context) {
    data::Contact const* const begin = &contact;
    ResponseManager::ObjectEmitter<data::Contact const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::Contact::listType, kind, source, context.cookie, std::string(),
                                                context.from);
}

void ContactManager::emitContactEvent(unsigned kind, orv::pin::Pin const& pin, std::string const& name,
                                      std::string const& avatarFile) {
    if (!m_metrics) return;
    m_metrics->emitContactEvent(metrics::Emitter::TuqEvent::type(kind), pin, name,
                                avatarFile.empty() ? boost::none : boost::optional<std::string>(avatarFile));
}

bool ContactManager::updateProfile(unsigned flag) {
    ORV_LOG(7) << st_tag << "::updateProfile: ";
    std::vector<std::unique_ptr<data::Group>> groups;
    m_core.getGroupManager().readGroups(groups);
    if (groups.empty()) {
        ORV_LOG(6) << st_tag << "::updateProfile: Cannot get groups we belong to";
        if (std::unique_ptr<data::Contact> const self = generateSelfContact()) {
            sendContactListMessage(protocol::ListMessage::listChange, *self, RequestContext());
            return true;
        }
        ORV_LOG(2) << st_tag << "::updateProfile: cannot generate self contact for myPin from profile";
        return false;
    }
    std::string const& own = m_profile.m_pin;
    std::string table = Names::MemberInfo;
    database::Record record(own);
    Op::Type operation = Op::Update;
    boost::optional<std::uint64_t> avatarTime;
    switch (flag) {
    case 0x4: record = database::Record(own + "/N", m_profile.m_displayName); break;
    case 0x1: {
        std::vector<std::uint8_t> bytes;
        utils::uint64ToBytes(std::uint64_t(m_profile.m_registrationId), bytes);
        record = database::Record(own + "/R", bytes);
        break;
    }
    case 0x8:
        table = Names::StatusMessage;
        record = database::Record(own, m_profile.m_personalMessage);
        break;
    case 0x10: {
        std::string const key = own + "/A";
        bool const existed =
            m_core.getDatabaseManager().getRecord(groups.front()->id, Names::MemberInfo, key) != nullptr;
        if (!updateSelfAvatar()) {
            ORV_LOG(2) << st_tag << "::updateProfile: Cannot update self avatar";
            return false;
        }
        std::string const path = prv_ownAvatarPath(false);
        if (path.empty()) {
            ORV_LOG(2) << st_tag << "::updateProfile: Cannot get avatar location";
            return false;
        }
        if (!boost::filesystem::exists(path)) {
            ORV_LOG(7) << st_tag << "::updateProfile: profile update was avatar delete";
            record = database::Record(key);
            operation = Op::Delete;
        } else {
            std::vector<std::uint8_t> bytes;
            if (!utils::file::readFromFile(path, bytes)) {
                ORV_LOG(2) << st_tag << "::updateProfile: Cannot read avatar file";
                return false;
            }
            record = database::Record(key, bytes);
            operation = existed ? Op::Update : Op::Add;
            boost::system::error_code error;
            std::time_t const modified = boost::filesystem::last_write_time(path, error);
            if (error)
                ORV_LOG(2) << st_tag << "::updateProfile unable to get avatar timestamp: " << error.message();
            else
                avatarTime = std::uint64_t(modified) * 1000;
        }
        break;
    }
    default: return true;
    }
    sync::GroupSyncSender& sender = m_core.getGroupSyncSender();
    for (auto const& group : groups) {
        database::Record copy = record;
        sender.processRecordForGroup(group->id, table, copy, operation, true);
    }
    std::unique_ptr<data::Contact> const self = getSelfContact();
    if (!self) {
        ORV_LOG(2) << st_tag << "::updateProfile: cannot find self contact for myPin from " << groups.size()
                   << " groups";
        return false;
    }
    self->avatarTimestamp = avatarTime;
    sendContactListMessage(protocol::ListMessage::listChange, *self, RequestContext());
    return true;
}

bool ContactManager::storeMemberAvatar(orv::pin::Pin const& pin, std::vector<std::uint8_t> const& bytes,
                                       std::string const& avatarPath) {
    if (avatarPath.empty()) return false;
    std::string const temporary = utils::paths::avatarPath(m_photoDirectory, m_photoPermissions, pin.text(), true);
    if (temporary.empty()) return false;
    utils::file::writeToFile(temporary, bytes);
    bool stored = false;
    try {
        veridia::ImageHelper& images = m_core.getImageHelper();
        if (images.makeAvatarPicture(temporary, avatarPath)) stored = images.setFilePermissions(avatarPath);
    } catch (utils::tuq_error const& error) {
        // Without the image helper the received picture is kept as it came.
        ORV_LOG(3) << st_tag << "::storeMemberAvatar: " << error.what();
        boost::system::error_code renamed;
        boost::filesystem::rename(temporary, avatarPath, renamed);
        stored = !renamed;
    }
    utils::file::deleteFile(temporary);
    return stored;
}

}  // namespace tuq::core
