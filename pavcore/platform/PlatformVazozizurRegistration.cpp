// The platform vazozizur's side of registration: the requests to the server, the pending requests
// that route the answers, undoing a registration the vazozizur could not record, and the removal
// of registered applications.
#include "pavcore/core/core/QmtVazozizur.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/IdGenerator.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "protocol/orv_im/PlatformApplicationType.h"
#include "protocol/orv_im/PlatformRegistrationRequest.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/PlatformUnregistrationRequest.h"
#include "protocol/orv_im/PluginInfo.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "runtime/db/OwnTransaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <algorithm>

namespace pav::platform {

namespace {

char const* const className = "pav::platform::PlatformVazozizur";
using State = Application::Permission::RegistrationState;
using Progress = Application::RegistrationProgress;

bool accepted(core::QmtVazozizur::SendResult::type result) {
    return result == core::QmtVazozizur::SendResult::Sent || result == core::QmtVazozizur::SendResult::Queued;
}

}  // namespace

bool PlatformVazozizur::canSendRegistrationRequest(std::string const& dname, std::uint32_t now) const {
    for (PendingRegistration const& pending : m_pendingRegistrations) {
        if (pending.dname != dname) continue;
        if (now < pending.sentAt) return true;
        return boost::posix_time::seconds(now - pending.sentAt) >= m_registrationRetryInterval;
    }
    return true;
}

bool PlatformVazozizur::sendPlatformRegistrationRequest(boost::optional<std::uint32_t>& requestId, std::string const&,
                                                        std::string const& uuid, std::string const& name,
                                                        std::string const& version, std::string const& vendor,
                                                        boost::optional<std::string> const& storeId,
                                                        boost::optional<std::uint32_t> const& appType) {
    struct Check {
        bool failed;
        char const* text;
    } const checks[] = {{uuid.size() != 36, " uuid is not 36 characters"},
                        {name.empty(), " name can't be empty"},
                        {version.empty(), " version can't be empty"},
                        {vendor.empty(), " vendor can't be empty"}};
    for (Check const& check : checks) {
        if (check.failed) {
            ORV_LOG(2) << className << ": Could not send PlatformRegistrationRequest:" << check.text;
            return false;
        }
    }
    requestId = m_idGenerator.next();
    boost::optional<orv::orv_im::PlatformApplicationType::type> type;
    if (appType) type = orv::orv_im::PlatformApplicationType::type(*appType);
    orv::orv_im::PlatformRegistrationRequest const request(*requestId, name, vendor + ":" + uuid, "", storeId, version,
                                                           type);
    core::QmtVazozizur::SendResult::type const result =
        m_qmtVazozizur.sendToServer(request, true, core::QmtVazozizur::Dequeue(), false).first;
    if (accepted(result)) return true;
    ORV_LOG(3) << className << ": Could not send PlatformRegistrationRequest result=" << result << "; will retry later";
    return false;
}

void PlatformVazozizur::addPendingRegistration(std::uint32_t requestId, std::string const& dname,
                                               std::string const& clientId, std::uint32_t sentAt) {
    m_pendingRegistrations.erase(std::remove_if(m_pendingRegistrations.begin(), m_pendingRegistrations.end(),
                                                [&](PendingRegistration const& pending) {
                                                    return pending.requestId == requestId || pending.dname == dname;
                                                }),
                                 m_pendingRegistrations.end());
    m_pendingRegistrations.push_back(PendingRegistration{requestId, dname, clientId, sentAt});
}

bool PlatformVazozizur::sendPlatformUnregistrationRequest(std::int64_t pcid, std::int64_t appInstId) {
    std::uint32_t const requestId = m_idGenerator.next();
    orv::orv_im::PlatformUnregistrationRequest const request(
        requestId, std::make_unique<orv::orv_im::PluginInfo>(pcid, appInstId));
    core::QmtVazozizur::SendResult::type const result =
        m_qmtVazozizur.sendToServer(request, true, core::QmtVazozizur::Dequeue(), false).first;
    if (accepted(result)) return true;
    ORV_LOG(3) << className << ": Could not send PlatformUnregistrationRequest result=" << result;
    return false;
}

namespace {

// Takes the pending record of the answer's request id; the application of its dname, or none.
template <typename Message>
bool takePending(std::vector<PlatformVazozizur::PendingRegistration>& pendings, Message const& message,
                 char const* typeName, PlatformVazozizur::PendingRegistration& taken) {
    auto const found =
        std::find_if(pendings.begin(), pendings.end(), [&](PlatformVazozizur::PendingRegistration const& pending) {
            return pending.requestId == static_cast<std::uint32_t>(message.requestId());
        });
    if (found == pendings.end()) {
        ORV_LOG(4) << className << ": Received " << typeName << " with unrecognized requestId=" << message.requestId()
                   << "; ignoring";
        return false;
    }
    ORV_LOG(6) << className << ": Processing " << typeName << " for clientId=" << found->clientId
               << ", dname=" << found->dname;
    taken = *found;
    pendings.erase(found);
    return true;
}

}  // namespace

void PlatformVazozizur::receivePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& message) {
    PendingRegistration pending;
    if (!takePending(m_pendingRegistrations, message, "PlatformRegistrationResponse", pending)) return;
    if (Application* application = prv_findApplication(pending.dname))
        application->handlePlatformRegistrationResponse(message);
    prv_checkRegistrationResult(message);
}

