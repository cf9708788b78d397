#include "wmgroups/main/Main.h"

#include "protocol/qmt/wmio/service_record.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/device/readDeviceProfile.h"
#include "wmgroups/utils/exceptions.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>

namespace tuq::main {

namespace {

char const st_tag[] = "TUQ::main::Main";

// The accessor of a component this build does not hold.
template <typename T>
[[noreturn]] T& absent(char const* name) {
    throw utils::tuq_error(std::string(st_tag) + ": " + name + " is not part of this build");
}

}  // namespace

Main::Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const&)
    : m_loop(loop),
      m_profiler("Main", false),
      m_setup(std::make_unique<Setup>(config)),
      m_profile(device::readDeviceProfile()) {
    database::DatabaseManager::Collaborators collaborators;
    bool const ignoreMismatch = config.get<bool>("core.ignoreDatabaseMismatch", 6);
    collaborators.photosDirectory = m_setup->m_photosDirectory;
    collaborators.photoPermissions = readPermissions(config, "photo.dirmode");
    m_database = std::make_unique<database::DatabaseManager>(
        m_setup->m_sqlite, m_profile, m_setup->m_databasePath, ignoreMismatch, readPermissions(config, "database.mode"),
        database::DatabaseManager::Clock(), std::move(collaborators));

    ServiceBook::Settings book;
    book.create = m_setup->m_serviceBookCreate;
    book.guids = m_setup->m_serviceBookGuids;
    book.permissions = m_setup->m_serviceBookPermissions;
    book.maxDelay = m_setup->m_serviceBookMaxDelay;
    book.directory = orv::qmt::wmio::service_record::directory;
    m_serviceBook = std::make_unique<ServiceBook>(book, [this](std::function<void()> action, unsigned seconds) {
        m_loop.scheduleOnce(action, "Service Book", boost::posix_time::seconds(seconds));
    });
    prv_createServiceRecords(readUnsigned(config, "qmt.service_book.initialRetryDelay"));

    m_chatTextHook = std::make_unique<core::ChatTextHook>(*m_database, m_setup->m_home);
    m_profiler.report("ready");
    ORV_LOG(5) << st_tag << ": Constructed";
}

Main::~Main() {
    m_chatTextHook.reset();
    m_serviceBook.reset();
    m_database.reset();
    m_setup.reset();
    ORV_LOG(5) << st_tag << ": Destroyed";
}

core::BackupManager& Main::getBackupManager() { return absent<core::BackupManager>("BackupManager"); }
core::ChatManager& Main::getChatManager() { return absent<core::ChatManager>("ChatManager"); }
core::ContactManager& Main::getContactManager() { return absent<core::ContactManager>("ContactManager"); }
core::GlobalsManager& Main::getGlobalsManager() { return absent<core::GlobalsManager>("GlobalsManager"); }
core::GroupCalendarManager& Main::getGroupCalendarManager() {
    return absent<core::GroupCalendarManager>("GroupCalendarManager");
}
core::GroupManager& Main::getGroupManager() { return absent<core::GroupManager>("GroupManager"); }
core::GroupUpdateManager& Main::getGroupUpdateManager() {
    return absent<core::GroupUpdateManager>("GroupUpdateManager");
}
core::NotificationManager& Main::getNotificationManager() {
    return absent<core::NotificationManager>("NotificationManager");
}
core::PersistedPictureTransferManager& Main::getPictureTransferManager() {
    return absent<core::PersistedPictureTransferManager>("PersistedPictureTransferManager");
}
core::PictureManager& Main::getPictureManager() { return absent<core::PictureManager>("PictureManager"); }
core::RequestManager& Main::getRequestManager() { return absent<core::RequestManager>("RequestManager"); }
core::ResponseManager& Main::getResponseManager() { return absent<core::ResponseManager>("ResponseManager"); }
core::TaskManager& Main::getTaskManager() { return absent<core::TaskManager>("TaskManager"); }
core::TypingManager& Main::getTypingManager() { return absent<core::TypingManager>("TypingManager"); }
invite::InvitationManager& Main::getInvitationManager() {
    return absent<invite::InvitationManager>("InvitationManager");
}
veridia::Connection& Main::getVeridiaConnection() { return absent<veridia::Connection>("veridia::Connection"); }
veridia::ImageHelper& Main::getImageHelper() { return absent<veridia::ImageHelper>("ImageHelper"); }
proxy::MessageSender& Main::getMessageSender() { return absent<proxy::MessageSender>("MessageSender"); }
sync::GroupSyncReceiver& Main::getGroupSyncReceiver() { return absent<sync::GroupSyncReceiver>("GroupSyncReceiver"); }
sync::GroupSyncSender& Main::getGroupSyncSender() { return absent<sync::GroupSyncSender>("GroupSyncSender"); }
sync::GroupTransportVazozizur& Main::getGroupTransportVazozizur() {
    return absent<sync::GroupTransportVazozizur>("GroupTransportVazozizur");
}
proxy::PersistedProxyConnection& Main::getPersistedProxyConnection() {
    return absent<proxy::PersistedProxyConnection>("PersistedProxyConnection");
}

}  // namespace tuq::main
