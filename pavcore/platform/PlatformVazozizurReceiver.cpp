// The events of the messaging core and the UI request service that concern the applications: the
// service's state, the user's and contacts' changes, and the user's choices about applications.
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/AppBoxItem.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/ContactApp.h"
#include "pavcore/core/data/DownloadInvitation.h"
#include "pavcore/core/data/PlatformContact.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/device/NavigatorBackground.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/db/Savepoint.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {

char const* const className = "pav::platform::PlatformVazozizur";

// {"userId": reference} or {"itemId": reference}: the one element of a removal.
struct Reference {
    char const* key;
    std::string value;
    void writeJson(orv::json::Object& element) const { element.addString(key, value); }
};

}  // namespace

void PlatformVazozizur::setupStateChanged(data::SetupState::type state) {
    if (state != data::SetupState::Success && state != data::SetupState::Error) {
        ORV_LOG(5) << className << ": Nothing to do for profile SetupState change to state=" << state;
        return;
    }
    for (auto const& [clientId, application] : m_clients)
        application->handleSetupCompleted(state == data::SetupState::Success);
}

void PlatformVazozizur::disabledChanged(bool disabled) {
    for (auto const& [clientId, application] : m_clients) application->handleDisabledChanged(disabled);
}

void PlatformVazozizur::profileChanged(boost::optional<std::string> const& displayName,
                                       boost::optional<std::string> const& personalMessage,
                                       boost::optional<std::string> const& currentStatus,
                                       boost::optional<bool> const& showBusy) {
    for (auto const& [clientId, application] : m_clients)
        application->handleProfileChanged(displayName, personalMessage, currentStatus, showBusy);
}

void PlatformVazozizur::avatarChanged(std::string const& avatarId) {
    for (auto const& [clientId, application] : m_clients) application->handleAvatarChanged(avatarId);
}

namespace {

// Tells the connected applications that the contact has of a contact's change.
void tellContactApplications(db::MasterDb& db, PlatformVazozizur const& vazozizur, data::User const& contact,
                             Application::UserChange const& change) {
    if (vazozizur.clients().empty()) return;
    // A user without a contact has no applications to tell.
    if (!contact.contactId()) return;
    data::ContactApp::List apps;
    if (!data::ContactApp::loadAll(db, apps, contact.contactId(), boost::none)) {
        ORV_LOG(2) << className << ": Unable to send contact update notification; failed to load ContactApps for "
                   << contact;
        return;
    }
    for (auto const& app : apps)
        if (Application* application = vazozizur.findApplicationByPcid(app->pcid))
            application->sendPlatformUserChange(change);
}

}  // namespace

void PlatformVazozizur::contactStatusChanged(data::User const& contact,
                                             boost::optional<std::string> const& personalMessage,
                                             boost::optional<std::int64_t> const& personalMessageTpaUri,
                                             boost::optional<std::string> const& currentStatus,
                                             boost::optional<bool> const& showBusy) {
    Application::UserChange change;
    change.userId = contact.uri().text();
    change.personalMessage = personalMessage;
    change.personalMessagePcid = personalMessageTpaUri;
    change.currentStatus = currentStatus;
    change.showBusy = showBusy;
    tellContactApplications(m_db, *this, contact, change);
}

void PlatformVazozizur::contactDisplayNameChanged(data::User const& contact, std::string const& displayName) {
    Application::UserChange change;
    change.userId = contact.uri().text();
    change.displayName = displayName;
    tellContactApplications(m_db, *this, contact, change);
}

void PlatformVazozizur::contactAvatarChanged(data::User const& contact, std::string const& avatarId) {
    Application::UserChange change;
    change.userId = contact.uri().text();
    change.avatarId = avatarId;
    tellContactApplications(m_db, *this, contact, change);
}

void PlatformVazozizur::contactClientVersionChanged(data::Contact const& contact,
                                                    orv::orv_im::ClientVersion::type version) {
    ORV_LOG(6) << className << ": Checking for pending download invitations for " << contact
               << " with updated client version=" << version;
    if (!contact.isPlatformEnabled || version < orv::orv_im::ClientVersion::Version6_0) return;
    // Each invitation is deleted only once its new send was taken: the pcids come from a removal
    // that is rolled back, so that every row stays until then.
    std::vector<std::int64_t> pcids;
    bool read = false;
    try {
        orv::db::Savepoint const reading(m_db.m_database, "pendingDownloadInvitations");
        read = data::DownloadInvitation::remove(m_db, contact.id, pcids);
    } catch (orv::db::db_error const&) {
        read = false;
    }
    if (!read) {
        ORV_LOG(2) << className << ": Could not re-send download invitations to " << contact;
        return;
    }
    if (pcids.empty()) return;
    ORV_LOG(5) << className << ": Attempting to re-send " << pcids.size() << " download invitation(s) to " << contact;
    std::vector<orv::orv_im::Address> const recipients{contact.user().address()};
    for (std::int64_t const pcid : pcids) {
        try {
            data::ProfileApp const app(m_db, pcid);
            if (!sendDownloadInvite(app, recipients)) {
                ORV_LOG(4) << className << ": Ignoring failure to re-send download invitation to " << contact
                           << " for pcid=" << pcid;
                continue;
            }
            if (boost::optional<std::int64_t> const id =
                    data::DownloadInvitation::findId(m_db, contact.id, pcid, false))
                data::DownloadInvitation::remove(m_db, *id);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(4) << className << ": Ignoring failure to re-send download invitation to " << contact
                       << " for pcid=" << pcid << ": " << e.what();
        }
    }
}

