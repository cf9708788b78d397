#include "wmgroups/core/NotificationManager.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GlobalsManager.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/Notifier.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Global.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupInvitationData.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/GeneralDatabase.h"
#include "wmgroups/database/vocabulary.h"

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::NotificationManager";

namespace Suffix = database::SplatTableRecordKeySuffix;
namespace Key = database::GlobalNotificationKey;

std::string const st_conversationPattern = "tuqpim://conversation/%";
std::string const st_unseenUpdates = "unseenUpdates";

}  // namespace

std::string const NotificationManager::GroupSplatClearType::Chats = "Chats";
std::string const NotificationManager::GroupSplatClearType::Pictures = "Pictures";
std::string const NotificationManager::GroupSplatClearType::Lists = "Lists";
std::string const NotificationManager::GroupSplatClearType::Calendar = "Calendar";
std::string const NotificationManager::GroupSplatClearType::Members = "Members";
std::string const NotificationManager::InviteCategory = "chatinvite";
std::string const NotificationManager::InviteTarget = "sys.tuq.acceptinvitehandler";
std::string const NotificationManager::InviteMimeType = "vnd.wm.pav/groupinvite";
std::string const NotificationManager::InviteTitle = "Groups Invitation";

NotificationManager::NotificationManager(Core& core, Notifier& notifier) : m_core(core), m_notifier(notifier) {}

// ---- Global splats ----

bool NotificationManager::hasGlobalSplat(std::string const& key) const {
    return m_core.getDatabaseManager().hasGlobalSplat(key);
}

std::int32_t NotificationManager::getGlobalSplatCount(std::string const& key) const {
    return m_core.getDatabaseManager().getGlobalSplatCount(key);
}

void NotificationManager::refreshUnseenUpdates() {
    data::Global global(st_unseenUpdates, {});
    m_core.getGlobalsManager().updateUnseenUpdates(global);
    data::Global const* const begin = &global;
    ResponseManager::ObjectEmitter<data::Global const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::Global::listType, protocol::ListMessage::listChange, source, "",
                                                boost::none, "");
}

bool NotificationManager::setGlobalSplat(std::string const& key, boost::optional<std::int32_t> count) {
    if (!m_core.getDatabaseManager().addGlobalSplat(key, count)) return false;
    refreshUnseenUpdates();
    return true;
}

bool NotificationManager::removeGlobalSplat(std::string const& key) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (!database.hasGlobalSplat(key)) return false;
    if (!database.removeGlobalSplat(key)) return false;
    refreshUnseenUpdates();
    // The phone's notifications stand for unread chats and invitations; with neither left they go.
    if ((key == Key::Chats || key == Key::Invites) && !database.hasGlobalSplat(Key::Chats) &&
        !database.hasGlobalSplat(Key::Invites))
        m_notifier.cancelNotifications();
    return true;
}

bool NotificationManager::decrementGlobalSplatCount(std::string const& key, std::int32_t n) {
    if (key == Key::Invites) m_notifier.cancelNotifications();
    std::int32_t const count = getGlobalSplatCount(key);
    if (n == 0 || count == 0) {
        ORV_LOG(5) << st_tag << "::decrementGlobalSplatCount: No change to splat count, no action necessary.";
        return true;
    }
    if (n < 0 || count - n < 1) return removeGlobalSplat(key);
    return setGlobalSplat(key, count - n);
}

bool NotificationManager::updateGlobalSplatFromPattern(std::string const& pattern, std::string const& key) {
    if (m_core.getDatabaseManager().hasGroupNotifications(pattern)) return false;
    return removeGlobalSplat(key);
}

// ---- Invitations ----

void NotificationManager::notifyInvitationReceived(std::uint16_t invitationId, std::string const& text,
                                                   std::int32_t count) {
    postInvitationNotification(invitationId, text);
    setGlobalSplat(Key::Invites, count);
}

void NotificationManager::postInvitationNotification(std::uint16_t invitationId, std::string const& text) {
    std::string const id = std::to_string(invitationId);
    m_notifier.notify(InviteCategory, "invite:" + id, InviteTarget, "pav-invite://tuq?inviteID=" + id, InviteMimeType,
                      InviteTitle, text);
}

