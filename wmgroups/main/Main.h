// The root component of wmgroups: builds the service's components in one fixed order, each from the
// configuration keys read just before it, returns them through the Core accessors and takes them
// down in reverse. Components whose code has not landed yet are absent: their accessors raise.
#ifndef TUQ_MAIN_MAIN_H
#define TUQ_MAIN_MAIN_H

#include "wmgroups/core/ChatTextHook.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/main/ServiceBook.h"
#include "wmgroups/main/Setup.h"
#include "wmgroups/utils/ServiceProfiler.h"

#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
}
namespace orv::main {
class Config;
}
namespace tuq::database {
class DatabaseManager;
}

namespace tuq::main {

class Main final : public core::Core {
public:
    Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name);
    ~Main() override;

    core::ChatTextHook* getChatTextHook() override { return m_chatTextHook.get(); }
    core::BackupManager& getBackupManager() override;
    core::ChatManager& getChatManager() override;
    core::ContactManager& getContactManager() override;
    core::GlobalsManager& getGlobalsManager() override;
    core::GroupCalendarManager& getGroupCalendarManager() override;
    core::GroupManager& getGroupManager() override;
    core::GroupUpdateManager& getGroupUpdateManager() override;
    core::NotificationManager& getNotificationManager() override;
    core::PersistedPictureTransferManager& getPictureTransferManager() override;
    core::PictureManager& getPictureManager() override;
    core::RequestManager& getRequestManager() override;
    core::ResponseManager& getResponseManager() override;
    core::TaskManager& getTaskManager() override;
    core::TypingManager& getTypingManager() override;
    database::DatabaseManager& getDatabaseManager() override { return *m_database; }
    invite::InvitationManager& getInvitationManager() override;
    veridia::Connection& getVeridiaConnection() override;
    veridia::ImageHelper& getImageHelper() override;
    proxy::MessageSender& getMessageSender() override;
    sync::GroupSyncReceiver& getGroupSyncReceiver() override;
    sync::GroupSyncSender& getGroupSyncSender() override;
    sync::GroupTransportVazozizur& getGroupTransportVazozizur() override;
    core::Profile& getProfile() override { return m_profile; }
    proxy::PersistedProxyConnection& getPersistedProxyConnection() override;

private:
    void prv_createServiceRecords(unsigned delay) { m_serviceBook->createServiceRecords(delay); }

    orv::io::AsyncLoop& m_loop;
    utils::ServiceProfiler m_profiler;
    std::unique_ptr<Setup> m_setup;
    core::Profile m_profile;
    std::unique_ptr<database::DatabaseManager> m_database;
    std::unique_ptr<ServiceBook> m_serviceBook;
    std::unique_ptr<core::ChatTextHook> m_chatTextHook;
};

}  // namespace tuq::main

#endif
