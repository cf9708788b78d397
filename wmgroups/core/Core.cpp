#include "wmgroups/core/Core.h"

#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/BackupManager.h"
#include "wmgroups/core/ContactManager.h"
#include "wmgroups/core/GlobalsManager.h"
#include "wmgroups/core/PersistedPictureTransferManager.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ProfileSubscriber.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/data/Global.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/invite/InvitationManager.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/sync/GroupTransportVazozizur.h"
#include "wmgroups/utils/exceptions.h"

#include <boost/filesystem/path.hpp>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::Core";

template <typename T>
[[noreturn]] T& absent(char const* name) {
    throw utils::tuq_error(std::string(st_tag) + ": " + name + " is not part of this build");
}

// A manager's reaction to a profile change; a manager that is not part of this build is logged.
template <typename Action>
void withManager(Action const& action) {
    try {
        action();
    } catch (utils::tuq_error const& error) {
        ORV_LOG(3) << st_tag << "::handlePavProfileUpdate: " << error.what();
    }
}

}  // namespace

ChatTextHook* Core::getChatTextHook() { return nullptr; }
BackupManager& Core::getBackupManager() { return absent<BackupManager>("BackupManager"); }
ChatManager& Core::getChatManager() { return absent<ChatManager>("ChatManager"); }
ContactManager& Core::getContactManager() { return absent<ContactManager>("ContactManager"); }
GlobalsManager& Core::getGlobalsManager() { return absent<GlobalsManager>("GlobalsManager"); }
GroupCalendarManager& Core::getGroupCalendarManager() { return absent<GroupCalendarManager>("GroupCalendarManager"); }
GroupManager& Core::getGroupManager() { return absent<GroupManager>("GroupManager"); }
GroupUpdateManager& Core::getGroupUpdateManager() { return absent<GroupUpdateManager>("GroupUpdateManager"); }
NotificationManager& Core::getNotificationManager() { return absent<NotificationManager>("NotificationManager"); }
PersistedPictureTransferManager& Core::getPictureTransferManager() {
    return absent<PersistedPictureTransferManager>("PictureTransferManager");
}
PictureManager& Core::getPictureManager() { return absent<PictureManager>("PictureManager"); }
RequestManager& Core::getRequestManager() { return absent<RequestManager>("RequestManager"); }
ResponseManager& Core::getResponseManager() { return absent<ResponseManager>("ResponseManager"); }
TaskManager& Core::getTaskManager() { return absent<TaskManager>("TaskManager"); }
TypingManager& Core::getTypingManager() { return absent<TypingManager>("TypingManager"); }
database::DatabaseManager& Core::getDatabaseManager() { return absent<database::DatabaseManager>("DatabaseManager"); }
invite::InvitationManager& Core::getInvitationManager() {
    return absent<invite::InvitationManager>("InvitationManager");
}
veridia::Connection& Core::getVeridiaConnection() { return absent<veridia::Connection>("VeridiaConnection"); }
veridia::ImageHelper& Core::getImageHelper() { return absent<veridia::ImageHelper>("ImageHelper"); }
proxy::MessageSender& Core::getMessageSender() { return absent<proxy::MessageSender>("MessageSender"); }
sync::GroupSyncReceiver& Core::getGroupSyncReceiver() { return absent<sync::GroupSyncReceiver>("GroupSyncReceiver"); }
sync::GroupSyncSender& Core::getGroupSyncSender() { return absent<sync::GroupSyncSender>("GroupSyncSender"); }
sync::GroupTransportVazozizur& Core::getGroupTransportVazozizur() {
    return absent<sync::GroupTransportVazozizur>("GroupTransportVazozizur");
}
Profile& Core::getProfile() { return absent<Profile>("Profile"); }
proxy::PersistedProxyConnection& Core::getPersistedProxyConnection() {
    return absent<proxy::PersistedProxyConnection>("PersistedProxyConnection");
}