void PlatformVazozizur::receiveRegistrationResponse(orv::orv_im::RegistrationResponse const& message) {
    PendingRegistration pending;
    if (!takePending(m_pendingRegistrations, message, "RegistrationResponse", pending)) return;
    if (Application* application = prv_findApplication(pending.dname)) application->handleRegistrationResponse(message);
}

void PlatformVazozizur::prv_checkRegistrationResult(orv::orv_im::PlatformRegistrationResponse const& message) {
    std::int64_t const pcid = message.pluginInfo()->pcid();
    if (message.resultCode() != orv::orv_im::ResultCode::Ok || pcid < 1) return;
    try {
        if (data::ProfileApp::exists(m_db, pcid, boost::none)) return;
    } catch (orv::db::db_error const& e) {
        // Whether it was recorded is unknown: undoing a kept registration would be worse.
        ORV_LOG(2) << className << ": Could not check the registration of pcid=" << pcid << ": " << e.what();
        return;
    }
    ORV_LOG(5) << className << ": Server registered an app with pcid=" << pcid
               << ", but we failed to process the response successfully; sending PlatformUnregistrationRequest";
    sendPlatformUnregistrationRequest(pcid, message.pluginInfo()->appInstId());
}

void PlatformVazozizur::removeApps(std::vector<std::unique_ptr<data::ProfileApp>> const& apps) {
    if (apps.empty()) return;
    orv::db::OwnTransaction transaction(m_db.m_database);
    for (auto const& app : apps) setAppBoxVisible(app->dname, false);
    data::ProfileApp::remove(m_db, apps);
    for (auto const& app : apps) {
        if (!sendPlatformUnregistrationRequest(app->pcid, app->appInstanceId))
            ORV_LOG(3) << className << "::removeApps(): Could not send platform deregistration request for " << *app;
        // By dname: while it registers anew, the connected application may already carry the pcid.
        if (Application* connected = prv_findApplication(app->dname))
            connected->setState(Progress::NotStarted, State::Unregistered);
    }
    data::App::removeUnusedApps(m_db);
    std::vector<orv::orv_im::Address> addresses;
    if (data::Contact::loadAllAddresses(m_db, addresses))
        m_qmtVazozizur.sendPlatformNotification(apps, addresses, 0, m_profile.wmidEcoId, true);
    else
        ORV_LOG(3) << className
                   << "::removeApps(): Could not load contacts to send a PlatformNotification to inform contacts "
                      "which apps were unregistered";
    transaction.commit();
}

void PlatformVazozizur::prv_handleAppsRemovedEvent(std::set<int> const& gids) {
    data::ProfileApp::List apps;
    if (!data::ProfileApp::loadAllFromGids(m_db, std::set<std::int32_t>(gids.begin(), gids.end()), apps)) {
        ORV_LOG(2) << className
                   << ": Could not load ProfileApps from gids for notifying contacts and platform server of apps' "
                      "removal";
        return;
    }
    try {
        removeApps(apps);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << "::prv_handleAppsRemovedEvent(): Failed to remove ProfileApps: " << e.what();
    }
}

void PlatformVazozizur::handleDismissRegistrationDialog(std::uint64_t dialogId, unsigned buttonIndex) {
    // Each application knows its own dialogs; one may end in another's disconnection, so the
    // client ids are taken first.
    std::vector<std::string> ids;
    for (auto const& [clientId, application] : m_clients) ids.push_back(clientId);
    for (std::string const& id : ids) {
        auto const found = m_clients.find(id);
        if (found != m_clients.end()) found->second->handleRegistrationDialogDismissed(dialogId, buttonIndex);
    }
}

}  // namespace pav::platform
