#include "wmgroups/core/RequestDispatcher.h"

#include "runtime/json/RequestSummary.h"
#include "runtime/log/SlogHelper.h"

namespace tuq::core {

namespace {

char const* const st_listNames[] = {"requestListAll", "requestListAdd", "requestListRemove", "requestListChange",
                                    "requestListElements"};

using Store = RequestDispatcher::Store;

struct Row {
    char const* name;
    RequestDispatcher::Handler handler;
    Store store = Store::OwnTransaction;
};
Row const st_rows[] = {
    // The group's backup goes on the server's road; the calendar's events to the phone's calendar.
    {"groupCreateNew", &HandleRequest::groupCreateNew, Store::Alone},
    {"groupDelete", &HandleRequest::groupDelete, Store::Alone},
    {"groupLeave", &HandleRequest::groupLeave, Store::Alone},
    {"groupMemberRemove", &HandleRequest::groupMemberRemove},
    {"groupMemberAdminAdd", &HandleRequest::groupMemberAdmin},
    {"groupMemberAdminRemove", &HandleRequest::groupMemberAdmin},
    {"groupAdminSetPassword", &HandleRequest::groupAdminSetPassword},
    {"groupAdminRequestByPassword", &HandleRequest::groupAdminRequestByPassword},
    {"groupListStartNew", &HandleRequest::groupListStartNew},
    {"groupListDelete", &HandleRequest::groupListDelete},
    {"groupListDiscuss", &HandleRequest::groupListDiscuss},
    {"groupListItemCreateNew", &HandleRequest::groupListItemCreateNew},
    {"groupListItemEdit", &HandleRequest::groupListItemEdit},
    {"groupListItemDelete", &HandleRequest::groupListItemDelete},
    {"groupListItemRestore", &HandleRequest::groupListItemRestore},
    {"groupListItemCopy", &HandleRequest::groupListItemCopy},
    {"groupListItemMove", &HandleRequest::groupListItemMove},
    {"groupClearSplatUpdate", &HandleRequest::groupClearSplatUpdate},
    // The backup's restore goes on the server's road.
    {"groupRestoreManualRetry", &HandleRequest::groupRestoreManualRetry, Store::Alone},
    // Invitations and keys go on their own queue and by e-mail.
    {"groupMemberInvite", &HandleRequest::groupMemberInvite, Store::Alone},
    {"groupInvitationResponse", &HandleRequest::groupInvitationResponse, Store::Alone},
    {"groupInvitationRemove", &HandleRequest::groupInvitationRemove, Store::Alone},
    {"groupInvitationSentRemove", &HandleRequest::groupInvitationSentRemove, Store::Alone},
    {"groupQRCodeGet", &HandleRequest::groupQRCodeGet, Store::Alone},
    {"groupQRCodeScannedRequestGroupAccess", &HandleRequest::groupQRCodeScannedRequestGroupAccess, Store::Alone},
    {"groupPersonalQRCodeDisplayed", &HandleRequest::groupPersonalQRCodeDisplayed, Store::Alone},
    {"groupClearSplatInvitation", &HandleRequest::groupClearSplatInvitation},
    {"groupClearSplatEventUpcoming", &HandleRequest::groupClearSplatEventUpcoming},
    {"groupConversationStart", &HandleRequest::groupConversationStart},
    {"groupMessageSend", &HandleRequest::groupMessageSend, Store::Batch},
    {"groupConversationOptionsEdit", &HandleRequest::groupConversationOptionsEdit},
    {"groupConversationDelete", &HandleRequest::groupConversationDelete},
    {"groupConversationClear", &HandleRequest::groupConversationClear},
    {"groupConversationTypingStarted", &HandleRequest::groupConversationTypingStarted},
    {"groupPictureResizeForUpload", &HandleRequest::groupPictureResizeForUpload},
    // The picture cloud, and a deleted picture's files.
    {"groupPictureShare", &HandleRequest::groupPictureShare, Store::Alone},
    {"groupPictureShareCancel", &HandleRequest::groupPictureShareCancel, Store::Alone},
    {"groupPictureCaptionChange", &HandleRequest::groupPictureCaptionChange},
    {"groupPictureCommentAdd", &HandleRequest::groupPictureCommentAdd},
    {"groupPictureDelete", &HandleRequest::groupPictureDelete, Store::Alone},
    {"groupPictureFavoriteTagAdd", &HandleRequest::groupPictureFavoriteTagAdd},
    {"groupPictureFavoriteTagRemove", &HandleRequest::groupPictureFavoriteTagRemove},
    {"groupClearSplat", &HandleRequest::groupClearSplat},
    {"groupClearSplatGroup", &HandleRequest::groupClearSplatGroup},
    {"groupClearSplatGroupList", &HandleRequest::groupClearSplatGroupList},
    {"groupClearSplatConversation", &HandleRequest::groupClearSplatConversation},
    {"groupClearSplatList", &HandleRequest::groupClearSplatList},
    {"groupClearSplatListComments", &HandleRequest::groupClearSplatListComments},
    {"groupClearSplatListItem", &HandleRequest::groupClearSplatListItem},
    {"groupClearSplatPicture", &HandleRequest::groupClearSplatPicture},
    {"groupClearSplatPictureComments", &HandleRequest::groupClearSplatPictureComments},
};

}  // namespace

RequestDispatcher::RequestDispatcher(Core& core, Profile& profile, RequestManager& manager)
    : m_core(core), m_profile(profile), m_manager(manager) {
    for (char const* name : st_listNames) m_table.emplace(name, &HandleRequest::requestList);
    for (Row const& row : st_rows) {
        m_table.emplace(row.name, row.handler);
        m_stores.emplace(row.name, row.store);
    }
}

RequestDispatcher::Store RequestDispatcher::storeOf(std::string const& name) const {
    auto const found = m_stores.find(name);
    return found == m_stores.end() ? Store::OwnTransaction : found->second;
}

bool RequestDispatcher::dispatch(RequestContext const& context, std::string const& name,
                                 orv::json::parser::Object const& parameters) {
    auto const row = m_table.find(name);
    if (row == m_table.end()) {
        ORV_LOG(2) << "TUQ::core::RequestManager"
                   << ": Received unsupported message: " << orv::json::shownName(name);
        return false;
    }
    HandleRequest handler(m_core, m_profile, m_manager, context, name, parameters);
    return (handler.*(row->second))();
}

}  // namespace tuq::core
