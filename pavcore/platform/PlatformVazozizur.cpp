#include "pavcore/platform/PlatformVazozizur.h"

#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/db/MasterDb.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/exceptions.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::platform {

namespace {
char const* const className = "pav::platform::PlatformVazozizur";
}

PlatformVazozizur::PlatformVazozizur(db::MasterDb& db, metrics::Emitter const& metrics, Send send,
                                     data::Profile& profile, core::UiVazozizur& uiVazozizur,
                                     core::QmtVazozizur& qmtVazozizur, core::ConversationManager& conversationManager,
                                     device::DialogClient& dialogClient, device::AuthmanClient& authman,
                                     device::NavigatorBackground& navigator, data::IdGenerator& idGenerator,
                                     orv::io::AsyncLoop& loop, core::detail::ImageProcessor& imageProcessor,
                                     std::string const& appsDirectory, CanAppConnect canAppConnect,
                                     Predicate isTransportConnected,
                                     boost::posix_time::time_duration registrationRetryInterval,
                                     GetAppDname getAppDname, Predicate areRadiosOff, std::string const& cataloguePath)
    : m_db(db),
      m_metrics(metrics),
      m_send(std::move(send)),
      m_profile(profile),
      m_uiVazozizur(uiVazozizur),
      m_qmtVazozizur(qmtVazozizur),
      m_conversationManager(conversationManager),
      m_dialogClient(dialogClient),
      m_idGenerator(idGenerator),
      m_authman(authman),
      m_navigator(navigator),
      m_canAppConnect(std::move(canAppConnect)),
      m_isTransportConnected(std::move(isTransportConnected)),
      m_registrationRetryInterval(registrationRetryInterval),
      m_getAppDname(std::move(getAppDname)),
      m_areRadiosOff(std::move(areRadiosOff)),
      m_appCatalog(std::make_unique<device::AppCatalog>(
          db, [this](std::set<int> const& gids) { prv_handleAppsRemovedEvent(gids); }, loop, m_getAppDname,
          orv::pps::Path(cataloguePath), appsDirectory)),
      m_imageProcessor(imageProcessor) {
    m_appCatalog->connect();
}

std::uint32_t PlatformVazozizur::now() const { return m_db.m_clock.seconds(); }

PlatformVazozizur::~PlatformVazozizur() {
    m_lastPausedApplication = boost::none;
    // The applications go first: they reach back into this object while they are destroyed.
    m_clients.clear();
}

void PlatformVazozizur::receive(std::string const& clientId, std::string const& json) {
    try {
        orv::json::parser::Value const value(json);
        orv::json::parser::Object const& message = value.asObject();
        if (message.empty()) {
            ORV_LOG(2) << className << ": Received empty JSON message: " << json;
            return;
        }
        auto const client = m_clients.find(clientId);
        if (client == m_clients.end()) {
            ORV_LOG(2) << className << ": Ignoring a PPS message arrived from unknown client id=" << clientId;
            return;
        }
        client->second->handleMessage(message);
    } catch (orv::json::parser::exception const& e) {
        ORV_LOG(2) << className << ": Error parsing JSON message: " << orv::json::parser::loggable(e) << " ("
                   << json.size() << " bytes)";
    } catch (std::exception const& e) {
        // One request's failure must not end the service or reach the other clients.
        ORV_LOG(2) << className << ": Failed to handle a message of clientId=" << clientId << ": " << e.what();
    }
}

void PlatformVazozizur::clientConnected(std::string const& clientId, int gid, int pid) {
    std::string const dname = m_getAppDname(gid);
    if (!dname.empty() && prv_findApplication(dname)) {
        ORV_LOG(2) << className << ": Cannot connect client id=" << clientId
                   << " because a client with the same dname=" << dname << " is already connected";
        return;
    }
    try {
        if (data::ProfileApp::count(m_db) >= std::int64_t(m_db.m_maxRegisteredApps) &&
            !data::ProfileApp::exists(m_db, boost::none, gid)) {
            Application::Permission::Update update;
            update.state = Application::Permission::RegistrationState::MaximumAppsReached;
            protocol::SendArgs args;
            args.clientId = clientId;
            protocol::Texts texts;
            protocol::buildListMessage(texts, protocol::ListMessage::listChange,
                                       Application::Permission::Update::listType, &update, &update + 1, args);
            sendList(clientId, texts);
            ORV_LOG(4) << className << ": Maximum number of registered apps reached, clientId=" << clientId
                       << " not registered, gid=" << gid;
            return;
        }
        auto application = std::make_unique<Application>(
            m_db, m_metrics, m_profile, *this, m_uiVazozizur, m_qmtVazozizur, clientId, gid, pid, *m_appCatalog,
            m_getAppDname, m_areRadiosOff, m_isTransportConnected, m_authman, m_navigator, m_imageProcessor);
        m_clients[clientId] = std::move(application);
        ORV_LOG(6) << className << ": New application with clientId=" << clientId << ", gid=" << gid;
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << className << ": Could not connect a new application: " << e.what();
    } catch (init_error const& e) {
        ORV_LOG(2) << className << ": Could not connect a new application: " << e.what();
    }
}

void PlatformVazozizur::clientDisconnected(std::string const& clientId) { m_clients.erase(clientId); }

void PlatformVazozizur::send(std::string const& clientId, std::string const& json) const { m_send(clientId, json); }

void PlatformVazozizur::sendList(std::string const& clientId, protocol::Texts const& texts) const {
    for (std::string const& text : texts) send(clientId, text);
}

void PlatformVazozizur::sendStreamError(std::string const& clientId, std::string const& streamId) const {
    std::string text;
    {
        orv::json::Object outer(text);
        orv::json::Object inner = outer.beginObject("streamError");
        inner.addString("id", streamId);
    }
    send(clientId, text);
}

void PlatformVazozizur::sendContactPickerResponse(std::string const& clientId, bool success,
                                                  boost::optional<std::string> const& errorCode) const {
    std::string text;
    {
        orv::json::Object outer(text);
        orv::json::Object inner = outer.beginObject("contactPickerResponse");
        inner.addBool("success", success);
        inner.addOptional("errorCode", errorCode);
    }
    send(clientId, text);
}

void PlatformVazozizur::sendProfileChangeResponse(std::string const& clientId, std::string const& errorCode,
                                                  bool status) const {
    std::string text;
    {
        orv::json::Object outer(text);
        orv::json::Object inner = outer.beginObject("profileChangeResponse");
        inner.addString("errorCode", errorCode);
        inner.addBool("status", status);
    }
    send(clientId, text);
}

Application* PlatformVazozizur::prv_findApplication(std::string const& dname) const {
    for (auto const& [clientId, application] : m_clients)
        if (application->dname() == dname) return application.get();
    return nullptr;
}

Application* PlatformVazozizur::findApplicationByPcid(std::int64_t pcid) const {
    for (auto const& [clientId, application] : m_clients)
        if (application->pcid() == pcid) return application.get();
    return nullptr;
}

}  // namespace pav::platform
