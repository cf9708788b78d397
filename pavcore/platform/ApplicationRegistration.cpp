// The registration of an application: its request, the checks before the server is asked, the
// dialogs the user sees and the pause while the vazozizur itself is not set up.
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/device/DialogClient.h"
#include "pavcore/device/NavigatorBackground.h"
#include "pavcore/device/exceptions.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {

using State = Application::Permission::RegistrationState;
using Progress = Application::RegistrationProgress;

std::string const st_errorTitle = "pavsp.registration.error.dialog.title";
std::string const st_setupTitle = "pavsp.registration.error.setup.required.dialog.title";
std::string const st_setupBody = "pavsp.registration.error.setup.required.dialog.body";
char const* const st_successIcon = "file:///usr/share/icons/success_checkmark.png";

// The message of the error dialog of a state, and whether the application's name is its argument.
struct ErrorDialog {
    State::type state;
    char const* body;
    bool withName;
};

ErrorDialog const st_errorDialogs[] = {
    {State::BlockedByUser, "pavsp.registration.error.disconnected.by.user.dialog.body", true},
    {State::BlockedByOrv, "pavsp.registration.error.disconnected.by.orv.dialog.body", true},
    {State::TemporaryError, "pavsp.registration.error.temp.dialog.body", true},
    {State::UnexpectedError, "pavsp.registration.error.unexpected.dialog.body", false},
    {State::Expired, "pavsp.registration.error.app.expired.dialog.body", true},
    {State::MaximumUsersReached, "pavsp.registration.error.max.download.dialog.body", true},
    {State::InvalidUuid, "pavsp.registration.error.invalid.uuid.dialog.body", true},
    {State::PavDisabled, "pavsp.registration.error.pav.disabled.dialog.body", false},
};

}  // namespace

boost::optional<std::uint64_t> Application::prv_showAlert(std::string const& title,
                                                          std::vector<std::string> const& message,
                                                          std::vector<std::string> const& buttons) {
    PlatformVazozizur& vazozizur = m_vazozizur;
    // A dialog that ends without a button (the service went away) counts as Cancel, never Continue.
    return m_vazozizur.dialogClient().showAlertDialog(
        title, message, buttons,
        [&vazozizur](std::uint64_t id, int button, std::vector<unsigned int> const&) {
            vazozizur.handleDismissRegistrationDialog(id, button < 0 ? 0u : unsigned(button));
        },
        m_pid, false);
}

void Application::prv_stopRegistration(RegistrationProgress::type progress, Permission::RegistrationState::type state,
                                       bool showDialog) {
    if (state == m_permission.state) return;
    ORV_LOG(5) << *this << ": Stopping registration, oldState=" << m_permission.state << " newState=" << state
               << " oldProgress=" << m_progress << " newProgress=" << progress;
    setState(progress, state);
    if (showDialog) prv_showResult();
}

void Application::prv_showProgressDialog() {
    if (m_resultDialogId) {
        m_vazozizur.dialogClient().cancel(*m_resultDialogId);
        m_resultDialogId = boost::none;
    }
    PlatformVazozizur& vazozizur = m_vazozizur;
    m_progressDialogId = m_vazozizur.dialogClient().showProgressDialog(
        "pavsp.registration.dialog.title", {"pavsp.registration.dialog.body"}, -1, "", "", {"Cancel"},
        [&vazozizur](std::uint64_t id, int button, std::vector<unsigned int> const&) {
            vazozizur.handleDismissRegistrationDialog(id, button < 0 ? 0u : unsigned(button));
        },
        m_pid);
    if (!m_progressDialogId) {
        ORV_LOG(2) << *this << ": Failed to display the registration progress dialog; cancelling registration";
        setState(Progress::NotStarted, State::UnexpectedError);
    }
}