void NotificationManager::removeInvitationNotification(std::uint16_t invitationId) {
    m_notifier.deleteNotification("invite:" + std::to_string(invitationId));
}

bool NotificationManager::markInvitationRead(data::GroupInvitationData& invitation) {
    invitation.isUnread = false;
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (!database.updateGroupInvitation(invitation)) return false;
    if (!database.hasInvitationNotifications(boost::none)) removeGlobalSplat(Key::Invites);
    return true;
}

// ---- Adding ----

bool NotificationManager::isSplatNeeded(data::Group const& group, std::string const& key,
                                        boost::optional<std::uint64_t> time) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint64_t const joined = database.getSelfJoinTimeForGroup(group.id);
    if (joined == 0) {
        ORV_LOG(2) << st_tag << "::isSplatNeeded: couldn't load self join time for group " << group.id << ":" << key;
        return false;
    }
    if (time && joined >= *time) {
        ORV_LOG(7) << st_tag << "::isSplatNeeded: content older than self join time - no splat needed " << group << ": "
                   << key;
        return false;
    }
    if (database.getNotification(key, group.id)) {
        ORV_LOG(7) << st_tag << "::isSplatNeeded: notification already added for " << group << ": " << key;
        return true;
    }
    if (!database.addNotification(key, group.id)) {
        ORV_LOG(7) << st_tag << "::isSplatNeeded: error adding notification for " << group << ": " << key;
        return false;
    }
    refreshUnseenUpdates();
    return true;
}

void NotificationManager::prv_sendGroup(data::Group const& group) {
    m_core.getGroupManager().sendGroupListMessage(protocol::ListMessage::listChange, group, RequestContext());
}

void NotificationManager::prv_sendConversation(data::Group const& group, data::GroupConversation& conversation) {
    data::GroupConversation const* const begin = &conversation;
    ResponseManager::ObjectEmitter<data::GroupConversation const*> source(begin, begin + 1);
    m_core.getResponseManager().sendListMessage(data::GroupConversation::listType, protocol::ListMessage::listChange,
                                                source, "", group.uri, "");
}

bool NotificationManager::addGroupSplat(data::Group const& group, bool sendGroup) {
    if (!isSplatNeeded(group, group.uri, boost::none)) return false;
    if (sendGroup) prv_sendGroup(group);
    return true;
}

bool NotificationManager::prv_addLobbySplat(data::Group const& group, std::string const& suffix) {
    if (!isSplatNeeded(group, group.uri + suffix, boost::none)) return false;
    if (!addGroupSplat(group, false)) return false;
    prv_sendGroup(group);
    return true;
}

bool NotificationManager::addLobbyChatsSplat(data::Group const& group) {
    return prv_addLobbySplat(group, Suffix::GroupLobbyChats);
}

bool NotificationManager::addLobbyPicturesSplat(data::Group const& group) {
    return prv_addLobbySplat(group, Suffix::GroupLobbyPictures);
}

bool NotificationManager::addLobbyListsSplat(data::Group const& group) {
    return prv_addLobbySplat(group, Suffix::GroupLobbyLists);
}

bool NotificationManager::addCalendarLobbySplat(data::Group const& group) {
    if (!isSplatNeeded(group, group.uri + Suffix::GroupLobbyCalendar, boost::none)) return false;
    if (!addGroupSplat(group, false)) return false;
    if (!setGlobalSplat(Key::Events)) return false;
    prv_sendGroup(group);
    return true;
}

bool NotificationManager::addMemberSplat(data::Group const& group, std::uint64_t time) {
    if (!isSplatNeeded(group, group.uri + Suffix::GroupMembers, time)) return false;
    if (!addGroupSplat(group, true)) return false;
    return setGlobalSplat(Key::Members);
}

bool NotificationManager::addConversationSplat(data::Group const& group, data::GroupConversation& conversation,
                                               std::uint64_t time) {
    if (!isSplatNeeded(group, conversation.uri(), time)) return false;
    if (!addLobbyChatsSplat(group)) return false;
    if (!setGlobalSplat(Key::Chats)) return false;
    prv_sendConversation(group, conversation);
    return true;
}

