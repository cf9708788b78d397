// The UI's requests on a group's content: chats and typing, pictures with captions, comments and
// favourites, and the unread marks ("splats") the UI clears once the user has seen something.
#include "wmgroups/core/HandleRequest.h"

#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/HandleRequestGuard.h"
#include "wmgroups/core/ListSends.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/core/TypingManager.h"
#include "wmgroups/core/UnreadMarks.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupPicture.h"
#include "wmgroups/data/GroupPictureComment.h"
#include "wmgroups/data/GroupPictureResponse.h"
#include "wmgroups/data/GroupTaskItem.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/image/RequestBase.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/veridia/exceptions.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::RequestManager";

using protocol::ListMessage;
namespace Key = database::GlobalNotificationKey;

}  // namespace

// ---- Chats and typing ----

bool HandleRequest::groupConversationStart() {
    return m_core.getChatManager().createConversation(prv_uriField(utils::str::groupUri),
                                                      requiredText(m_parameters, utils::str::name), m_context, true);
}

bool HandleRequest::groupMessageSend() {
    return m_core.getChatManager().sendChatMessage(prv_uriField(utils::str::conversationMessagesUri),
                                                   requiredText(m_parameters, utils::str::message), m_context);
}

bool HandleRequest::groupConversationOptionsEdit() {
    std::string const uri = prv_uriField(utils::str::conversationUri);
    unsigned const keep = data::keepMessagesFor::fromName(requiredText(m_parameters, utils::str::keepMessagesFor));
    return m_core.getChatManager().handleEditConversationOptionsRequest(uri, keep, m_context);
}

bool HandleRequest::groupConversationDelete() {
    return m_core.getChatManager().handleDeleteConversationRequest(prv_uriField(utils::str::conversationUri),
                                                                   m_context);
}

bool HandleRequest::groupConversationClear() {
    return m_core.getChatManager().handleClearConversationRequest(prv_uriField(utils::str::conversationUri), m_context);
}

bool HandleRequest::groupConversationTypingStarted() {
    return m_core.getTypingManager().handleStartTypingRequest(prv_uriField(utils::str::conversationUri));
}

// ---- Pictures ----

bool HandleRequest::groupPictureResizeForUpload() {
    m_core.getPictureManager().makeTemporaryThumbnailPicture(requiredText(m_parameters, utils::str::picturePath),
                                                             requiredText(m_parameters, utils::str::tempDir),
                                                             requiredText(m_parameters, utils::str::groupUri));
    return true;
}

bool HandleRequest::groupPictureShare() {
    std::string const path = requiredText(m_parameters, utils::str::picturePath);
    boost::optional<std::string> const thumbnail = optionalText(m_parameters, utils::str::picturePathThumbnail);
    std::string const caption = requiredText(m_parameters, utils::str::caption);
    std::string const groupUri = prv_uriField(utils::str::groupUri);
    boost::optional<std::string> const shareStatusId = optionalText(m_parameters, utils::str::shareStatusId);
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    PictureManager::PicturePtr picture;
    ResponseManager& responses = m_core.getResponseManager();
    if (!group) {
        ORV_LOG(2) << st_tag << "::groupPictureShare: groupPictureShare - can't load group " << groupId;
    } else {
        // As a store's refusal: the user hears why, and may upload it again.
        auto const refused = [&](char const* error) {
            ORV_LOG(2) << st_tag << "::groupPictureShare: the disk refused the picture " << path << ": " << error;
            responses.sendRequestError("groupPictureShare", error, m_context.cookie, m_context.from);
            return false;
        };
        try {
            picture = m_core.getPictureManager().sharePicture(path, thumbnail, caption, group.get(), shareStatusId);
        } catch (veridia::img_storage_full const&) {
            return refused("StorageFull");
        } catch (veridia::img_storage_fault const&) {
            return refused("StorageError");
        }
        if (!picture) ORV_LOG(2) << st_tag << "::groupPictureShare: groupPictureShare - can't share picture " << path;
    }
    data::GroupPictureShareResponse const response(picture ? data::GroupPictureResponseBase::Succeeded
                                                           : data::GroupPictureResponseBase::FailedResizeError);
    responses.sendMessage(data::GroupPictureShareResponse::name,
                          ResponseManager::ObjectCustomJsonEmitter<data::GroupPictureShareResponse>(response),
                          m_context.cookie, m_context.from);
    if (!picture) return false;
    sendOne(responses, data::GroupPicture::listType, ListMessage::listAdd, *picture, m_context, group->uri);
    return true;
}