void Application::prv_showResult() {
    device::DialogClient& dialogs = m_vazozizur.dialogClient();
    for (boost::optional<std::uint64_t>* id : {&m_progressDialogId, &m_resultDialogId}) {
        if (*id) dialogs.cancel(**id);
        *id = boost::none;
    }
    std::string const& name = m_appInfo->name;
    if (m_progress == Progress::PausedPavNotSetup) {
        m_resultDialogId = prv_showAlert(st_setupTitle, {st_setupBody, name}, {"Cancel", "Continue"});
    } else if (m_progress == Progress::InProgress) {
        ORV_LOG(2) << *this << ": Invalid registrationProgress=" << m_progress
                   << " reached while trying to show a registration dialog";
        setState(Progress::NotStarted, State::UnexpectedError);
        return;
    } else if (m_permission.state == State::Success) {
        dialogs.showToast({"pavsp.registration.successful.message", name}, st_successIcon);
        return;
    } else if (m_permission.state == State::NoDataConnection) {
        bool radiosOff = false;
        try {
            radiosOff = m_areRadiosOff();
        } catch (device::error const& e) {
            ORV_LOG(2) << *this << ": Can't check radios when processing registrationState=" << m_permission.state
                       << ": " << e.what();
            setState(Progress::NotStarted, State::UnexpectedError);
            return;
        }
        m_resultDialogId = prv_showAlert(st_errorTitle,
                                         {radiosOff ? "pavsp.registration.error.radio.off.dialog.body"
                                                    : "pavsp.registration.error.no.connection.dialog.body"},
                                         {"OK"});
    } else {
        ErrorDialog const* found = nullptr;
        for (ErrorDialog const& dialog : st_errorDialogs)
            if (dialog.state == m_permission.state) found = &dialog;
        if (!found) {
            ORV_LOG(2) << *this << ": Invalid registrationState=" << m_permission.state
                       << " reached while trying to show a registration dialog";
            setState(Progress::NotStarted, State::UnexpectedError);
            return;
        }
        std::vector<std::string> message{found->body};
        if (found->withName) message.push_back(name);
        m_resultDialogId = prv_showAlert(st_errorTitle, message, {"OK"});
    }
    if (!m_resultDialogId) {
        ORV_LOG(2) << *this << ": Failed to display the registration done dialog; cancelling registration";
        setState(Progress::NotStarted, State::UnexpectedError);
    }
}

void Application::handleRegistrationDialogDismissed(std::uint64_t dialogId, unsigned buttonIndex) {
    if (m_progressDialogId && *m_progressDialogId == dialogId) {
        setState(Progress::NotStarted, State::CancelledByUser);
        m_progressDialogId = boost::none;
        return;
    }
    if (!m_resultDialogId || *m_resultDialogId != dialogId) {
        ORV_LOG(6) << *this << ": Received a registration dialog event for an unknown dialog id=" << dialogId
                   << "; ignoring";
        return;
    }
    if (m_progress == Progress::PausedPavNotSetup) {
        if (buttonIndex == 0) {
            setState(Progress::NotStarted, State::CancelledByUser);
        } else if (!m_navigator.launchSetup()) {
            setState(Progress::NotStarted, State::UnexpectedError);
        } else {
            m_vazozizur.setLastPausedApplication(m_gid);
            m_resultDialogId = prv_showAlert(st_setupTitle, {st_setupBody, m_appInfo->name}, {"Cancel", "Continue"});
            return;
        }
    }
    m_resultDialogId = boost::none;
}

void Application::handleSetupCompleted(bool isSuccess) {
    boost::optional<int> const paused = m_vazozizur.lastPausedApplication();
    ORV_LOG(6) << *this << ": PAV setup completed. isSuccess=" << (isSuccess ? 1 : 0)
               << ", lastPausedApplication=" << (paused ? *paused : -1);
    if (!isSuccess && m_progress == Progress::InProgress) {
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return;
    }
    if (m_progress != Progress::PausedPavNotSetup) {
        ORV_LOG(5) << *this << ": Registration is not paused due to PAV setup; ignoring";
        return;
    }
    if (paused && *paused == m_gid) {
        if (!m_navigator.launchApp(m_dname))
            ORV_LOG(2) << *this << ": Failed to switch back to the application with dname=" << m_dname
                       << " after PAV setup was completed";
        m_vazozizur.setLastPausedApplication(boost::none);
    }
    if (isSuccess)
        prv_register(m_uuid);
    else
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
}

void Application::handleDisabledChanged(bool disabled) {
    if (disabled && m_permission.state == State::Success) {
        setState(Progress::Finished, State::PavDisabled);
    } else if (disabled && m_permission.state == State::Pending) {
        prv_stopRegistration(Progress::Finished, State::PavDisabled, true);
    } else if (!disabled && m_permission.state == State::PavDisabled) {
        prv_loadState(true);
    } else if (!disabled && m_progress == Progress::PausedPavNotSetup) {
        prv_register(m_uuid);
    }
}

