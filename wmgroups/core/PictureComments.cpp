// Comments on shared pictures (sent to every member) and the own favourite marks (kept on this
// device only), with the UI requests that drive them.
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/GroupUpdateManager.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupPicture.h"
#include "wmgroups/data/GroupPictureComment.h"
#include "wmgroups/data/GroupUpdateItem.h"
#include "wmgroups/data/RemovedElement.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/Uri.h"

#include <boost/algorithm/string/predicate.hpp>

#include <algorithm>
#include <sstream>
#include <utility>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::PictureManager";

namespace Names = database::GroupTableName;
using Op = sync::RecordOperation;
using protocol::ListMessage;
using Event = metrics::Emitter::TuqEvent;

// The picture timestamp of "PHOTOS:K:" + key; 0 when it is none.
std::uint64_t commentTableTimestamp(std::string const& table) {
    std::string const text = table.size() > Names::Photos_K.size() + 1 ? table.substr(Names::Photos_K.size() + 1) : "";
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
    return std::strtoull(text.c_str(), nullptr, 10);
}

}  // namespace

PictureManager::CommentPtr PictureManager::addPictureComment(std::string const& pictureUri,
                                                             std::string const& message) {
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp) || groupId == 0) {
        ORV_LOG(2) << st_tag << "::addPictureComment:: Unable to find group id and timestamp from Uri: " << pictureUri;
        return nullptr;
    }
    auto comment = std::make_unique<data::GroupPictureComment>(m_commentTimes.next(), m_ownPin, message);
    database::Record record = comment->toRecord();
    if (!m_syncSender.processRecordForGroup(groupId, Names::Photos_K + ":" + std::to_string(timestamp), record, Op::Add,
                                            true))
        return nullptr;
    PicturePtr const picture = prv_getGroupPicture(groupId, timestamp);
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    if (!picture || !group) {
        ORV_LOG(2) << st_tag << "::addPictureComment:: Unable to find picture record.";
        return comment;
    }
    prv_emit(Event::PictureComment, m_ownPin, *group, picture->caption, picture->picturePathThumbnail, message);
    sendOne(m_core.getResponseManager(), data::GroupPicture::listType, ListMessage::listChange, *picture,
            RequestContext(), group->uri);
    return comment;
}

PictureManager::PicturePtr PictureManager::addGroupPictureFavoriteTag(std::string const& pictureUri) {
    std::string const prefix = std::string(st_tag) + "::addGroupPictureFavoriteTag: ";
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp)) {
        ORV_LOG(2) << prefix << "Unable to find group id and timestamp from Uri";
        return nullptr;
    }
    if (groupId == 0) {
        ORV_LOG(2) << prefix << "Error - Invalid groupId in pictureUri. "
                   << " groupId="
                   << "0"
                   << " pictureUri=" << pictureUri;
        return nullptr;
    }
    std::string const key = std::to_string(timestamp);
    if (m_database.getRecord(groupId, Names::InternalPhotoFavorites, key)) {
        ORV_LOG(2) << prefix << "Error - Picture already tagged as favorite.";
        return nullptr;
    }
    database::Record record(key, std::string());
    if (!m_syncSender.processRecordForGroup(groupId, Names::InternalPhotoFavorites, record, Op::Add, false)) {
        ORV_LOG(2) << prefix << "Error - Failed to persist picture favorite tag in database.";
        return nullptr;
    }
    return getGroupPicture(pictureUri);
}

PictureManager::PicturePtr PictureManager::deleteGroupPictureFavoriteTag(std::string const& pictureUri) {
    std::string const prefix = std::string(st_tag) + "::deleteGroupPictureFavoriteTag: ";
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp)) {
        ORV_LOG(2) << prefix << "Cannot find group id and timestamp from uri: " << pictureUri;
        return nullptr;
    }
    if (groupId == 0) {
        ORV_LOG(2) << prefix << "Error - Invalid groupId in pictureUri. "
                   << " groupId="
                   << "0"
                   << " pictureUri=" << pictureUri;
        return nullptr;
    }
    auto record = m_database.getRecord(groupId, Names::InternalPhotoFavorites, std::to_string(timestamp));
    if (!record) {
        ORV_LOG(2) << prefix << "Favorite tag already deleted for picture " << pictureUri;
        return nullptr;
    }
    if (!m_syncSender.processRecordForGroup(groupId, Names::InternalPhotoFavorites, *record, Op::Delete, false)) {
        ORV_LOG(2) << prefix << "Failed to delete picture favorite tag from database.";
        return nullptr;
    }
    return getGroupPicture(pictureUri);
}

