#include "pavcore/platform/Application.h"

#include "pavcore/core/data/App.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/device/DialogClient.h"
#include "pavcore/device/exceptions.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "pavcore/platform/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/log/SlogHelper.h"

#include <iterator>
#include <ostream>
#include <sstream>

namespace pav::platform {

namespace {

using State = Application::Permission::RegistrationState;
using Progress = Application::RegistrationProgress;

char const* const st_progressNames[] = {"NotStarted", "InProgress", "PausedPavNotSetup", "Finished"};
char const* const st_stateNames[] = {
    "Unregistered",
    "Pending",
    "Success",
    "BlockedByUser",
    "CancelledByUser",
    "BlockedByOrv",
    "NoDataConnection",
    "TemporaryError",
    "UnexpectedError",
    "Expired",
    "MaximumUsersReached",
    "MaximumAppsReached",
    "InvalidUuid",
    "PavDisabled",
    "BlockedEnterprisePerimeter",
};

template <typename Names>
std::ostream& printName(std::ostream& out, Names const& names, int value) {
    if (value >= 0 && value < int(std::size(names))) return out << names[value];
    return out << value;
}

std::string stateName(State::type state) {
    std::ostringstream out;
    out << state;
    return out.str();
}

bool endsWith(std::string const& text, std::string const& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

boost::optional<State::type> Application::Permission::stateOfServerStatus(int status) {
    switch (status) {
    case data::ProfileApp::PavServerRegStatus::Confirmed: return State::Success;
    case data::ProfileApp::PavServerRegStatus::Rejected: return State::BlockedByOrv;
    case data::ProfileApp::PavServerRegStatus::Expired: return State::Expired;
    case data::ProfileApp::PavServerRegStatus::MaximumUsersReached: return State::MaximumUsersReached;
    default: return boost::none;
    }
}

std::string const Application::Permission::Update::listType = "global";

void Application::Permission::writeJson(orv::json::Object& element) const {
    Update update;
    update.state = state;
    update.showAppBox = showAppBox;
    update.allowInvites = allowInvites;
    update.writeJson(element);
}

void Application::Permission::apply(Update const& update) {
    if (update.state) state = *update.state;
    if (update.showAppBox) showAppBox = *update.showAppBox;
    if (update.allowInvites) allowInvites = *update.allowInvites;
}

void Application::Permission::Update::writeJson(orv::json::Object& element) const {
    element.addString("name", "permission");
    orv::json::Object value = element.beginObject("value");
    if (state) value.addString("registrationState", stateName(*state));
    if (showAppBox) value.addBool("showAppBox", *showAppBox);
    if (allowInvites) value.addBool("pavInvites", *allowInvites);
}

Application::Application(db::MasterDb& db, metrics::Emitter const& metrics, data::Profile& profile,
                         PlatformVazozizur& vazozizur, core::UiVazozizur& uiVazozizur, core::QmtVazozizur& qmtVazozizur,
                         std::string clientId, int gid, int pid, device::AppCatalog& appCatalog,
                         GetAppDname getAppDname, Predicate areRadiosOff, Predicate isTransportConnected,
                         device::AuthmanClient& authman, device::NavigatorBackground& navigator,
                         core::detail::ImageProcessor& imageProcessor)
    : m_db(db),
      m_metrics(metrics),
      m_profile(profile),
      m_vazozizur(vazozizur),
      m_uiVazozizur(uiVazozizur),
      m_qmtVazozizur(qmtVazozizur),
      m_clientId(std::move(clientId)),
      m_gid(gid),
      m_pid(pid),
      m_appCatalog(appCatalog),
      m_getAppDname(std::move(getAppDname)),
      m_areRadiosOff(std::move(areRadiosOff)),
      m_isTransportConnected(std::move(isTransportConnected)),
      m_authman(authman),
      m_navigator(navigator),
      m_imageProcessor(imageProcessor),
      m_self(this) {
    m_dname = m_getAppDname(gid);
    if (m_dname.empty()) throw init_error("dname can't be empty for gid=" + std::to_string(gid));
    m_isEnterprise = endsWith(m_dname, ".entr");
    prv_loadState(false);
    if (m_pcid >= 1) {
        data::App const app(m_db, m_pcid);
        data::ProfileApp const stored = data::ProfileApp::loadByDname(m_db, m_dname);
        try {
            m_appInfo = std::make_unique<device::AppCatalog::AppInfo>(m_gid, app.name, app.vendor, stored.appVersion,
                                                                      stored.packageId, stored.bazaarlyId, "",
                                                                      stored.isInternal, false);
        } catch (device::invalid_format const&) {
            throw init_error("App info for dname=" + m_dname + " retrieved from the database is invalid");
        }
    } else {
        m_appInfo = m_appCatalog.getAppInfo(m_gid);
        if (!m_appInfo) throw init_error("App info for dname=" + m_dname + " could not be retrieved from app catalog");
    }
}

Application::~Application() {
    // An open change dialog goes with its application: the user's late answer changes nothing.
    m_self.end();
    for (std::uint64_t const dialog : m_openDialogs) m_vazozizur.dialogClient().cancel(dialog);
    if (m_vazozizur.lastPausedApplication() == m_gid) m_vazozizur.setLastPausedApplication(boost::none);
}

void Application::print(std::ostream& out) const {
    out << "pav::platform::Application[gid=" << m_gid << ", regProg=" << m_progress
        << ", regPerm=" << m_permission.state << "]";
}

std::ostream& operator<<(std::ostream& out, Application const& application) {
    application.print(out);
    return out;
}

std::ostream& operator<<(std::ostream& out, Application::RegistrationProgress::type progress) {
    return printName(out, st_progressNames, progress);
}

std::ostream& operator<<(std::ostream& out, Application::Permission::RegistrationState::type state) {
    return printName(out, st_stateNames, state);
}

void Application::prv_loadState(bool notify) {
    if (m_isEnterprise) {
        m_progress = Progress::NotStarted;
        prv_setPermission(State::BlockedEnterprisePerimeter, false, false, notify);
        ORV_LOG(5) << *this << ": Could not initialize Application because is installed in the enterprise perimeter.";
        return;
    }
    std::unique_ptr<device::AuthmanClient::Capabilities> const capabilities = m_authman.getCapabilities(m_dname);
    if (!capabilities) {
        ORV_LOG(2) << *this << ": Could not initialize Application because capabilities could not be read";
        m_progress = Progress::NotStarted;
        prv_setPermission(State::Unregistered, false, false, notify);
        return;
    }
    if (!device::AuthmanClient::isGranted(capabilities->connected)) {
        m_progress = Progress::Finished;
        prv_setPermission(State::BlockedByUser, false, false, notify);
        return;
    }
    try {
        data::ProfileApp const app = data::ProfileApp::loadByDname(m_db, m_dname);
        if (!app.serverRegStatus) {
            m_progress = Progress::NotStarted;
            prv_setPermission(State::Unregistered, false, false, notify);
            return;
        }
        boost::optional<State::type> const state = Application::Permission::stateOfServerStatus(*app.serverRegStatus);
        if (!state) {
            ORV_LOG(2) << *this
                       << ": Failed to determine the registration status because an invalid server status was found, "
                          "status="
                       << int(*app.serverRegStatus);
            throw init_error("Invalid PAV server registration status");
        }
        m_pcid = app.pcid;
        if (*state != State::Success) {
            m_progress = Progress::Finished;
            prv_setPermission(*state, false, false, notify);
        } else if (prv_hasExpired()) {
            m_progress = Progress::Finished;
            prv_setPermission(State::Expired, false, false, notify);
        } else if (!app.ppid.empty() && !app.handle.empty()) {
            m_progress = Progress::Finished;
            if (m_profile.isDisabled)
                prv_setPermission(State::PavDisabled, false, false, notify);
            else
                prv_setPermission(State::Success, device::AuthmanClient::isGranted(capabilities->showAppBox),
                                  device::AuthmanClient::isGranted(capabilities->allowInvites), notify);
        } else {
            m_progress = Progress::NotStarted;
            prv_setPermission(State::Unregistered, false, false, notify);
        }
    } catch (data::not_found const&) {
        m_progress = Progress::NotStarted;
        prv_setPermission(State::Unregistered, false, false, notify);
    }
}

bool Application::prv_hasExpired() {
    try {
        data::ProfileApp const app = data::ProfileApp::loadByGid(m_db, m_gid);
        return app.platformAccessExpiry && *app.platformAccessExpiry != 0 &&
               *app.platformAccessExpiry < std::int64_t(m_vazozizur.now());
    } catch (orv::db::db_error const& e) {
        ORV_LOG(7) << *this << ": Could not load app, assuming app did not expire: " << e.what();
        return false;
    }
}

bool Application::isRegistered() {
    if (prv_hasExpired()) {
        if (m_permission.state == State::Success) m_vazozizur.handleAppConnectedChanged(m_dname, false);
        setState(Progress::Finished, State::Expired);
    }
    return m_permission.state == State::Success;
}

void Application::setState(RegistrationProgress::type progress, Permission::RegistrationState::type state) {
    m_progress = progress;
    if (state == m_permission.state) return;
    bool showAppBox = false;
    bool allowInvites = false;
    if (state == State::Success) {
        std::unique_ptr<device::AuthmanClient::Capabilities> const capabilities = m_authman.getCapabilities(m_dname);
        if (capabilities) {
            showAppBox = device::AuthmanClient::isGranted(capabilities->showAppBox);
            allowInvites = device::AuthmanClient::isGranted(capabilities->allowInvites);
        } else {
            ORV_LOG(2) << *this
                       << ": Could not change second level permissions to reflect current capability values; setting "
                          "to false";
        }
    }
    prv_setPermission(state, showAppBox, allowInvites, true);
}

void Application::prv_setPermission(Permission::RegistrationState::type state, bool showAppBox, bool allowInvites,
                                    bool notify) {
    if (state == m_permission.state) return;
    Permission::Update update;
    update.state = state;
    if (showAppBox != m_permission.showAppBox) update.showAppBox = showAppBox;
    if (allowInvites != m_permission.allowInvites) update.allowInvites = allowInvites;
    m_permission.apply(update);
    if (!notify) return;
    protocol::SendArgs args;
    args.clientId = m_clientId;
    prv_sendPermission(update, protocol::ListMessage::listChange, args);
}

void Application::prv_sendPermission(Permission::Update const& update, int kind, protocol::SendArgs const& args) {
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::type(kind), Permission::Update::listType, &update,
                               &update + 1, args);
    m_vazozizur.sendList(m_clientId, texts);
}

bool Application::prv_isShowAppBoxAllowed(orv::json::parser::Object const& message) {
    if (!m_permission.showAppBox) {
        ORV_LOG(4) << *this << ": Ignoring " << orv::json::RequestSummary(message)
                   << " due to the disallowed ShowAppBox permission";
    }
    return m_permission.showAppBox;
}

}  // namespace pav::platform
