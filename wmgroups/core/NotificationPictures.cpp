// The unread marks of shared pictures: the picture URI for a new or changed picture, the URI +
// "/COMMENT" for its new comments; both count for the group's pictures tile and "PICTURES".
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupPicture.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/GeneralDatabase.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::core {

namespace {

namespace Suffix = database::SplatTableRecordKeySuffix;
namespace Key = database::GlobalNotificationKey;

std::string const st_picturePattern = "tuqpim://groupPicture/%";

}  // namespace

void NotificationManager::prv_sendPicture(data::Group const& group, data::GroupPicture const& picture) {
    // A fresh copy reads the marks as they are now.
    data::GroupPicture const current(m_core.getDatabaseManager(), picture.picturePathThumbnail, picture.groupContactUri,
                                     picture.contentType, picture.timestamp, picture.groupId, picture.caption,
                                     picture.favorite, picture.picturePathFullsize);
    data::GroupPicture const* const begin = &current;
    ResponseManager::ObjectEmitter<data::GroupPicture const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupPicture::listType, protocol::ListMessage::listChange, source,
                                                "", group.uri, "");
}

bool NotificationManager::addPictureSplat(data::Group const& group, data::GroupPicture const& picture,
                                          std::uint64_t time) {
    if (!isSplatNeeded(group, picture.uri(), time)) return false;
    if (!addLobbyPicturesSplat(group)) return false;
    return setGlobalSplat(Key::Pictures);
}

bool NotificationManager::addPictureCommentSplat(data::Group const& group, data::GroupPicture const& picture,
                                                 std::uint64_t time) {
    if (!isSplatNeeded(group, picture.uri() + Suffix::Comment, time)) return false;
    if (!addPictureSplat(group, picture, time)) return false;
    if (!setGlobalSplat(Key::Pictures)) return false;
    prv_sendPicture(group, picture);
    return true;
}

bool NotificationManager::prv_clearPictureKeys(data::Group const& group, std::string const& pictureUri) {
    if (!deleteNotification(group, pictureUri, std::string("%"))) return false;
    if (!m_core.getDatabaseManager().hasGroupPictureNotifications(group.id)) {
        clearLobbyPicturesSplat(group);
        updateGlobalSplatFromPattern(st_picturePattern, Key::Pictures);
    }
    return true;
}

bool NotificationManager::prv_clearPictureCommentKey(data::Group const& group, std::string const& pictureUri) {
    if (!deleteNotification(group, pictureUri + Suffix::Comment)) return false;
    prv_clearPictureKeys(group, pictureUri);
    updateGlobalSplatFromPattern(st_picturePattern, Key::Pictures);
    return true;
}

bool NotificationManager::clearPictureSplat(data::Group const& group, data::GroupPicture const& picture) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const uri = picture.uri();
    if (!database.getNotification(uri, group.id) &&
        !database.hasGroupNotifications(group.id, database::likeEscaped(uri) + "%"))
        return true;
    prv_clearPictureKeys(group, uri);
    prv_sendPicture(group, picture);
    return true;
}

bool NotificationManager::clearPictureCommentsSplat(data::Group const& group, data::GroupPicture const& picture) {
    std::string const uri = picture.uri();
    if (!m_core.getDatabaseManager().getNotification(uri + Suffix::Comment, group.id)) return true;
    prv_clearPictureCommentKey(group, uri);
    prv_sendPicture(group, picture);
    return true;
}

bool NotificationManager::clearPictureSplat(data::Group const& group, std::string const& pictureUri) {
    std::unique_ptr<data::GroupPicture> picture;
    try {
        picture = m_core.getPictureManager().getGroupPicture(pictureUri);
    } catch (utils::tuq_error const&) {
    }
    if (picture) return clearPictureSplat(group, *picture);
    prv_clearPictureKeys(group, pictureUri);
    return true;
}

bool NotificationManager::clearPictureCommentsSplat(data::Group const& group, std::string const& pictureUri) {
    std::unique_ptr<data::GroupPicture> picture;
    try {
        picture = m_core.getPictureManager().getGroupPicture(pictureUri);
    } catch (utils::tuq_error const&) {
    }
    if (picture) return clearPictureCommentsSplat(group, *picture);
    prv_clearPictureCommentKey(group, pictureUri);
    return true;
}

}  // namespace tuq::core