bool HandleRequest::groupPictureShareCancel() {
    return m_core.getPictureManager().deleteTemporaryPicture(
        requiredText(m_parameters, utils::str::picturePathThumbnail));
}

bool HandleRequest::groupPictureCaptionChange() {
    std::string const prefix = std::string(st_tag) + "::groupPictureCaptionChange: ";
    std::string const caption = requiredText(m_parameters, utils::str::caption);
    std::string const uri = prv_uriField(utils::str::pictureUri);
    std::uint32_t groupId = 0;
    std::uint64_t timestamp = 0;
    if (!data::GroupPicture::parseUri(uri, groupId, timestamp)) {
        ORV_LOG(2) << prefix << "Cannot find group id and timestamp from Uri";
        return false;
    }
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) {
        ORV_LOG(2) << prefix << "Cannot find group id=" << groupId;
        return false;
    }
    ORV_LOG(6) << prefix << "Picture uri=" << uri << " received caption='" << caption << "'";
    if (caption.empty()) {
        ORV_LOG(7) << prefix << "Received empty caption for groupPictureCaptionChange. Skipping...";
        return true;
    }
    PictureManager::PicturePtr const picture = m_core.getPictureManager().changePictureCaption(*group, uri, caption);
    if (!picture) {
        ORV_LOG(2) << prefix << "Cannot change picture caption";
        return false;
    }
    sendOne(m_core.getResponseManager(), data::GroupPicture::listType, ListMessage::listChange, *picture, m_context,
            group->uri);
    return true;
}

bool HandleRequest::groupPictureCommentAdd() {
    std::string const prefix = std::string(st_tag) + "::groupPictureCommentAdd: ";
    std::string const message = requiredText(m_parameters, utils::str::message);
    std::string const uri = prv_uriField(utils::str::pictureUri);
    ORV_LOG(6) << prefix << "Received for picture: " << uri;
    if (message.empty()) {
        ORV_LOG(7) << prefix << " Received empty comment. Skipping...";
        return true;
    }
    ORV_LOG(6) << prefix << " Picture comment: " << message;
    PictureManager::CommentPtr const comment = m_core.getPictureManager().addPictureComment(uri, message);
    if (!comment) {
        ORV_LOG(2) << prefix << "Cannot add picture comment";
        return false;
    }
    sendOne(m_core.getResponseManager(), data::GroupPictureComment::listType, ListMessage::listAdd, *comment, m_context,
            uri);
    return true;
}

bool HandleRequest::groupPictureDelete() {
    return m_core.getPictureManager().handleDeletePictureRequest(
        prv_uriField(utils::str::pictureUri), optionalBool(m_parameters, utils::str::localOnly).value_or(false),
        &m_context, false);
}

bool HandleRequest::groupPictureFavoriteTagAdd() {
    return m_core.getPictureManager().handleAddPictureFavoriteTagRequest(
        prv_uriField(utils::str::pictureUri), optionalText(m_parameters, utils::str::message), m_context);
}

bool HandleRequest::groupPictureFavoriteTagRemove() {
    return m_core.getPictureManager().handleDeletePictureFavoriteTagRequest(prv_uriField(utils::str::pictureUri),
                                                                            m_context);
}

// ---- Unread marks ----

bool HandleRequest::groupClearSplat() {
    struct Row {
        std::string const& field;
        std::string const& key;
    } const rows[] = {{utils::str::chats, Key::Chats},     {utils::str::events, Key::Events},
                      {utils::str::invites, Key::Invites}, {utils::str::lists, Key::Lists},
                      {utils::str::members, Key::Members}, {utils::str::pictures, Key::Pictures}};
    NotificationManager& notifications = m_core.getNotificationManager();
    for (Row const& row : rows) {
        if (optionalBool(m_parameters, row.field).value_or(false)) notifications.removeGlobalSplat(row.key);
    }
    return true;
}

bool HandleRequest::groupClearSplatGroup() {
    std::string const uri = requiredText(m_parameters, utils::str::groupUri);
    std::string const splat = requiredText(m_parameters, utils::str::splat);
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroupByUri(uri);
    if (!group) {
        ORV_LOG(2) << st_tag << "::groupClearSplatLobby: Cannot find group: " << uri;
        return false;
    }
    return m_core.getNotificationManager().clearGroupLobby(*group, splat);
}

bool HandleRequest::groupClearSplatGroupList() {
    std::unique_ptr<data::Group> const group =
        m_core.getGroupManager().getGroupByUri(prv_uriField(utils::str::groupUri));
    if (!group) {
        ORV_LOG(2) << st_tag << "::groupClearSplatGroupList: Cannot find group";
        return false;
    }
    return m_core.getNotificationManager().clearGroupSplat(*group, true);
}

