// The server's answers to a registration request: which answer ends which way, the records that
// are written for it, the PPID and handle, the icon, and the vazozizur UI's lists.
#include "crypto/ppid.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/App.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/data/files.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "pavcore/platform/makeHandle.h"
#include "protocol/orv_im/PlatformRegistrationResponse.h"
#include "protocol/orv_im/RegistrationResponse.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {

using State = Application::Permission::RegistrationState;
using Progress = Application::RegistrationProgress;
using Code = orv::orv_im::ResultCode;

}  // namespace

bool Application::prv_isTemporaryError(int resultCode) {
    for (int code : {Code::ServerBusy, Code::DatabaseDown, Code::TemporaryServerFailure,
                     Code::PlatformRegistrationTemporaryFailure, Code::InternalServerError})
        if (code == resultCode) return true;
    return false;
}

boost::optional<int> Application::prv_toServerRegStatus(int resultCode) {
    using Status = data::ProfileApp::PavServerRegStatus;
    static std::pair<int, int> const statuses[] = {
        {Code::Ok, Status::Confirmed},
        {Code::PlatformRegistrationRejected, Status::Rejected},
        {Code::PlatformRegistrationExpired, Status::Expired},
        {Code::PlatformRegistrationMaximumReached, Status::MaximumUsersReached}};
    for (auto const& [code, status] : statuses)
        if (code == resultCode) return status;
    ORV_LOG(2) << *this << ": Unrecognized registration result code received from PAV server "
               << Code::type(resultCode);
    return boost::none;
}

void Application::handleRegistrationResponse(orv::orv_im::RegistrationResponse const& response) {
    if (m_progress != Progress::InProgress) {
        ORV_LOG(5) << *this << ": Ignoring a RegistrationResponse since registration is not in progress";
        return;
    }
    if (prv_isTemporaryError(response.resultCode())) {
        prv_stopRegistration(Progress::NotStarted, State::TemporaryError, true);
        return;
    }
    ORV_LOG(2) << *this << ": Failing registration: server resultCode=" << response.resultCode();
    prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
}

void Application::handlePlatformRegistrationResponse(orv::orv_im::PlatformRegistrationResponse const& response) {
    if (m_progress != Progress::InProgress) {
        ORV_LOG(5) << *this << ": Ignoring a PlatformRegistrationResponse since registration is not in progress";
        return;
    }
    if (prv_isTemporaryError(response.resultCode())) {
        prv_stopRegistration(Progress::NotStarted, State::TemporaryError, true);
        return;
    }
    std::int64_t const pcid = response.pluginInfo()->pcid();
    if (pcid < 1) {
        ORV_LOG(2) << *this << ": PlatformRegistrationResponse has an invalid pcid=" << pcid
                   << "; failing registration";
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return;
    }
    if (!prv_toServerRegStatus(response.resultCode())) {
        prv_stopRegistration(Progress::Finished, State::UnexpectedError, true);
        return;
    }
    m_pcid = pcid;
    try {
        prv_handlePlatformRegistrationSteps(response);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Cannot handle a PlatformRegistrationResponse: " << e.what();
        prv_stopRegistration(Progress::Finished, State::UnexpectedError, true);
    }
}

