#include "wmgroups/core/RequestDispatcher.h"

#include "runtime/json/RequestSummary.h"
#include "runtime/log/SlogHelper.h"

namespace tuq::core {

namespace {

char const* const st_listNames[] = {"requestListAll", "requestListAdd", "requestListRemove", "requestListChange",
                                    "requestListElements"};

struct Row {
    char const* name;
    RequestDispatcher::Handler handler;
};
Row const st_rows[] = {
    {"groupCreateNew", &HandleRequest::groupCreateNew},
    {"groupDelete", &HandleRequest::groupDelete},
    {"groupLeave", &HandleRequest::groupLeave},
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
    {"groupRestoreManualRetry", &HandleRequest::groupRestoreManualRetry},
    {"groupMemberInvite", &HandleRequest::groupMemberInvite},
    {"groupInvitationResponse", &HandleRequest::groupInvitationResponse},
    {"groupInvitationRemove", &HandleRequest::groupInvitationRemove},
    {"groupInvitationSentRemove", &HandleRequest::groupInvitationSentRemove},
    {"groupQRCodeGet", &HandleRequest::groupQRCodeGet},
    {"groupQRCodeScannedRequestGroupAccess", &HandleRequest::groupQRCodeScannedRequestGroupAccess},
    {"groupPersonalQRCodeDisplayed", &HandleRequest::groupPersonalQRCodeDisplayed},
    {"groupClearSplatInvitation", &HandleRequest::groupClearSplatInvitation},
    {"groupClearSplatEventUpcoming", &HandleRequest::groupClearSplatEventUpcoming},
    {"groupConversationStart", &HandleRequest::groupConversationStart},
    {"groupMessageSend", &HandleRequest::groupMessageSend},
    {"groupConversationOptionsEdit", &HandleRequest::groupConversationOptionsEdit},
    {"groupConversationDelete", &HandleRequest::groupConversationDelete},
    {"groupConversationClear", &HandleRequest::groupConversationClear},
    {"groupConversationTypingStarted", &HandleRequest::groupConversationTypingStarted},
    {"groupPictureResizeForUpload", &HandleRequest::groupPictureResizeForUpload},
    {"groupPictureShare", &HandleRequest::groupPictureShare},
    {"groupPictureShareCancel", &HandleRequest::groupPictureShareCancel},
    {"groupPictureCaptionChange", &HandleRequest::groupPictureCaptionChange},
    {"groupPictureCommentAdd", &HandleRequest::groupPictureCommentAdd},
    {"groupPictureDelete", &HandleRequest::groupPictureDelete},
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
    for (Row const& row : st_rows) m_table.emplace(row.name, row.handler);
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
