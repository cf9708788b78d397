// Custom group avatars: a picture the user chose is made into the group's avatar file by the image
// helper and its bytes become the group's ".Icon" record, which the members turn back into a file.
#include "wmgroups/core/GroupManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/veridia/ImageHelper.h"
#include "wmgroups/veridia/exceptions.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::GroupManager";

using Op = sync::RecordOperation;

}  // namespace

bool GroupManager::createCustomGroupAvatar(std::string const& sourcePath, std::string& outPath, std::uint32_t groupId) {
    try {
        veridia::ImageHelper& images = m_core.getImageHelper();
        images.checkPictureFile(sourcePath, images.limits().maxSourcePictureSize);
        outPath = prv_generateGroupCustomAvatarFilePath(groupId);
        if (outPath.empty() || !images.makeAvatarPicture(sourcePath, outPath)) return false;
    } catch (veridia::img_error const& error) {
        ORV_LOG(2) << st_tag << "::createCustomGroupAvatar: Caught img_error exception: " << error.what();
        return false;
    }
    if (m_metrics)
        m_metrics->emitGroupEvent(metrics::Emitter::TuqEvent::GroupIconUpdate, orv::pin::Pin(m_profile.m_pin), groupId,
                                  std::string(), outPath);
    return true;
}

// A failed avatar leaves the group's recorded avatar path as it was, never naming a file that was
// not made.
bool GroupManager::prv_setCustomIcon(data::Group const& group, std::string const& sourcePath, bool transmit) {
    std::string const previous = group.getCustomGroupIconPath();
    std::string avatarPath;
    if (!createCustomGroupAvatar(sourcePath, avatarPath, group.id)) {
        if (!avatarPath.empty() && avatarPath != previous) {
            utils::file::deleteFile(avatarPath);
            database::Record record(database::DataTableRecordKey::CustomGroupIconPath, previous);
            m_core.getGroupSyncSender().processRecordForGroup(group.id, database::GroupTableName::InternalData, record,
                                                              Op::AddOrUpdate, false);
        }
        return false;
    }
    Bytes bytes;
    utils::file::readFromFile(avatarPath, bytes);
    database::Record record(database::AdminTableRecordKey::Icon, bytes);
    return processChangeRecord(group.id, record, database::GroupTableName::Admin, Op::AddOrUpdate, transmit);
}

}  // namespace tuq::core