// ---- Clearing ----

bool NotificationManager::deleteNotification(data::Group const& group, std::string const& key,
                                             boost::optional<std::string> const& pattern) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    bool present = database.getNotification(key, group.id);
    if (pattern && !present) present = database.hasGroupNotifications(group.id, database::likeEscaped(key) + *pattern);
    if (!present) return false;
    if (!database.deleteNotification(key, group.id)) return false;
    if (pattern) database.deleteNotification(key, group.id, pattern);
    return true;
}

bool NotificationManager::clearGroupSplat(data::Group const& group, bool sendGroup) {
    if (!deleteNotification(group, group.uri)) return false;
    if (sendGroup) prv_sendGroup(group);
    return true;
}

bool NotificationManager::clearGroupSplatIfNoNotifications(data::Group const& group) {
    if (m_core.getDatabaseManager().hasGroupNotifications(group.id)) return false;
    return clearGroupSplat(group, false);
}

bool NotificationManager::clearLobbySplat(data::Group const& group, std::string const& key) {
    bool const deleted = deleteNotification(group, key);
    bool const groupCleared = clearGroupSplatIfNoNotifications(group);
    if (deleted || groupCleared) prv_sendGroup(group);
    return deleted;
}

bool NotificationManager::clearLobbyChatsSplat(data::Group const& group) {
    return clearLobbySplat(group, group.uri + Suffix::GroupLobbyChats);
}

bool NotificationManager::clearLobbyPicturesSplat(data::Group const& group) {
    return clearLobbySplat(group, group.uri + Suffix::GroupLobbyPictures);
}

bool NotificationManager::clearLobbyListsSplat(data::Group const& group) {
    return clearLobbySplat(group, group.uri + Suffix::GroupLobbyLists);
}

bool NotificationManager::clearMembersLobbySplat(data::Group const& group) {
    bool const deleted = deleteNotification(group, group.uri + Suffix::GroupMembers);
    bool const groupCleared = clearGroupSplatIfNoNotifications(group);
    updateGlobalSplatFromPattern("%" + Suffix::GroupMembers, Key::Members);
    if (groupCleared) prv_sendGroup(group);
    return deleted;
}

bool NotificationManager::clearCalendarLobbySplat(data::Group const& group) {
    // The pattern is checked while this tile's own notification still counts.
    updateGlobalSplatFromPattern("%" + Suffix::GroupLobbyCalendar, Key::Events);
    return clearLobbySplat(group, group.uri + Suffix::GroupLobbyCalendar);
}

bool NotificationManager::prv_clearConversationKey(data::Group const& group, std::string const& conversationUri) {
    if (!deleteNotification(group, conversationUri)) return false;
    if (!m_core.getDatabaseManager().hasGroupConversationNotifications(group.id)) {
        clearLobbyChatsSplat(group);
        updateGlobalSplatFromPattern(st_conversationPattern, Key::Chats);
    }
    return true;
}

bool NotificationManager::clearConversationSplat(data::Group const& group, data::GroupConversation& conversation) {
    if (!prv_clearConversationKey(group, conversation.uri())) return false;
    prv_sendConversation(group, conversation);
    return true;
}

bool NotificationManager::clearConversationSplat(data::Group const& group, std::string const& conversationUri) {
    return prv_clearConversationKey(group, conversationUri);
}

bool NotificationManager::clearGroupLobby(data::Group const& group, std::string const& splat) {
    if (splat == GroupSplatClearType::Calendar) return clearCalendarLobbySplat(group);
    if (splat == GroupSplatClearType::Chats) return clearLobbyChatsSplat(group);
    if (splat == GroupSplatClearType::Lists) return clearLobbyListsSplat(group);
    if (splat == GroupSplatClearType::Pictures) return clearLobbyPicturesSplat(group);
    if (splat == GroupSplatClearType::Members) return clearMembersLobbySplat(group);
    ORV_LOG(2) << "TUQ::core::RequestManager::groupClearSplatLobby - Unknown enum type : " << splat;
    return false;
}

}  // namespace tuq::core
