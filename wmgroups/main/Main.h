// The root component of wmgroups: builds the service's components in one fixed order, each from the
// configuration keys read just before it, returns them through the Core accessors and takes them
// down in reverse. Components whose code has not landed yet are absent: their accessors raise.
#ifndef TUQ_MAIN_MAIN_H
#define TUQ_MAIN_MAIN_H

#include "runtime/io/Clock.h"
#include "wmgroups/core/ChatTextHook.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/StoredUnreadMarks.h"
#include "wmgroups/device/CclClient.h"
#include "wmgroups/device/DeviceNotifier.h"
#include "wmgroups/device/DeviceStateManager.h"
#include "wmgroups/device/MccStatus.h"
#include "wmgroups/main/ServiceBook.h"
#include "wmgroups/main/Setup.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::db {
class Batch;
}
namespace orv::io {
class AsyncLoop;
}
namespace orv::http {
class Curl;
class Multi;
}  // namespace orv::http
namespace orv::main {
class Config;
}
namespace tuq::database {
class DatabaseManager;
}
namespace tuq::core {
class BackupManager;
class ChatManager;
class ContactManager;
class GlobalsManager;
class NotificationManager;
class TypingManager;
class QmtProxyCallbacks;
class RequestManager;
class ResponseManager;
}  // namespace tuq::core
namespace tuq::invite {
class InvitationManager;
}
namespace tuq::device {
class EmailInvitationVazozizur;
class PpsProfileSubscriber;
class NonStandardCommands;
class PpsServer;
}  // namespace tuq::device
namespace tuq::main {
class ProxyRoad;
}
namespace orv::qmt::wmio {
class RateLimitedSocket;
class WmioStatusMonitor;
}  // namespace orv::qmt::wmio
namespace orv::navigator {
class NavigatorClient;
}
namespace tuq::database {
class MessageFromPinHandler;
class PersistedConnection;
}  // namespace tuq::database
namespace tuq::qmt {
class PersistedQMTConnection;
}
namespace tuq::sync {
class GroupSyncReceiver;
class GroupSyncSender;
class GroupTransportVazozizur;
}  // namespace tuq::sync

namespace tuq::main {

class Main final : public core::Core {
public:
    Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name);
    ~Main() override;

    core::ChatTextHook* getChatTextHook() override { return m_chatTextHook.get(); }
    database::DatabaseManager& getDatabaseManager() override { return *m_database; }
    core::Profile& getProfile() override { return m_profile; }
    proxy::MessageSender& getMessageSender() override;
    proxy::PersistedProxyConnection& getPersistedProxyConnection() override;
    core::RequestManager& getRequestManager() override { return *m_requestManager; }
    core::ResponseManager& getResponseManager() override { return *m_responseManager; }
    core::GroupManager& getGroupManager() override;
    sync::GroupSyncReceiver& getGroupSyncReceiver() override;
    sync::GroupSyncSender& getGroupSyncSender() override;
    sync::GroupTransportVazozizur& getGroupTransportVazozizur() override;
    // Chats, typing, contacts, globals and unread marks.
    core::ChatManager& getChatManager() override { return *m_chatManager; }
    core::ContactManager& getContactManager() override { return *m_contactManager; }
    core::GlobalsManager& getGlobalsManager() override { return *m_globalsManager; }
    core::NotificationManager& getNotificationManager() override { return *m_notificationManager; }
    core::TypingManager& getTypingManager() override { return *m_typingManager; }
    core::GroupUpdateManager& getGroupUpdateManager() override;
    core::TaskManager& getTaskManager() override;
    veridia::ImageHelper& getImageHelper() override;
    // Backup and recovery of the groups through the server.
    core::BackupManager& getBackupManager() override { return *m_backupManager; }
    invite::InvitationManager& getInvitationManager() override;
    core::GroupCalendarManager& getGroupCalendarManager() override;
    // Pictures: the picture cloud, the persisted transfers, the picture manager.
    core::PictureManager& getPictureManager() override;
    core::PersistedPictureTransferManager& getPictureTransferManager() override;
    veridia::Connection& getVeridiaConnection() override;

private:
    void prv_profileChanged(unsigned changes);
    std::string prv_getGroupName(std::uint32_t groupId);
    void prv_createServiceRecords(unsigned delay) { m_serviceBook->createServiceRecords(delay); }
    // The own transport: a rate-limited socket and a persisted queue for "TUQK" and for "TUQD".
    void prv_buildOwnTransport(orv::main::Config const& config);
    void prv_buildChats(orv::main::Config const& config);
    void prv_qmtErrorNotification(unsigned code);
    // The transport's connection state switches the send queues once the core's profile was valid.
    void prv_buildQueueSwitch();
    void prv_wmioConnectionStatus(bool connected);
    void prv_setTransportConnected(bool connected);
    std::vector<database::PersistedConnection*> prv_sendQueues();
    void prv_connectNavigator();
    void prv_buildImageHelper(orv::main::Config const& config);
    void prv_buildPictures(orv::main::Config const& config);
    // The wiring steps of the constructor, in their order.
    void prv_wireDatabase(orv::main::Config const& config);
    void prv_wireServiceBook(orv::main::Config const& config);
    void prv_wireProxyRoad(orv::main::Config const& config);
    void prv_wireRequests(orv::main::Config const& config);
    void prv_wireGroups(orv::main::Config const& config);
    void prv_wireUpdates();
    void prv_wireStart(orv::main::Config const& config);

