// The markers of unseen group content ("splats"): per group in its "#SPLAT" table, keyed by URI, and
// per category in GlobalNotifications. New content is marked only when it is newer than the own
// joining of the group; every change of a global marker refreshes the UI's "unseenUpdates", and the
// phone notification of a received invitation is posted and withdrawn here.
#ifndef TUQ_CORE_NOTIFICATIONMANAGER_H
#define TUQ_CORE_NOTIFICATIONMANAGER_H

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::data {
class Group;
class GroupCalendar;
class GroupConversation;
class GroupInvitationData;
class GroupTaskItem;
class GroupTaskList;
class GroupPicture;
}  // namespace tuq::data

namespace tuq::core {

class Core;
class Notifier;

class NotificationManager {
public:
    // The lobby tiles cleared by "groupClearSplatGroup".
    struct GroupSplatClearType {
        static std::string const Chats;
        static std::string const Pictures;
        static std::string const Lists;
        static std::string const Calendar;
        static std::string const Members;
    };
    // The invitation's phone notification.
    static std::string const InviteCategory;
    static std::string const InviteTarget;
    static std::string const InviteMimeType;
    static std::string const InviteTitle;

    NotificationManager(Core& core, Notifier& notifier);

    // Global splats.
    bool hasGlobalSplat(std::string const& key) const;
    std::int32_t getGlobalSplatCount(std::string const& key) const;
    bool setGlobalSplat(std::string const& key, boost::optional<std::int32_t> count = boost::none);
    bool removeGlobalSplat(std::string const& key);
    bool decrementGlobalSplatCount(std::string const& key, std::int32_t n);
    bool updateGlobalSplatFromPattern(std::string const& pattern, std::string const& key);
    // Fills "unseenUpdates" through the globals manager and sends it as listChange "global".
    void refreshUnseenUpdates();

    // Invitations.
    void notifyInvitationReceived(std::uint16_t invitationId, std::string const& text, std::int32_t count);
    void postInvitationNotification(std::uint16_t invitationId, std::string const& text);
    void removeInvitationNotification(std::uint16_t invitationId);
    bool markInvitationRead(data::GroupInvitationData& invitation);

    // Adding; true when the splat exists afterwards.
    bool isSplatNeeded(data::Group const& group, std::string const& key, boost::optional<std::uint64_t> time);
    bool addGroupSplat(data::Group const& group, bool sendGroup);
    bool addLobbyChatsSplat(data::Group const& group);
    bool addLobbyPicturesSplat(data::Group const& group);
    bool addLobbyListsSplat(data::Group const& group);
    bool addCalendarLobbySplat(data::Group const& group);
    bool addMemberSplat(data::Group const& group, std::uint64_t time);
    bool addConversationSplat(data::Group const& group, data::GroupConversation& conversation, std::uint64_t time);

    // Clearing; false when the first deletion removed nothing.
    bool deleteNotification(data::Group const& group, std::string const& key,
                            boost::optional<std::string> const& pattern = boost::none);
    bool clearGroupSplat(data::Group const& group, bool sendGroup);
    bool clearGroupSplatIfNoNotifications(data::Group const& group);
    bool clearLobbySplat(data::Group const& group, std::string const& key);
    bool clearLobbyChatsSplat(data::Group const& group);
    bool clearLobbyPicturesSplat(data::Group const& group);
    bool clearLobbyListsSplat(data::Group const& group);
    bool clearMembersLobbySplat(data::Group const& group);
    bool clearCalendarLobbySplat(data::Group const& group);
    bool clearConversationSplat(data::Group const& group, data::GroupConversation& conversation);
    bool clearConversationSplat(data::Group const& group, std::string const& conversationUri);
    // "groupClearSplatGroup": the tile named by a GroupSplatClearType text.
    bool clearGroupLobby(data::Group const& group, std::string const& splat);

    // Shared lists: a list, its comments, its items. The by-URI forms clear by key when the list or
    // item is gone.
    bool addListSplat(data::Group const& group, data::GroupTaskList const& list, std::uint64_t time);
    bool addListCommentSplat(data::Group const& group, data::GroupTaskList const& list, std::uint64_t time);
    bool addListItemSplat(data::Group const& group, data::GroupTaskItem const& item, std::uint64_t time);
    bool clearListSplat(data::Group const& group, data::GroupTaskList const& list);
    bool clearListItemSplat(data::Group const& group, data::GroupTaskItem const& item);
    bool clearListCommentsSplat(data::Group const& group, data::GroupTaskList const& list);
    bool clearListSplat(data::Group const& group, std::string const& listUri);
    bool clearListCommentsSplat(data::Group const& group, std::string const& listUri);
    bool clearListItemSplat(data::Group const& group, std::string const& listUri, std::string const& itemId);
    // Calendar events: the mark of one appointment, keyed by its appointment URI; time is that of
    // the appointment's record. The by-key form sends no list message.
    bool addEventSplat(data::Group const& group, data::GroupCalendar& appointment, std::uint64_t time);
    bool clearEventUpcomingSplat(data::Group const& group, data::GroupCalendar& appointment);
    bool clearEventUpcomingSplat(data::Group const& group, std::string const& appointmentKey);
    // Pictures and their comments; the clearing ones are true at once when nothing was marked.
    bool addPictureSplat(data::Group const& group, data::GroupPicture const& picture, std::uint64_t time);
    bool addPictureCommentSplat(data::Group const& group, data::GroupPicture const& picture, std::uint64_t time);
    bool clearPictureSplat(data::Group const& group, data::GroupPicture const& picture);
    bool clearPictureCommentsSplat(data::Group const& group, data::GroupPicture const& picture);
    // The picture is looked up; a picture that is gone is cleared by its keys alone.
    bool clearPictureSplat(data::Group const& group, std::string const& pictureUri);
    bool clearPictureCommentsSplat(data::Group const& group, std::string const& pictureUri);

private:
    bool prv_addLobbySplat(data::Group const& group, std::string const& suffix);
    bool prv_clearConversationKey(data::Group const& group, std::string const& conversationUri);
    void prv_sendGroup(data::Group const& group);
    void prv_sendConversation(data::Group const& group, data::GroupConversation& conversation);
    bool prv_clearListKeys(data::Group const& group, std::string const& listUri);
    bool prv_hasMarksBelow(data::Group const& group, std::string const& listUri);
    // The lobby's lists tile and "LISTS" go when no list of the group is marked.
    void prv_clearListsTile(data::Group const& group);
    bool prv_clearPictureKeys(data::Group const& group, std::string const& pictureUri);
    bool prv_clearPictureCommentKey(data::Group const& group, std::string const& pictureUri);
    void prv_sendPicture(data::Group const& group, data::GroupPicture const& picture);

    Core& m_core;
    Notifier& m_notifier;
};

}  // namespace tuq::core

#endif