void Core::pro_retryToSendUnackedMessages() {
    ORV_LOG(5) << st_tag << "::pro_retryToSendUnackedMessages";
    // Each queue picks by its own retry settings which of its rows go out again.
    database::PersistedConnection* const queues[] = {&getGroupTransportVazozizur().connection(),
                                                     &getInvitationManager().connection(),
                                                     &getPersistedProxyConnection(), &getPictureTransferManager()};
    for (database::PersistedConnection* queue : queues) queue->resumeSending(true, boost::none, boost::none);
}

void Core::pro_sendPing() {
    ORV_LOG(5) << st_tag << "::pro_sendPing";
    database::DatabaseManager& database = getDatabaseManager();
    database::PersistedInterface::Messages pings;
    std::string const type = qmt::MessageType::TUQD_QMT_MESSAGE_TYPE;
    database.getUnsentMessages(type, pings, std::string("PING"), boost::none);
    for (auto const& ping : pings) database.deleteUnsentMessage(type, ping->id, false);
    getGroupSyncSender().sendPingMessages();
}

void Core::handlePavProfileUpdate(unsigned changes) {
    Profile& profile = getProfile();
    ORV_LOG(6) << st_tag << "::handlePavProfileUpdate:"
               << " changes=" << changes << " regId=" << profile.m_registrationId
               << " userName=" << profile.m_displayName << " message=" << profile.m_personalMessage
               << " avatarFile=" << boost::filesystem::path(profile.m_avatarFile)
               << " avatarHash=" << profile.m_avatarHash << " setupState=" << profile.m_setupState
               << " blocked=" << profile.m_blocked;
    database::DatabaseManager& database = getDatabaseManager();
    database.setProfileSettings(profile.m_registrationId, profile.m_displayName, profile.m_personalMessage,
                                profile.m_avatarHash, profile.m_setupState, profile.m_blocked);
    if (changes & ProfileSubscriber::FormerPins) {
        ORV_LOG(5) << st_tag << ": former PINs of the user: " << profile.formerPinsText();
        database.setFormerPins(profile.formerPinsText());
    }
    if (changes & 0x01) {
        ORV_LOG(5) << st_tag << ": registrationId changed to " << profile.m_registrationId;
        if (profile.m_registrationId == 0) {
            ORV_LOG(4) << st_tag << ": registrationId changed to 0 - re-starting database";
            // The pictures go with the groups whose records named them.
            withManager([&] { getPictureManager().deleteAllFiles(); });
            database.eraseAndRestartDatabase();
            // The account left this phone: what its former phones wrote is no one's here.
            profile.m_formerPins.clear();
            return;
        }
        withManager([&] { getContactManager().updateProfile(0x01); });
        // Server requests held for want of a registration go now.
        withManager([&] { getPersistedProxyConnection().resumeSending(false, boost::none, boost::none); });
    }
    if (changes & 0x04) {
        ORV_LOG(5) << st_tag << ": display name changed.";
        ORV_LOG(6) << st_tag << ": display name changed to NAME=" << profile.m_displayName;
        withManager([&] { getContactManager().updateProfile(0x04); });
    }
    if (changes & 0x08) {
        ORV_LOG(5) << st_tag << ": personal message changed";
        withManager([&] { getContactManager().updateProfile(0x08); });
    }
    if (changes & 0x10) {
        ORV_LOG(5) << st_tag << ": avatar changed";
        withManager([&] { getContactManager().updateProfile(0x10); });
    }
    if (changes & 0x40) {
        ORV_LOG(5) << st_tag << ": setupState changed to " << profile.m_setupState;
        withManager([&] {
            getGlobalsManager().updateServiceReady();
            data::Global const ready("serviceReady", {{"uri", profile.isSetupSuccess()}});
            data::Global const* const begin = &ready;
            ResponseManager::ObjectEmitter<data::Global const*> source(begin, begin + 1);
            getResponseManager().sendListMessage(data::Global::listType, protocol::ListMessage::listChange, source, "",
                                                 boost::none, "");
        });
        if (profile.isSetupSuccess()) withManager([&] { getBackupManager().startRecoveryStep1(); });
    }
}

}  // namespace tuq::core
