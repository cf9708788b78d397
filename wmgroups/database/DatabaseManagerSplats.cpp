#include "wmgroups/database/DatabaseManager.h"

#include "runtime/db/DuplicateExpected.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/database/detail/guarded.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"

namespace tuq::database {

using namespace detail;

namespace {

std::string uriPrefix(std::string const& type) { return utils::Uri::tuqPrefix + type; }

}  // namespace

bool DatabaseManager::addNotification(std::string const& uri, std::uint32_t groupId) {
    try {
        // One added already is no error; the caller goes on.
        orv::db::DuplicateExpected const again(*m_database);
        Record record(uri);
        m_shared->insertRecord(groupId, GroupTableName::InternalSplat, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::addNotification: Error creating Notification with uri=" << escaped(uri)
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::getNotification(std::string const& uri, std::uint32_t groupId) {
    try {
        return m_shared->getRecord(groupId, GroupTableName::InternalSplat, uri) != nullptr;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getNotification: Cannot get Notification with uri=" << escaped(uri) << " "
                   << e.what();
        return false;
    }
}

bool DatabaseManager::deleteNotification(std::string const& uri, std::uint32_t groupId,
                                         boost::optional<std::string> const& suffix) {
    try {
        m_shared->deleteRecord(groupId, GroupTableName::InternalSplat, uri, suffix);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::deleteNotification: Cannot delete Notification with uri=" << escaped(uri)
                   << " in database for groupId=" << groupId << " " << e.what();
        return false;
    }
}

bool DatabaseManager::prv_hasNotifications(std::string const& text, std::uint32_t groupId, std::string const& pattern,
                                           boost::optional<std::string> const& exclude) {
    return guarded(6, text, false, [&] { return m_shared->hasNotifications(pattern, groupId, exclude); });
}

bool DatabaseManager::hasGroupNotifications(std::string const& pattern) {
    return guarded(6, "::hasGroupNotifications: Cannot get Notification using prefix " + pattern + " ", false,
                   [&] { return m_shared->hasNotifications(pattern, boost::none, boost::none); });
}

bool DatabaseManager::hasGroupNotifications(std::uint32_t groupId, std::string const& pattern) {
    return prv_hasNotifications("::hasGroupNotifications: Cannot get Notification for groupId=" +
                                    std::to_string(groupId) + " using pattern " + pattern + " ",
                                groupId, pattern);
}

bool DatabaseManager::hasGroupNotifications(std::uint32_t groupId) {
    return prv_hasNotifications(
        "::hasGroupNotifications: Cannot get Notification for groupId=" + std::to_string(groupId) + " ", groupId, "%",
        likeEscaped(uriPrefix(utils::Uri::typeStr_group) + "/") + "%");
}

bool DatabaseManager::hasGroupConversationNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_conversation);
    return prv_hasNotifications("::hasGroupConversationNotifications: Cannot get Notification  for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasGroupCalendarNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_groupCalendarAppointment);
    return prv_hasNotifications("::hasGroupCalendarNotifications: Cannot get Notification  in database for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasGroupListNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_groupList);
    return prv_hasNotifications("::hasGroupListNotifications: Cannot get Notification  in database for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasGroupPictureNotifications(std::uint32_t groupId) {
    std::string const prefix = uriPrefix(utils::Uri::typeStr_groupPicture);
    return prv_hasNotifications("::hasGroupPictureNotifications: Cannot get Notification for groupId=" +
                                    std::to_string(groupId) + " using prefix " + prefix + " ",
                                groupId, likeEscaped(prefix) + "%");
}

bool DatabaseManager::hasInvitationNotifications(boost::optional<std::string> const& groupUri) {
    return guarded(6,
                   std::string("::hasInvitationNotifications: Cannot get Notification  using groupUri ") +
                       (groupUri ? "true " : "false "),
                   false, [&] { return m_invitations->hasUnreadInvitations(groupUri); });
}

bool DatabaseManager::addHello(orv::pin::Pin const& pin, std::uint32_t groupId) {
    try {
        // A hello received again is no error; the caller goes on.
        orv::db::DuplicateExpected const again(*m_database);
        Record record(pin.text());
        m_shared->insertRecord(groupId, GroupTableName::InternalHello, record);
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::addHello: Error creating hello with key pin=" << pin
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::getHello(orv::pin::Pin const& pin, std::uint32_t groupId) {
    try {
        return m_shared->getRecord(groupId, GroupTableName::InternalHello, pin.text()) != nullptr;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::getHello: Error getting hello with key pin=" << pin
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

bool DatabaseManager::deleteHello(orv::pin::Pin const& pin, std::uint32_t groupId) {
    try {
        m_shared->deleteRecord(groupId, GroupTableName::InternalHello, pin.text());
        return true;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(6) << st_tag << "::deleteHello: Error deleting hello with key pin=" << pin
                   << " in database for groupId=" << groupId << " Error: " << e.what();
        return false;
    }
}

}  // namespace tuq::database