    orv::io::AsyncLoop& m_loop;
    // The service's time.
    orv::io::Clock const m_clock;
    utils::ServiceProfiler m_profiler;
    std::unique_ptr<Setup> m_setup;
    core::Profile m_profile;
    std::unique_ptr<device::CclClient> m_metrics;
    std::unique_ptr<device::DeviceStateManager> m_deviceState;
    std::unique_ptr<database::DatabaseManager> m_database;
    // The store's batch: the group texts and delivery reports waiting together share one commit, and
    // their answers wait for it.
    std::unique_ptr<orv::db::Batch> m_batch;
    std::unique_ptr<veridia::ImageHelper> m_imageHelper;
    std::unique_ptr<device::MccStatus> m_mccStatus;
    std::unique_ptr<device::DeviceNotifier> m_deviceNotifier;
    std::unique_ptr<ServiceBook> m_serviceBook;
    std::unique_ptr<device::PpsProfileSubscriber> m_profileSubscriber;
    std::unique_ptr<core::BackupManager> m_backupManager;
    std::unique_ptr<core::QmtProxyCallbacks> m_proxyCallbacks;
    std::unique_ptr<ProxyRoad> m_proxyRoad;
    std::unique_ptr<core::ChatTextHook> m_chatTextHook;
    // The UI link: requests in, replies and list messages out.
    std::unique_ptr<core::RequestManager> m_requestManager;
    std::unique_ptr<device::PpsServer> m_ppsServer;
    std::unique_ptr<core::ResponseManager> m_responseManager;
    // Groups core: the group manager, the own transport and the group sync road on it.
    std::unique_ptr<core::GroupManager> m_groupManager;
    // Chats, typing, contacts, globals and unread marks.
    std::unique_ptr<core::ContactManager> m_contactManager;
    std::unique_ptr<core::GlobalsManager> m_globalsManager;
    std::unique_ptr<core::NotificationManager> m_notificationManager;
    std::unique_ptr<core::ChatManager> m_chatManager;
    std::unique_ptr<core::TypingManager> m_typingManager;
    std::unique_ptr<orv::qmt::wmio::RateLimitedSocket> m_tuqkSocket;
    std::unique_ptr<orv::qmt::wmio::RateLimitedSocket> m_tuqdSocket;
    std::unique_ptr<qmt::PersistedQMTConnection> m_tuqkConnection;
    std::unique_ptr<qmt::PersistedQMTConnection> m_tuqdConnection;
    // Invitations: by e-mail through the platform's e-mail object, by PIN and QR code on "TUQK".
    std::unique_ptr<device::EmailInvitationVazozizur> m_emailVazozizur;
    std::unique_ptr<invite::InvitationManager> m_invitationManager;
    std::unique_ptr<sync::GroupTransportVazozizur> m_vazozizur;
    std::unique_ptr<sync::GroupSyncSender> m_syncSender;
    std::unique_ptr<sync::GroupSyncReceiver> m_syncReceiver;
    // The activity feed and the shared lists; the unread marks stay in the database until the
    // notification manager keeps them.
    std::unique_ptr<core::StoredUnreadMarks> m_unreadMarks;
    std::unique_ptr<core::GroupUpdateManager> m_groupUpdateManager;
    std::unique_ptr<core::TaskManager> m_taskManager;
    // The group calendars and their upcoming events.
    std::unique_ptr<core::GroupCalendarManager> m_calendarManager;
    // Pictures.
    std::unique_ptr<orv::http::Curl> m_curl;
    std::unique_ptr<orv::http::Multi> m_multi;
    std::unique_ptr<veridia::Connection> m_veridiaConnection;
    std::unique_ptr<core::PictureManager> m_pictureManager;
    std::unique_ptr<core::PersistedPictureTransferManager> m_pictureTransfers;
    // Debug text commands, only when "core.debugCommands" is on.
    std::unique_ptr<device::NonStandardCommands> m_debugCommands;
    // The platform's requests to remove a conversation item, the transport's state and the
    // message-from-PIN fan-out over the send queues.
    std::unique_ptr<orv::navigator::NavigatorClient> m_navigator;
    std::unique_ptr<orv::qmt::wmio::WmioStatusMonitor> m_transportStatus;
    std::unique_ptr<database::MessageFromPinHandler> m_messageFromPin;
};

}  // namespace tuq::main

#endif
