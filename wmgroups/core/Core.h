// The one interface through which every component of the groups service reaches the others; the
// root component implements it and owns every component it returns.
#ifndef TUQ_CORE_CORE_H
#define TUQ_CORE_CORE_H

namespace tuq::database {
class DatabaseManager;
}
namespace tuq::invite {
class InvitationManager;
}
namespace tuq::veridia {
class Connection;
class ImageHelper;
}  // namespace tuq::veridia
namespace tuq::proxy {
class MessageSender;
class PersistedProxyConnection;
}  // namespace tuq::proxy
namespace tuq::sync {
class GroupSyncReceiver;
class GroupSyncSender;
class GroupTransportVazozizur;
}  // namespace tuq::sync

namespace tuq::core {

class BackupManager;
class ChatManager;
class ChatTextHook;
class ContactManager;
class GlobalsManager;
class GroupCalendarManager;
class GroupManager;
class GroupUpdateManager;
class NotificationManager;
class PersistedPictureTransferManager;
class PictureManager;
class RequestManager;
class ResponseManager;
class TaskManager;
class TypingManager;
struct Profile;

// Slots 0 and 1 are the destructors; the accessors follow in slot order 2 to 26.
class Core {
public:
    Core() = default;
    virtual ~Core() = default;
    Core(Core const&) = delete;
    Core& operator=(Core const&) = delete;

    virtual ChatTextHook* getChatTextHook() = 0;
    virtual BackupManager& getBackupManager() = 0;
    virtual ChatManager& getChatManager() = 0;
    virtual ContactManager& getContactManager() = 0;
    virtual GlobalsManager& getGlobalsManager() = 0;
    virtual GroupCalendarManager& getGroupCalendarManager() = 0;
    virtual GroupManager& getGroupManager() = 0;
    virtual GroupUpdateManager& getGroupUpdateManager() = 0;
    virtual NotificationManager& getNotificationManager() = 0;
    virtual PersistedPictureTransferManager& getPictureTransferManager() = 0;
    virtual PictureManager& getPictureManager() = 0;
    virtual RequestManager& getRequestManager() = 0;
    virtual ResponseManager& getResponseManager() = 0;
    virtual TaskManager& getTaskManager() = 0;
    virtual TypingManager& getTypingManager() = 0;
    virtual database::DatabaseManager& getDatabaseManager() = 0;
    virtual invite::InvitationManager& getInvitationManager() = 0;
    virtual veridia::Connection& getVeridiaConnection() = 0;
    virtual veridia::ImageHelper& getImageHelper() = 0;
    virtual proxy::MessageSender& getMessageSender() = 0;
    virtual sync::GroupSyncReceiver& getGroupSyncReceiver() = 0;
    virtual sync::GroupSyncSender& getGroupSyncSender() = 0;
    virtual sync::GroupTransportVazozizur& getGroupTransportVazozizur() = 0;
    virtual Profile& getProfile() = 0;
    virtual proxy::PersistedProxyConnection& getPersistedProxyConnection() = 0;
};

}  // namespace tuq::core

#endif