bool PictureManager::handleAddPictureFavoriteTagRequest(std::string const& pictureUri,
                                                        boost::optional<std::string> const& message,
                                                        RequestContext const& context) {
    std::string const prefix = std::string(st_tag) + "::handleAddPictureFavoriteTagRequest: ";
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp)) {
        ORV_LOG(2) << prefix << "Cannot find group id and picture timestamp from Uri: " << pictureUri;
        return false;
    }
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    if (!group) ORV_LOG(2) << prefix << "Cannot get group";
    PicturePtr const picture = addGroupPictureFavoriteTag(pictureUri);
    if (!picture) {
        ORV_LOG(2) << prefix << "Cannot add picture favorite tag";
        return false;
    }
    ResponseManager& responses = m_core.getResponseManager();
    if (CommentPtr const comment = addPictureComment(pictureUri, message.value_or(DEFAULT_FAVORITE_COMMENT)))
        sendOne(responses, data::GroupPictureComment::listType, ListMessage::listAdd, *comment, context, pictureUri);
    else
        ORV_LOG(2) << prefix << "Cannot add picture comment";
    // Without its group the change has no list to name: the UI is not told.
    if (!group) return false;
    PicturePtr const changed = getGroupPicture(pictureUri);
    return sendOne(responses, data::GroupPicture::listType, ListMessage::listChange, changed ? *changed : *picture,
                   context, group->uri);
}

bool PictureManager::handleDeletePictureFavoriteTagRequest(std::string const& pictureUri,
                                                           RequestContext const& context) {
    std::string const prefix = std::string(st_tag) + "::handleDeletePictureFavoriteTagRequest: ";
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(pictureUri, groupId, timestamp)) {
        ORV_LOG(2) << prefix << "Unable to find group id and timestamp"
                   << " from Uri: " << pictureUri;
        return false;
    }
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    PicturePtr const picture = group ? deleteGroupPictureFavoriteTag(pictureUri) : nullptr;
    if (!picture) {
        ORV_LOG(2) << prefix << "Unable to remove picture favorite tag"
                   << " from picture: " << pictureUri;
        return false;
    }
    return sendOne(m_core.getResponseManager(), data::GroupPicture::listType, ListMessage::listChange, *picture,
                   context, group->uri);
}

void PictureManager::handleIncomingPictureComment(database::Record const& record, std::uint32_t groupId,
                                                  std::string const& tableName, sync::RecordOperation::Type operation) {
    std::string const prefix = std::string(st_tag) + "::handleIncomingPictureComment ";
    std::ostringstream printed;
    printed << record;
    ORV_LOG(5) << prefix << "groupId=" << groupId << " tableName=" << tableName << " record=" << printed.str()
               << " opType=" << operation;
    if (!boost::starts_with(tableName, Names::Photos_K)) {
        ORV_LOG(2) << prefix << "Bad table name";
        return;
    }
    std::uint64_t const timestamp = commentTableTimestamp(tableName);
    if (timestamp == 0) {
        ORV_LOG(2) << prefix << "bad PHOTOS:K table name: " << tableName;
        return;
    }
    std::unique_ptr<data::Group> const group = prv_getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << prefix << "cannot get group " << groupId;
        return;
    }
    std::string const pictureUri = data::GroupPicture::makeUri(groupId, timestamp);
    ResponseManager& responses = m_core.getResponseManager();
    if (operation == Op::Delete) {
        m_core.getNotificationManager().clearPictureCommentsSplat(*group, pictureUri);
        data::RemovedElement<data::GroupPictureComment> const removed("messageId", record.key);
        sendOne(responses, data::GroupPictureComment::listType, ListMessage::listRemove, removed, RequestContext(),
                pictureUri);
        return;
    }
    CommentPtr comment = data::GroupPictureComment::fromRecord(record);
    if (!comment) {
        ORV_LOG(2) << prefix << "cannot get GroupPictureComment";
        return;
    }
    PicturePtr const picture = prv_getGroupPicture(groupId, timestamp);
    if (!picture) {
        ORV_LOG(2) << prefix << "cannot get picture " << pictureUri;
        return;
    }
    orv::pin::Pin const author = utils::Uri::pinFromText(comment->senderUri);
    if (author == orv::pin::Pin()) {
        ORV_LOG(2) << prefix << "invalid uri format";
        return;
    }
    GroupUpdateManager& updates = m_core.getGroupUpdateManager();
    data::GroupUpdateItem const update(updates.nameResolver(), record.time, updates.newUpdateId(),
                                       data::GroupUpdateItem::PictureCommentPost, comment->senderUri, author,
                                       boost::none, comment->messageId, boost::none, pictureUri, boost::none,
                                       picture->caption, comment->message, true);
    updates.addUpdate(update, groupId);
    prv_emit(Event::PictureComment, author, *group, picture->caption, picture->picturePathThumbnail, comment->message);
    m_core.getNotificationManager().addPictureCommentSplat(*group, *picture, record.time);
    sendOne(responses, data::GroupPictureComment::listType, ListMessage::listAdd, *prv_shown(std::move(comment)),
            RequestContext(), pictureUri);
}

PictureManager::CommentPtr PictureManager::prv_shown(CommentPtr comment) const {
    if (comment) comment->senderUri = m_core.getProfile().shownUri(comment->senderUri);
    return comment;
}

}  // namespace tuq::core