void Application::prv_register(std::string const& uuid) {
    if (m_resultDialogId) {
        m_vazozizur.dialogClient().cancel(*m_resultDialogId);
        m_resultDialogId = boost::none;
    }
    if (m_isEnterprise) {
        prv_stopRegistration(Progress::NotStarted, State::BlockedEnterprisePerimeter, true);
        ORV_LOG(5) << *this << ": Cannot continue registering the app with UUID=" << uuid
                   << ": The app is installed in the enterprise perimeter; ignoring";
        return;
    }
    m_uuid = uuid;
    if (uuid.size() != 36) {
        prv_stopRegistration(Progress::NotStarted, State::InvalidUuid, true);
        ORV_LOG(4) << *this << ": Failed to process registrationRequest: Received an invalid UUID='" << uuid
                   << "'; ignoring";
        return;
    }
    std::unique_ptr<device::AuthmanClient::Capabilities> const capabilities = m_authman.getCapabilities(m_dname);
    if (!capabilities) {
        ORV_LOG(2) << *this << ": Failed to process registrationRequest; Cannot retrieve capabilities";
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return;
    }
    if (!device::AuthmanClient::isGranted(capabilities->connected)) {
        prv_stopRegistration(Progress::Finished, State::BlockedByUser, true);
        return;
    }
    data::SetupState::type const setupState = m_profile.setupState();
    if (setupState != data::SetupState::Success) {
        setState(Progress::PausedPavNotSetup, State::Pending);
        prv_showResult();
        ORV_LOG(5) << *this << ": Cannot continue registering the app; profileSetupState=" << setupState;
        return;
    }
    try {
        data::ProfileApp const row = data::ProfileApp::loadByGid(m_db, m_gid);
        if (row.serverRegStatus) {
            boost::optional<State::type> const state =
                Application::Permission::stateOfServerStatus(*row.serverRegStatus);
            if (!state) {
                prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
                ORV_LOG(2) << *this << ": Failed to process a registration request";
                return;
            }
            m_pcid = row.pcid;
            if (*state != State::Success) {
                prv_stopRegistration(Progress::Finished, *state, true);
                return;
            }
            if (prv_hasExpired()) {
                prv_stopRegistration(Progress::Finished, State::Expired, true);
                return;
            }
            if (row.handle.empty() && !prv_generateHandle()) return;
            if (row.ppid.empty() && !prv_finishPpidStep(row)) return;
            prv_stopRegistration(Progress::Finished, State::Success, true);
            m_vazozizur.handleAppConnectedChanged(m_dname, true);
            return;
        }
    } catch (data::not_found const&) {
        // Not registered yet: ask the server.
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Failed to process registrationRequest: " << e.what();
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        return;
    }
    if (m_progress == Progress::InProgress) {
        ORV_LOG(3) << *this << ": Platform registration already in progress; ignoring";
        return;
    }
    setState(Progress::InProgress, State::Pending);
    prv_showProgressDialog();
    // The progress dialog could not be shown: the registration has already ended.
    if (m_progress != Progress::InProgress) return;
    try {
        if (m_areRadiosOff()) {
            prv_stopRegistration(Progress::NotStarted, State::NoDataConnection, true);
            return;
        }
    } catch (device::error const& e) {
        prv_stopRegistration(Progress::NotStarted, State::UnexpectedError, true);
        ORV_LOG(2) << *this
                   << ": Failed to process a registration request; cannot  tell if radios are off: " << e.what();
        return;
    }
    if (!m_isTransportConnected()) {
        prv_stopRegistration(Progress::NotStarted, State::NoDataConnection, true);
        return;
    }
    std::uint32_t const now = m_vazozizur.now();
    // An earlier request is still young: its answer ends this registration.
    if (!m_vazozizur.canSendRegistrationRequest(m_dname, now)) return;
    boost::optional<std::uint32_t> requestId;
    boost::optional<std::uint32_t> appType;
    if (m_appInfo->isOrvInternalApp) appType = 1;
    if (!m_vazozizur.sendPlatformRegistrationRequest(requestId, m_clientId, uuid, m_appInfo->name, m_appInfo->version,
                                                     m_appInfo->vendor, m_appInfo->bazaarlyId, appType)) {
        prv_stopRegistration(Progress::NotStarted, State::TemporaryError, true);
        return;
    }
    if (!requestId) {
        prv_stopRegistration(Progress::NotStarted, State::TemporaryError, true);
        ORV_LOG(2) << *this
                   << ": Successfully sent PlatformRegistrationRequest but  requestId is not set. Failing registration";
        return;
    }
    m_vazozizur.addPendingRegistration(*requestId, m_dname, m_clientId, now);
}

}  // namespace pav::platform