// The steps from the duplicate check on; false when the registration was stopped. The records
// are committed before the application or the UI hears of a success.
bool Application::prv_handlePlatformRegistrationSteps(orv::orv_im::PlatformRegistrationResponse const& response) {
    std::int64_t const pcid = m_pcid;
    int const resultCode = response.resultCode();
    int const status = *prv_toServerRegStatus(resultCode);
    data::ProfileApp::List duplicate;
    try {
        duplicate.push_back(std::make_unique<data::ProfileApp>(m_db, pcid));
    } catch (data::not_found const&) {
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this
                   << ": Cannot perform a duplicate pcid check; failed to load the  app with a matching pcid=" << pcid
                   << "; failing registration";
        prv_stopRegistration(Progress::Finished, State::UnexpectedError, true);
        return false;
    }
    orv::db::Transaction transaction(m_db.m_database);
    if (!duplicate.empty()) {
        ORV_LOG(5) << *this << ": Found an app " << *duplicate.front()
                   << "; removing it before proceeding with registration";
        try {
            m_vazozizur.removeApps(duplicate);
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << *this << ": Failed to unregister app with a matching pcid=" << pcid
                       << "; failing registration; " << e.what();
            prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
            return false;
        }
    }
    bool appCreated = false;
    std::int64_t appId = 0;
    if (data::App::exists(m_db, pcid)) {
        data::App::Update update(pcid);
        update.name = m_appInfo->name;
        update.vendor = m_appInfo->vendor;
        if (m_appInfo->bazaarlyId) update.bazaarlyId = m_appInfo->bazaarlyId;
        if (!data::App::update(m_db, update)) {
            ORV_LOG(2) << *this << ": Failed to update app with pcid=" << pcid
                       << " while processing a registration request";
            prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
            return false;
        }
        appId = data::App(m_db, pcid).appId;
    } else {
        try {
            appId = data::App(m_db, pcid, m_appInfo->name, m_appInfo->vendor, false, m_appInfo->bazaarlyId).appId;
            appCreated = true;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << *this << ": Failed to insert an App while processing a registration request: " << e.what();
            prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
            return false;
        }
    }
    try {
        if (!data::ProfileApp::exists(m_db, boost::none, m_gid))
            data::ProfileApp(m_db, appId, m_gid, m_dname, m_appInfo->version, m_uuid, m_appInfo->packageId,
                             m_appInfo->isOrvInternalApp);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Failed to process a registration request: " << e.what();
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return false;
    }
    data::ProfileApp::Update update(m_dname);
    update.appVersion = m_appInfo->version;
    update.appInstanceId = response.pluginInfo()->appInstId();
    update.platformAccessExpiry = std::int64_t(response.expirationDate() / 1000);
    update.serverRegStatus = data::ProfileApp::PavServerRegStatus::type(status);
    if (!data::ProfileApp::update(m_db, update)) {
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return false;
    }
    if (resultCode != Code::Ok) {
        State::type const refusal = status == data::ProfileApp::PavServerRegStatus::Rejected ? State::BlockedByOrv
                                    : status == data::ProfileApp::PavServerRegStatus::Expired
                                        ? State::Expired
                                        : State::MaximumUsersReached;
        transaction.commit();
        prv_stopRegistration(Progress::Finished, refusal, true);
        return true;
    }
    if (!prv_finishPpidStep(data::ProfileApp::loadByGid(m_db, m_gid)) || !prv_generateHandle()) return false;
    if (!prv_saveAppIcon()) {
        ORV_LOG(2) << *this << ": Cannot store the app icon during app registration; failing";
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return false;
    }
    data::App const listed = data::App::loadJoined(m_db, pcid);
    data::ProfileApp::List installed;
    if (!data::ProfileApp::loadAllConfirmedOrRejected(m_db, installed)) {
        ORV_LOG(2) << *this << ": Couldn't update the UI with the installedApps list; stopping registration";
        prv_stopRegistration(Progress::Finished, State::UnexpectedError, true);
        return false;
    }
    // Nothing is told before the records are there: a failed commit leaves the server's
    // registration to be undone by the platform vazozizur.
    transaction.commit();
    m_uiVazozizur.sendList(appCreated ? protocol::ListMessage::listAdd : protocol::ListMessage::listChange,
                           data::App::listType, &listed, &listed + 1, protocol::SendArgs());
    data::Profile::Update profileUpdate;
    profileUpdate.installedApps = &installed;
    m_uiVazozizur.sendList(protocol::ListMessage::listChange, data::Profile::Update::listType, &profileUpdate,
                           &profileUpdate + 1, protocol::SendArgs());
    prv_stopRegistration(Progress::Finished, State::Success, true);
    m_vazozizur.handleAppConnectedChanged(m_dname, true);
    if (m_pendingApiType && !m_apiTypeRecorded) {
        updateApiType(*m_pendingApiType);
        m_pendingApiType = boost::none;
    }
    m_metrics.tpaRegister(pcid, m_appInfo->bazaarlyId, m_appInfo->version, m_appInfo->name, m_appInfo->vendor);
    return true;
}

bool Application::prv_finishPpidStep(data::ProfileApp const& row) {
    std::string const input = row.bazaarlyId ? *row.bazaarlyId : std::to_string(row.pcid);
    std::string const ppid = crypto::makePpid(m_profile.wmidEcoId, input);
    if (!ppid.empty()) {
        data::ProfileApp::Update update(m_dname);
        update.ppid = ppid;
        if (data::ProfileApp::update(m_db, update)) return true;
    }
    ORV_LOG(2) << *this << ": Failing registration: couldn't finish the PPID step";
    prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
    return false;
}

bool Application::prv_generateHandle() {
    std::string handle;
    boost::optional<std::int64_t> const& registrationId = m_profile.address.registrationId();
    if (!registrationId || !makeHandle(m_pcid, *registrationId, handle)) {
        ORV_LOG(2) << *this
                   << ": Failing registration: could not generate handle because the registration id is not "
                      "initialized";
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return false;
    }
    data::ProfileApp::Update update(m_dname);
    update.handle = handle;
    if (data::ProfileApp::update(m_db, update)) return true;
    prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
    return false;
}

}  // namespace pav::platform
