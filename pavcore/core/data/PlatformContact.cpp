#include "pavcore/core/data/PlatformContact.h"

#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/CachedStatement.h"
#include "runtime/db/Executor.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"

namespace pav::data {

std::string const PlatformContact::listType = "platformContact";
std::string const PlatformContact::PlatformUser::listType = "platformUser";
std::string const PlatformContact::userId = "userId";

PlatformContact::PlatformContact(db::MasterDb& database, Uri const& uri, std::int64_t pcid) : userUri(uri) {
    Contact contact(database, uri);
    orv::db::CachedStatement select(database.m_database,
                                    "select CA.Ppid, CA.AppVersion, CA.Handle from ContactApps CA join Apps A on "
                                    "CA.AppId = A.AppId where CA.ContactId = @contactId and A.Pcid = @pcid;");
    orv::db::Executor executor(select);
    executor.bindInt64("@contactId", contact.id).bindInt64("@pcid", pcid);
    if (!executor.nextRow()) {
        throw not_found("Can't load ContactApp for contactId=" + std::to_string(contact.id) +
                        " and pcid=" + std::to_string(pcid));
    }
    ppid = executor.getString();
    appVersion = executor.getString();
    handle = executor.getString();
    displayName = contact.user().displayName();
    personalMessage = contact.personalMessage;
    personalMessagePcid = contact.personalMessagePcid;
    currentStatus = contact.currentStatus;
    showBusy = contact.isStatusBusy;
    platformVersion = contact.platformVersion;
    avatarId = contact.avatarHash;
    avatarMimeType = contact.avatarType;
}

bool PlatformContact::loadAll(db::MasterDb& database, std::int64_t pcid,
                              std::vector<std::unique_ptr<PlatformUser>>& users) {
    users.clear();
    try {
        orv::db::CachedStatement select(
            database.m_database,
            "select C.UserId from Contacts C join ContactApps CA on C.ContactId = CA.ContactId "
            "join Apps A on CA.AppId = A.AppId where A.Pcid = @pcid;");
        orv::db::Executor executor(select);
        executor.bindInt64("@pcid", pcid);
        while (executor.nextRow()) {
            users.emplace_back(new PlatformUser(database, Uri(Uri::Type::User, executor.getInt64())));
        }
        executor.requireDone();
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << "pav::data::PlatformContact::loadAll: Error retrieving PlatformContact: " << e.what() << "\n";
        return false;
    }
    return true;
}

void PlatformContact::writeJson(orv::json::Object& element) const {
    element.addString(userId, userUri.text());
    element.addOptional("ppid", ppid);
    element.addOptional("appVersion", appVersion);
    element.addOptional("handle", handle);
    element.addOptional("platformVersion", platformVersion);
    element.addOptional("displayName", displayName);
    element.addOptional("personalMessage", personalMessage);
    if (personalMessagePcid) {
        element.addString("personalMessageTpaUri", Uri(Uri::Type::Application, *personalMessagePcid).text());
    }
    element.addOptional("currentStatus", currentStatus);
    if (showBusy) element.addBool("showBusy", *showBusy);
    element.addOptional("avatarId", avatarId);
    element.addOptional("avatarMimeType", avatarMimeType);
}

void PlatformContact::PlatformUser::writeJson(orv::json::Object& element) const {
    element.addString(PlatformContact::userId, userUri.text());
}

}  // namespace pav::data