void PlatformVazozizur::contactAppsRemoved(std::vector<std::shared_ptr<data::ContactApp>> const& removed) {
    for (auto const& app : removed)
        prv_sendPlatformContactRemove(data::Uri(data::Uri::Type::User, static_cast<long long>(app->userId)), app->pcid);
}

void PlatformVazozizur::prv_sendPlatformContactRemove(data::Uri const& user, std::int64_t pcid) {
    Application* const application = findApplicationByPcid(pcid);
    if (!application || !application->isRegistered()) {
        ORV_LOG(6) << className << ": Could not send listRemove of type=" << data::PlatformContact::listType << " for "
                   << user.text() << ": App with pcid=" << pcid
                   << (application ? " not currently allowed" : " not currently connected");
        return;
    }
    Reference const element{"userId", user.text()};
    protocol::SendArgs args;
    args.clientId = application->clientId();
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listRemove, data::PlatformContact::listType, &element,
                               &element + 1, args);
    sendList(application->clientId(), texts);
}

void PlatformVazozizur::prv_sendPlatformContactAdd(data::User const& user, std::int64_t pcid) {
    Application* const application = findApplicationByPcid(pcid);
    if (!application || !application->isRegistered()) {
        ORV_LOG(6) << className << ": Could not send listAdd of type=" << data::PlatformContact::listType << " for "
                   << user.uri().text() << ": App with pcid=" << pcid
                   << (application ? " not currently allowed" : " not currently connected");
        return;
    }
    Reference const element{"userId", user.uri().text()};
    protocol::SendArgs args;
    args.clientId = application->clientId();
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listAdd, data::PlatformContact::listType, &element,
                               &element + 1, args);
    sendList(application->clientId(), texts);
}

void PlatformVazozizur::appBoxItemRemoved(data::AppBoxItem const& item) {
    Application* const application = findApplicationByPcid(item.pcid);
    if (!application || !application->isRegistered()) {
        ORV_LOG(6) << className << ": Could not send listRemove of type=" << data::AppBoxItem::listType
                   << " to app with pcid=" << item.pcid
                   << (application ? " not currently allowed" : " not currently connected");
        return;
    }
    Reference const element{"itemId", item.uri.text()};
    protocol::SendArgs args;
    args.clientId = application->clientId();
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listRemove, data::AppBoxItem::listType, &element,
                               &element + 1, args);
    sendList(application->clientId(), texts);
}

bool PlatformVazozizur::downloadPickerRequested(std::int64_t pcid) {
    Application* const application = findApplicationByPcid(pcid);
    if (!application) {
        ORV_LOG(4) << className << ": Denying request to send download invitation for application, pcid=" << pcid
                   << "; application is not currently connected";
        return false;
    }
    return application->canShowDownloadContactPicker();
}

void PlatformVazozizur::downloadContactsChosen(std::int64_t pcid, std::vector<data::Contact> const& contacts) {
    Application* const application = findApplicationByPcid(pcid);
    if (!application) {
        ORV_LOG(4) << className << ": Ignoring request to send download invitation for application, pcid=" << pcid
                   << "; application is not currently connected";
        return;
    }
    application->sendDownloadInvitations(contacts);
}

bool PlatformVazozizur::launchApplication(std::int64_t pcid, bool& isApplication, std::function<void(bool)> callback) {
    std::string dname;
    boost::optional<std::string> storeId;
    try {
        if (data::ProfileApp::exists(m_db, pcid, boost::none)) {
            dname = data::ProfileApp(m_db, pcid).dname;
        } else {
            storeId = data::App(m_db, pcid).bazaarlyId;
            if (!storeId) {
                ORV_LOG(3) << className << ": Unable to launch application pcid=" << pcid
                           << "; neither dname or BazaarlyId known";
                return false;
            }
            dname = m_appCatalog->getDnameByBazaarlyId(*storeId);
        }
    } catch (orv::db::db_error const& e) {
        ORV_LOG(3) << className << ": Unable to launch application pcid=" << pcid
                   << "; failed to retrieve dname or BazaarlyId: " << e.what();
        return false;
    }
    if (!dname.empty()) {
        ORV_LOG(6) << className << ": Attempting to launch application dname=" << dname;
        isApplication = true;
        return m_navigator.launchApp(dname);
    }
    isApplication = false;
    ORV_LOG(6) << className << ": Attempting to launch Bazaarly for id=" << *storeId;
    // The navigator refuses a store id that is not all digits.
    return m_navigator.launchBazaarly(*storeId, [callback = std::move(callback)](bool opened) {
        if (callback) callback(opened);
    });
}

}  // namespace pav::platform
