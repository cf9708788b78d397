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

// Slots 0 and 1 are the destructors; the accessors follow in slot order 2 to 26. An accessor of a
// component the root component does not hold raises utils::tuq_error.
class Core {
public:
    Core() = default;
    virtual ~Core() = default;
    Core(Core const&) = delete;
    Core& operator=(Core const&) = delete;

    virtual ChatTextHook* getChatTextHook();
    virtual BackupManager& getBackupManager();
    virtual ChatManager& getChatManager();
    virtual ContactManager& getContactManager();
    virtual GlobalsManager& getGlobalsManager();
    virtual GroupCalendarManager& getGroupCalendarManager();
    virtual GroupManager& getGroupManager();
    virtual GroupUpdateManager& getGroupUpdateManager();
    virtual NotificationManager& getNotificationManager();
    virtual PersistedPictureTransferManager& getPictureTransferManager();
    virtual PictureManager& getPictureManager();
    virtual RequestManager& getRequestManager();
    virtual ResponseManager& getResponseManager();
    virtual TaskManager& getTaskManager();
    virtual TypingManager& getTypingManager();
    virtual database::DatabaseManager& getDatabaseManager();
    virtual invite::InvitationManager& getInvitationManager();
    virtual veridia::Connection& getVeridiaConnection();
    virtual veridia::ImageHelper& getImageHelper();
    virtual proxy::MessageSender& getMessageSender();
    virtual sync::GroupSyncReceiver& getGroupSyncReceiver();
    virtual sync::GroupSyncSender& getGroupSyncSender();
    virtual sync::GroupTransportVazozizur& getGroupTransportVazozizur();
    virtual Profile& getProfile();
    virtual proxy::PersistedProxyConnection& getPersistedProxyConnection();

    // Replaces the queued pings that never left by one fresh ping to the members of every group.
    void pro_sendPing();
    // Resumes, forced, the group datagram, key, proxy and picture transfer queues in this order.
    void pro_retryToSendUnackedMessages();
    // Stores the profile's values and acts on the change bits of the core's profile.
    void handlePavProfileUpdate(unsigned changes);

private:
};

}  // namespace tuq::core

#endif
