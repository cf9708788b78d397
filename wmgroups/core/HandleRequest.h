// The handlers of one UI request: built for the request, discarded after its handler returns.
#ifndef TUQ_CORE_HANDLEREQUEST_H
#define TUQ_CORE_HANDLEREQUEST_H

#include "wmgroups/core/RequestContext.h"

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <memory>
#include <string>

namespace orv::json::parser {
class Object;
}
namespace tuq::data {
class Group;
}

namespace tuq::core {

class Core;
class RequestManager;
struct Profile;

class HandleRequest {
public:
    HandleRequest(Core& core, Profile& profile, RequestManager& manager, RequestContext const& context,
                  std::string const& name, orv::json::parser::Object const& parameters)
        : m_core(core),
          m_profile(profile),
          m_manager(manager),
          m_context(context),
          m_name(name),
          m_parameters(parameters) {}

    // requestListAll, requestListAdd, requestListChange, requestListRemove, requestListElements.
    bool requestList();

    // Group and membership requests.
    bool groupCreateNew();
    bool groupDelete();
    bool groupLeave();
    bool groupMemberRemove();
    bool groupMemberAdmin();
    bool groupAdminSetPassword();
    bool groupAdminRequestByPassword();

    // Shared lists and the activity feed.
    bool groupListStartNew();
    bool groupListDelete();
    bool groupListDiscuss();
    bool groupListItemCreateNew();
    bool groupListItemEdit();
    bool groupListItemDelete();
    bool groupListItemRestore();
    bool groupListItemCopy();
    bool groupListItemMove();
    bool groupClearSplatUpdate();

    // Backup and recovery (HandleRequestBackup.cpp): the manual retry, and requestListAll and
    // requestListRemove of "groupRestoreStatus"; the list ones give false for another type.
    bool groupRestoreManualRetry();
    // Invitations and QR codes.
    bool groupMemberInvite();
    bool groupInvitationResponse();
    bool groupInvitationRemove();
    bool groupInvitationSentRemove();
    bool groupQRCodeGet();
    bool groupQRCodeScannedRequestGroupAccess();
    bool groupPersonalQRCodeDisplayed();
    bool groupClearSplatInvitation();
    // The group calendar: the phone calendar's list requests, "groupEventsUpcoming" and its marks.
    bool groupClearSplatEventUpcoming();
    // Chats, typing, pictures and the unread marks of content.
    bool groupConversationStart();
    bool groupMessageSend();
    bool groupConversationOptionsEdit();
    bool groupConversationDelete();
    bool groupConversationClear();
    bool groupConversationTypingStarted();
    bool groupPictureResizeForUpload();
    bool groupPictureShare();
    bool groupPictureShareCancel();
    bool groupPictureCaptionChange();
    bool groupPictureCommentAdd();
    bool groupPictureDelete();
    bool groupPictureFavoriteTagAdd();
    bool groupPictureFavoriteTagRemove();
    bool groupClearSplat();
    bool groupClearSplatGroup();
    bool groupClearSplatGroupList();
    bool groupClearSplatConversation();
    bool groupClearSplatList();
    bool groupClearSplatListComments();
    bool groupClearSplatListItem();
    bool groupClearSplatPicture();
    bool groupClearSplatPictureComments();

    // Parameter readers; every error they raise is a JSON access error.
    static std::string requiredText(orv::json::parser::Object const& parameters, std::string const& key);
    static boost::optional<std::string> optionalText(orv::json::parser::Object const& parameters,
                                                     std::string const& key);
    static boost::optional<bool> optionalBool(orv::json::parser::Object const& parameters, std::string const& key);

private:
    // requestListAll of the lists, items, comments and updates; false for another type.
    bool prv_listAllLists(std::string const& type, boost::optional<std::string> const& listId);
    bool prv_listAllRestores(std::string const& type, boost::optional<std::string> const& listId);
    bool prv_listRemoveRestores(std::string const& type, boost::optional<std::string> const& listId);

    // requestListAll of the received and sent invitations; false for another type.
    bool prv_listAllInvitations(std::string const& type, boost::optional<std::string> const& listId);

    // requestListAll of "groupCalendarAppointment" and "groupEventsUpcoming"; false for another type.
    bool prv_listAllCalendar(std::string const& type, boost::optional<std::string> const& listId);

    // requestListAdd, requestListChange and requestListRemove of "groupCalendarAppointment".
    bool prv_calendarListRequest(boost::optional<std::string> const& listId);

    // Before a group is deleted or left: its upcoming events are forgotten.
    void prv_clearCalendarData(std::string const& groupUri);

    // requestListAll of the pictures and their comments; false for another type.
    bool prv_listAllPictures(std::string const& type, boost::optional<std::string> const& listId);
    bool prv_listAll(std::string const& type, boost::optional<std::string> const& listId);
    bool prv_listElements(std::string const& type, boost::optional<std::string> const& listId);
    bool prv_listChange(std::string const& type);
    // A field holding a URI; a text that is no URI is a JSON type error.
    std::string prv_uriField(std::string const& key) const;
    void prv_sendMember(std::string const& groupUri, orv::pin::Pin const& pin, bool isAdmin, int kind,
                        bool withContext);
    // The group the URI names when this user administers it; none after logging the line that says why not.
    std::unique_ptr<data::Group> prv_adminGroup(std::string const& uri, std::string const& missing,
                                                std::string const& notAdmin);
    // 0 the list, 1 its comments, 2 one item.
    bool prv_clearListSplat(int which);
    bool prv_clearPictureSplat(bool comments);
    // Runs a loader or a send; database and JSON errors are logged and count as failure.
    template <typename Action>
    bool prv_guarded(Action const& action);

    Core& m_core;
    Profile& m_profile;
    RequestManager& m_manager;
    RequestContext const& m_context;
    std::string const& m_name;
    orv::json::parser::Object const& m_parameters;
};

}  // namespace tuq::core

#endif