bool HandleRequest::groupClearSplatConversation() {
    std::string const uri = prv_uriField(utils::str::conversationUri);
    ChatManager::ConversationPtr const conversation = m_core.getChatManager().getConversationByUri(uri);
    if (!conversation) {
        ORV_LOG(2) << st_tag << "::groupClearSplatConversation - can't load conversation " << uri;
        return false;
    }
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(conversation->groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::groupClearSplatConversation - can't load group " << conversation->groupId;
        return false;
    }
    return m_core.getNotificationManager().clearConversationSplat(*group, *conversation);
}

bool HandleRequest::prv_clearListSplat(int which) {
    bool const item = which == 2;
    std::string const name = which == 0   ? "::groupClearSplatList"
                             : which == 1 ? "::groupClearSplatListComments"
                                          : "::groupClearSplatListItem";
    std::string const uri = item ? prv_uriField(utils::str::listUri) : requiredText(m_parameters, utils::str::listUri);
    TaskManager& tasks = m_core.getTaskManager();
    TaskManager::ListPtr const list = tasks.getGroupTaskListByUri(uri);
    if (!list) {
        ORV_LOG(2) << st_tag << name << " - can't load list " << uri;
        return false;
    }
    TaskManager::ItemPtr taskItem;
    if (item) {
        std::string const itemId = requiredText(m_parameters, utils::str::itemId);
        taskItem = tasks.getTaskItem(uri, itemId);
        if (!taskItem) {
            ORV_LOG(2) << st_tag << name << " - can't load list item " << itemId;
            return false;
        }
    }
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(list->groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << name << " - can't load group " << list->groupId;
        return false;
    }
    UnreadMarks& marks = tasks.marks();
    if (item) return marks.clearListItemSplat(*group, *taskItem);
    return which == 0 ? marks.clearListSplat(*group, *list) : marks.clearListCommentsSplat(*group, *list);
}

bool HandleRequest::groupClearSplatList() { return prv_clearListSplat(0); }
bool HandleRequest::groupClearSplatListComments() { return prv_clearListSplat(1); }
bool HandleRequest::groupClearSplatListItem() { return prv_clearListSplat(2); }

bool HandleRequest::prv_clearPictureSplat(bool comments) {
    std::string const name = comments ? "::groupClearSplatPictureComments" : "::groupClearSplatPicture";
    std::string const uri = requiredText(m_parameters, utils::str::pictureUri);
    PictureManager::PicturePtr const picture = m_core.getPictureManager().getGroupPicture(uri);
    if (!picture) {
        ORV_LOG(2) << st_tag << name << " - can't load picture " << uri;
        return false;
    }
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(picture->groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << name << " - can't load group " << picture->groupId;
        return false;
    }
    NotificationManager& notifications = m_core.getNotificationManager();
    return comments ? notifications.clearPictureCommentsSplat(*group, *picture)
                    : notifications.clearPictureSplat(*group, *picture);
}

bool HandleRequest::groupClearSplatPicture() { return prv_clearPictureSplat(false); }
bool HandleRequest::groupClearSplatPictureComments() { return prv_clearPictureSplat(true); }

bool HandleRequest::prv_listAllPictures(std::string const& type, boost::optional<std::string> const& listId) {
    ResponseManager& responses = m_core.getResponseManager();
    bool loaded = false;
    if (type == data::GroupPicture::listType) {
        std::vector<data::GroupPicture> pictures;
        loaded = guardedStep([&] {
            return data::GroupPicture::loadAll(m_core.getPictureManager(), listId, pictures) &&
                   sendAll(responses, type, ListMessage::listAll, pictures, m_context, listId);
        });
    } else if (type == data::GroupPictureComment::listType) {
        std::vector<data::GroupPictureComment> comments;
        loaded = guardedStep([&] {
            return data::GroupPictureComment::loadAll(m_core.getPictureManager(), listId, comments) &&
                   sendAll(responses, type, ListMessage::listAll, comments, m_context, listId);
        });
    } else if (type == image::RequestBase::listType) {
        std::vector<std::unique_ptr<image::RequestBase>> shares;
        loaded = guardedStep([&] {
            return image::RequestBase::loadAll(m_core.getPictureTransferManager(), listId, shares) &&
                   sendAll(responses, type, ListMessage::listAll, shares, m_context, listId);
        });
    } else {
        return false;
    }
    if (!loaded) ORV_LOG(2) << st_tag << ": listAll(" << type << ") handling error";
    return true;
}

}  // namespace tuq::core
