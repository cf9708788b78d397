#include "wmgroups/core/RequestDispatcher.h"

#include "runtime/log/SlogHelper.h"

namespace tuq::core {

namespace {

// Every request name the UI may send; rows whose handler is not part of this build answer false.
char const* const st_notBuiltNames[] = {"groupMemberInvite",
                                        "groupConversationClear",
                                        "groupConversationDelete",
                                        "groupConversationOptionsEdit",
                                        "groupConversationStart",
                                        "groupMessageSend",
                                        "groupConversationTypingStarted",
                                        "groupListStartNew",
                                        "groupListDelete",
                                        "groupListDiscuss",
                                        "groupListItemCreateNew",
                                        "groupListItemCopy",
                                        "groupListItemDelete",
                                        "groupListItemEdit",
                                        "groupListItemMove",
                                        "groupListItemRestore",
                                        "groupPictureResizeForUpload",
                                        "groupPictureShare",
                                        "groupPictureShareCancel",
                                        "groupPictureCaptionChange",
                                        "groupPictureCommentAdd",
                                        "groupPictureDelete",
                                        "groupPictureFavoriteTagAdd",
                                        "groupPictureFavoriteTagRemove",
                                        "groupInvitationResponse",
                                        "groupInvitationRemove",
                                        "groupInvitationSentRemove",
                                        "groupPersonalQRCodeDisplayed",
                                        "groupQRCodeGet",
                                        "groupQRCodeScannedRequestGroupAccess",
                                        "groupRestoreManualRetry",
                                        "groupClearSplat",
                                        "groupClearSplatGroupList",
                                        "groupClearSplatList",
                                        "groupClearSplatListComments",
                                        "groupClearSplatListItem",
                                        "groupClearSplatUpdate",
                                        "groupClearSplatConversation",
                                        "groupClearSplatEventUpcoming",
                                        "groupClearSplatPicture",
                                        "groupClearSplatPictureComments",
                                        "groupClearSplatGroup"};

char const* const st_listNames[] = {"requestListAll", "requestListAdd", "requestListRemove", "requestListChange",
                                    "requestListElements"};

}  // namespace

RequestDispatcher::RequestDispatcher(Core& core, Profile& profile, RequestManager& manager)
    : m_core(core), m_profile(profile), m_manager(manager) {
    for (char const* name : st_listNames) m_table.emplace(name, &HandleRequest::requestList);
    for (char const* name : st_notBuiltNames) m_table.emplace(name, &HandleRequest::prv_notBuilt);
    m_table.emplace("groupCreateNew", &HandleRequest::groupCreateNew);
    m_table.emplace("groupDelete", &HandleRequest::groupDelete);
    m_table.emplace("groupLeave", &HandleRequest::groupLeave);
    m_table.emplace("groupMemberRemove", &HandleRequest::groupMemberRemove);
    m_table.emplace("groupMemberAdminAdd", &HandleRequest::groupMemberAdmin);
    m_table.emplace("groupMemberAdminRemove", &HandleRequest::groupMemberAdmin);
    m_table.emplace("groupAdminSetPassword", &HandleRequest::groupAdminSetPassword);
    m_table.emplace("groupAdminRequestByPassword", &HandleRequest::groupAdminRequestByPassword);
    m_table["groupListStartNew"] = &HandleRequest::groupListStartNew;
    m_table["groupListDelete"] = &HandleRequest::groupListDelete;
    m_table["groupListDiscuss"] = &HandleRequest::groupListDiscuss;
    m_table["groupListItemCreateNew"] = &HandleRequest::groupListItemCreateNew;
    m_table["groupListItemEdit"] = &HandleRequest::groupListItemEdit;
    m_table["groupListItemDelete"] = &HandleRequest::groupListItemDelete;
    m_table["groupListItemRestore"] = &HandleRequest::groupListItemRestore;
    m_table["groupListItemCopy"] = &HandleRequest::groupListItemCopy;
    m_table["groupListItemMove"] = &HandleRequest::groupListItemMove;
    m_table["groupClearSplatUpdate"] = &HandleRequest::groupClearSplatUpdate;
    m_table["groupRestoreManualRetry"] = &HandleRequest::groupRestoreManualRetry;
    m_table["groupMemberInvite"] = &HandleRequest::groupMemberInvite;
    m_table["groupInvitationResponse"] = &HandleRequest::groupInvitationResponse;
    m_table["groupInvitationRemove"] = &HandleRequest::groupInvitationRemove;
    m_table["groupInvitationSentRemove"] = &HandleRequest::groupInvitationSentRemove;
    m_table["groupQRCodeGet"] = &HandleRequest::groupQRCodeGet;
    m_table["groupQRCodeScannedRequestGroupAccess"] = &HandleRequest::groupQRCodeScannedRequestGroupAccess;
    m_table["groupPersonalQRCodeDisplayed"] = &HandleRequest::groupPersonalQRCodeDisplayed;
    m_table["groupClearSplatInvitation"] = &HandleRequest::groupClearSplatInvitation;
    m_table["groupClearSplatEventUpcoming"] = &HandleRequest::groupClearSplatEventUpcoming;
    m_table["groupConversationStart"] = &HandleRequest::groupConversationStart;
    m_table["groupMessageSend"] = &HandleRequest::groupMessageSend;
    m_table["groupConversationOptionsEdit"] = &HandleRequest::groupConversationOptionsEdit;
    m_table["groupConversationDelete"] = &HandleRequest::groupConversationDelete;
    m_table["groupConversationClear"] = &HandleRequest::groupConversationClear;
    m_table["groupConversationTypingStarted"] = &HandleRequest::groupConversationTypingStarted;
    m_table["groupPictureResizeForUpload"] = &HandleRequest::groupPictureResizeForUpload;
    m_table["groupPictureShare"] = &HandleRequest::groupPictureShare;
    m_table["groupPictureShareCancel"] = &HandleRequest::groupPictureShareCancel;
    m_table["groupPictureCaptionChange"] = &HandleRequest::groupPictureCaptionChange;
    m_table["groupPictureCommentAdd"] = &HandleRequest::groupPictureCommentAdd;
    m_table["groupPictureDelete"] = &HandleRequest::groupPictureDelete;
    m_table["groupPictureFavoriteTagAdd"] = &HandleRequest::groupPictureFavoriteTagAdd;
    m_table["groupPictureFavoriteTagRemove"] = &HandleRequest::groupPictureFavoriteTagRemove;
    m_table["groupClearSplat"] = &HandleRequest::groupClearSplat;
    m_table["groupClearSplatGroup"] = &HandleRequest::groupClearSplatGroup;
    m_table["groupClearSplatGroupList"] = &HandleRequest::groupClearSplatGroupList;
    m_table["groupClearSplatConversation"] = &HandleRequest::groupClearSplatConversation;
    m_table["groupClearSplatList"] = &HandleRequest::groupClearSplatList;
    m_table["groupClearSplatListComments"] = &HandleRequest::groupClearSplatListComments;
    m_table["groupClearSplatListItem"] = &HandleRequest::groupClearSplatListItem;
    m_table["groupClearSplatPicture"] = &HandleRequest::groupClearSplatPicture;
    m_table["groupClearSplatPictureComments"] = &HandleRequest::groupClearSplatPictureComments;
}

bool RequestDispatcher::dispatch(RequestContext const& context, std::string const& name,
                                 orv::json::parser::Object const& parameters) {
    auto const row = m_table.find(name);
    if (row == m_table.end()) {
        ORV_LOG(2) << "TUQ::core::RequestManager"
                   << ": Received unsupported message: " << name;
        return false;
    }
    HandleRequest handler(m_core, m_profile, m_manager, context, name, parameters);
    return (handler.*(row->second))();
}

}  // namespace tuq::core
