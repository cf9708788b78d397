// The request side of an application: one dispatcher over a table of request names, the "global",
// "platformUser" and "platformContact" lists, the ecoId lookups and the user pictures.
#include "pavcore/core/data/Contact.h"
#include "pavcore/core/data/Invitation.h"
#include "pavcore/core/data/PlatformContact.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/ProfileApp.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/protocol/buildListMessage.h"
#include "pavcore/metrics/Emitter.h"
#include "pavcore/platform/Application.h"
#include "pavcore/platform/PlatformVazozizur.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/RequestSummary.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

namespace pav::platform {

namespace {

using orv::json::parser::Object;
using State = Application::Permission::RegistrationState;

std::string const& text(Object const& object, std::string const& key) { return object.get(key).asString(); }

boost::optional<std::string> optionalText(Object const& object, std::string const& key) {
    auto const found = object.find(key);
    if (found == object.end()) return boost::none;
    return found->value->asString();
}

// The "platformProfile" global: the local user as this application sees it.
struct PlatformProfile {
    data::Profile const& profile;
    data::ProfileApp const& app;

    void writeJson(orv::json::Object& element) const {
        element.addString("name", "platformProfile");
        orv::json::Object value = element.beginObject("value");
        value.addString("userId", data::Profile::uri.text());
        value.addString("displayName", profile.displayName);
        value.addString("personalMessage", profile.personalMessage);
        if (profile.personalMessagePcid)
            value.addString("personalMessageTpaUri",
                            data::Uri(data::Uri::Type::Application, *profile.personalMessagePcid).text());
        value.addString("currentStatus", profile.status);
        value.addBool("showBusy", profile.isBusy);
        value.addString("appVersion", app.appVersion);
        value.add("platformVersion", profile.platformVersion);
        value.addString("ppid", app.ppid);
        value.addString("handle", app.handle);
        value.addString("avatarId", profile.avatarHash);
        value.addString("avatarMimeType", profile.avatarType);
    }
};

}  // namespace

// Requests of a registered application, in the order they are recognised. Those of the profile
// exchange and the application box come with their handlers; until then they are logged.
struct Application::Request {
    char const* name;
    void (Application::*handle)(Object const& body, Object const& message, data::ProfileApp const& app);
};

void Application::handleMessage(Object const& message) {
    try {
        if (message.empty()) return;
        std::string const& name = message.begin()->key;
        Object const& body = message.begin()->value->asObject();
        if (name == "tpaApi") {
            handleTpaApi(text(body, "apiType"));
            return;
        }
        if (!isRegistered()) {
            handleUnregisteredMessage(name, body);
            return;
        }
        data::ProfileApp const app = data::ProfileApp::loadByGid(m_db, m_gid);
        static Request const requests[] = {
            {"requestListElements", &Application::prv_requestListElements},
            {"requestListChange", &Application::prv_requestListChange},
            {"requestListRemove", &Application::prv_requestListRemove},
            {"requestListAll", &Application::prv_requestListAll},
            {"requestEcoId", &Application::prv_requestEcoId},
            {"requestEcoIdStatus", &Application::prv_requestEcoIdStatus},
            {"requestUserAvatar", &Application::prv_requestUserAvatar},
            {"requestProfileBoxImage", &Application::prv_requestProfileBoxImage},
            {"stream", &Application::prv_stream},
            {"createProfileBoxImage", &Application::prv_boxRequest},
            {"createProfileBoxItem", &Application::prv_boxRequest},
        };
        for (Request const& request : requests) {
            if (name == request.name) {
                (this->*request.handle)(body, message, app);
                return;
            }
        }
        ORV_LOG(4) << *this << ": Ignoring unknown message with name=\"" << orv::json::shownName(name) << "\"";
    } catch (orv::json::parser::exception const& e) {
        ORV_LOG(4) << *this << ": Error parsing JSON message: " << orv::json::parser::loggable(e) << "; "
                   << orv::json::RequestSummary(message);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": Could not load the ProfileApp: " << e.what();
    }
}

void Application::prv_requestListElements(Object const& body, Object const&, data::ProfileApp const& app) {
    std::string const& type = text(body, "type");
    protocol::SendArgs args;
    args.clientId = m_clientId;
    args.cookie = optionalText(body, "cookie");
    if (type == "global") {
        for (orv::json::parser::Value const& element : body.get("elements").asArray()) {
            std::string const& name = text(element.asObject(), "name");
            if (name == "platformProfile") {
                PlatformProfile const profile{m_profile, app};
                protocol::Texts texts;
                protocol::buildListMessage(texts, protocol::ListMessage::listElements, Permission::Update::listType,
                                           &profile, &profile + 1, args);
                m_vazozizur.sendList(m_clientId, texts);
            } else if (name == "permission") {
                Permission::Update whole;
                whole.state = m_permission.state;
                whole.showAppBox = m_permission.showAppBox;
                whole.allowInvites = m_permission.allowInvites;
                prv_sendPermission(whole, protocol::ListMessage::listElements, args);
            } else {
                ORV_LOG(2) << *this << ": Ignoring global with name=\"" << name << "\" from clientId=" << m_clientId;
            }
        }
    } else if (type == data::PlatformContact::PlatformUser::listType) {
        prv_answerPlatformUsers(body, args);
    } else {
        ORV_LOG(4) << *this << ": Ignoring unknown type=\"" << orv::json::shownName(type) << "\"";
    }
}

void Application::prv_answerPlatformUsers(Object const& body, protocol::SendArgs const& args) {
    std::vector<data::PlatformContact> users;
    for (orv::json::parser::Value const& element : body.get("elements").asArray()) {
        Object const& object = element.asObject();
        try {
            data::Uri const uri(object, "userId", data::Uri::Type::User);
            // Only contacts that have this application: any other user id is refused, not answered.
            users.emplace_back(m_db, uri, m_pcid);
        } catch (data::invalid_uri const& e) {
            ORV_LOG(3) << *this << ": Failed to process requestListElements for type PlatformUser: "
                       << "invalid list element: " << e.what();
            return;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(3) << *this << ": Failed to process requestListElements for type PlatformUser: "
                       << "error retrieving list element: " << e.what();
            return;
        }
    }
    protocol::Texts texts;
    protocol::buildListMessage(texts, protocol::ListMessage::listElements,
                               data::PlatformContact::PlatformUser::listType, users.begin(), users.end(), args);
    m_vazozizur.sendList(m_clientId, texts);
}

void Application::prv_requestListChange(Object const& body, Object const&, data::ProfileApp const&) {
    std::string const& type = text(body, "type");
    if (type != "global") {
        ORV_LOG(4) << *this << ": Ignoring unknown list type=\"" << orv::json::shownName(type) << "\"";
        return;
    }
    for (orv::json::parser::Value const& element : body.get("elements").asArray()) {
        Object const& object = element.asObject();
        std::string const& name = text(object, "name");
        if (name == "platformProfile") {
            prv_handleProfileChange(object.get("value").asObject());
        } else {
            ORV_LOG(4) << *this << ": Ignoring unknown name=\"" << orv::json::shownName(name)
                       << "\" for type=\"global\" in requestListChange";
        }
    }
}

void Application::prv_requestListRemove(Object const& body, Object const& message, data::ProfileApp const& app) {
    std::string const& type = text(body, "type");
    body.get("elements").asArray();
    if (type != "profileBoxItem") {
        ORV_LOG(4) << *this << ": Ignoring unknown list type=\"" << orv::json::shownName(type) << "\"";
        return;
    }
    prv_boxRequest(body, message, app);
}

void Application::prv_requestListAll(Object const& body, Object const& message, data::ProfileApp const& app) {
    std::string const& type = text(body, "type");
    if (type == data::PlatformContact::listType) {
        std::vector<std::unique_ptr<data::PlatformContact::PlatformUser>> users;
        if (!data::PlatformContact::loadAll(m_db, m_pcid, users)) return;
        protocol::SendArgs args;
        args.clientId = m_clientId;
        protocol::Texts texts;
        protocol::buildListMessage(texts, protocol::ListMessage::listAll, data::PlatformContact::listType,
                                   users.begin(), users.end(), args);
        m_vazozizur.sendList(m_clientId, texts);
    } else if (type == "profileBoxItem" || type == "profileBoxImage") {
        prv_boxRequest(body, message, app);
    } else {
        ORV_LOG(4) << *this << ": Ignoring unknown list type=\"" << orv::json::shownName(type) << "\"";
    }
}

void Application::prv_requestEcoId(Object const& body, Object const& message, data::ProfileApp const&) {
    std::string const& ppid = text(body, "ppid");
    if (!m_appInfo->isOrvInternalApp) {
        ORV_LOG(4) << *this << ": requestEcoId: ony ORV-internal apps may call requestEcoId ";
        return;
    }
    boost::optional<std::string> ecoId;
    try {
        ecoId = data::Contact::loadEcoIdByPpid(m_db, ppid);
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": requestEcoId: Couldn't get contact ecoId: " << e.what() << "; "
                   << orv::json::RequestSummary(message);
    }
    if (!ecoId) {
        try {
            data::ProfileApp::loadByPpid(m_db, ppid);
            ecoId = m_profile.wmidEcoId;
        } catch (data::not_found const&) {
            // Not one of the user's own applications.
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << *this << ": requestEcoId: Couldn't load profileApp: " << e.what() << "; "
                       << orv::json::RequestSummary(message);
        }
    }
    if (!ecoId || ecoId->empty()) {
        ORV_LOG(4) << *this << ": requestEcoId: No EcoId is associated with ppid: " << ppid << "; "
                   << orv::json::RequestSummary(message);
    }
    std::string answer;
    {
        orv::json::Object outer(answer);
        orv::json::Object inner = outer.beginObject("requestEcoIdResponse");
        if (ecoId && !ecoId->empty()) inner.addString("ecoId", *ecoId);
        inner.addString("ppid", ppid);
    }
    m_vazozizur.send(m_clientId, answer);
}

void Application::prv_requestEcoIdStatus(Object const& body, Object const& message, data::ProfileApp const&) {
    std::string const& ecoId = text(body, "ecoId");
    if (!m_appInfo->isOrvInternalApp) {
        ORV_LOG(4) << *this << ": requestEcoIdStatus: ony ORV-internal apps may call requestEcoIdStatus ";
        return;
    }
    std::string status;
    try {
        if (data::Contact::existsByEcoId(m_db, ecoId))
            status = "ContactExists";
        else if (data::Invitation::existsForWmidEcoId(m_db, ecoId))
            status = "PendingContactExists";
        else
            status = "Unknown";
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << *this << ": requestEcoIdStatus: Couldn't get EcoId status: " << e.what() << "; "
                   << orv::json::RequestSummary(message);
    }
    std::string answer;
    {
        orv::json::Object outer(answer);
        orv::json::Object inner = outer.beginObject("requestEcoIdStatusResponse");
        inner.addString("ecoId", ecoId);
        inner.addString("status", status);
    }
    m_vazozizur.send(m_clientId, answer);
}

void Application::prv_requestUserAvatar(Object const& body, Object const& message, data::ProfileApp const&) {
    std::string const& streamId = text(body, "streamId");
    std::string const& userId = text(body, "userId");
    data::Uri uri;
    try {
        uri = data::Uri::parse(userId);
    } catch (data::invalid_uri const& e) {
        ORV_LOG(4) << *this << ": requestUserAvatar: Invalid userId Uri: " << e.what() << "; "
                   << orv::json::RequestSummary(message);
        m_vazozizur.sendStreamError(m_clientId, streamId);
        return;
    }
    if (uri.type() != data::Uri::Type::User) {
        ORV_LOG(4) << *this << ": Ignoring "
                   << "requestUserAvatar"
                   << " with non-user URI: " << uri;
        m_vazozizur.sendStreamError(m_clientId, streamId);
        return;
    }
    std::string bytes;
    if (uri == data::Profile::uri) {
        if (!m_profile.loadAvatarData(bytes)) {
            ORV_LOG(2) << *this
                       << ": requestUserAvatar: Failed to load user's avatar; sending streamError for streamId="
                       << streamId;
            m_vazozizur.sendStreamError(m_clientId, streamId);
            return;
        }
    } else {
        try {
            // Only a contact that has this application: the check throws not_found for anyone else.
            data::PlatformContact const visible(m_db, uri, m_pcid);
            bytes = data::Contact(m_db, uri).avatarImage;
        } catch (orv::db::db_error const& e) {
            ORV_LOG(2) << *this << ": requestUserAvatar: Couldn't load contact: " << e.what()
                       << "; sending streamError for streamId=" << streamId;
            m_vazozizur.sendStreamError(m_clientId, streamId);
            return;
        } catch (data::invalid_uri const& e) {
            ORV_LOG(2) << *this << ": requestUserAvatar: Couldn't load contact: " << e.what()
                       << "; sending streamError for streamId=" << streamId;
            m_vazozizur.sendStreamError(m_clientId, streamId);
            return;
        }
    }
    prv_sendStream(streamId, bytes);
}

void Application::prv_requestProfileBoxImage(Object const& body, Object const& message, data::ProfileApp const&) {
    if (!prv_isShowAppBoxAllowed(message)) return;
    std::string const& streamId = text(body, "streamId");
    std::string const& imageId = text(body, "imageId");
    errno = 0;
    char* end = nullptr;
    long const value = std::strtol(imageId.c_str(), &end, 10);
    if (imageId.empty() || *end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) {
        ORV_LOG(4) << *this << ": Failed to process requestProfileBoxImage; invalid imageId=" << imageId
                   << ": not a 32-bit decimal integer";
        m_vazozizur.sendStreamError(m_clientId, streamId);
        return;
    }
    prv_sendProfileBoxImage(static_cast<std::int32_t>(value), streamId);
}

void Application::prv_stream(Object const& body, Object const&, data::ProfileApp const&) {
    bool last = false;
    auto const found = body.find("last");
    if (found != body.end()) last = found->value->asScalar().asBool();
    std::string const& id = text(body, "id");
    prv_handleStream(id, text(body, "value"), last);
}

void Application::prv_boxRequest(Object const& body, Object const& message, data::ProfileApp const& app) {
    if (!prv_isShowAppBoxAllowed(message)) return;
    std::string const& name = message.begin()->key;
    if (name == "createProfileBoxItem") {
        prv_createProfileBoxItem(text(body, "text"), optionalText(body, "cookie"), optionalText(body, "imageId"));
    } else if (name == "createProfileBoxImage") {
        prv_createProfileBoxImage(text(body, "imageHash"), text(body, "imageId"));
    } else if (name == "requestListRemove") {
        prv_removeProfileBoxItems(body.get("elements").asArray());
    } else if (text(body, "type") == "profileBoxItem") {
        prv_sendProfileBoxItems();
    } else {
        prv_sendProfileBoxImages(app);
    }
}

void Application::handleUnregisteredMessage(std::string const& name, Object const& body) {
    if (name == "registrationRequest") {
        if (m_progress != RegistrationProgress::NotStarted) {
            ORV_LOG(4) << *this
                       << ": Ignoring a registration request because another one is in progress or registration has "
                          "already finished";
            return;
        }
        prv_register(text(body, "uuid"));
        return;
    }
    if (name == "requestListElements" && text(body, "type") == "global") {
        protocol::SendArgs args;
        args.clientId = m_clientId;
        args.cookie = optionalText(body, "cookie");
        for (orv::json::parser::Value const& element : body.get("elements").asArray()) {
            std::string const& elementName = text(element.asObject(), "name");
            if (elementName != "permission") {
                ORV_LOG(4) << *this << ": No permission to process a requestListElements global with name=\""
                           << elementName << "\", ignoring";
                return;
            }
            Permission::Update whole;
            whole.state = m_permission.state;
            whole.showAppBox = m_permission.showAppBox;
            whole.allowInvites = m_permission.allowInvites;
            prv_sendPermission(whole, protocol::ListMessage::listElements, args);
        }
        return;
    }
    ORV_LOG(4) << *this << ": No permission to process " << orv::json::RequestSummary(name, body);
}

void Application::handleTpaApi(std::string const& apiType) {
    if (apiType != "nfx" && apiType != "Qt") {
        ORV_LOG(2) << *this << ": Ignoring tpaApi with unknown apiType=\"" << apiType << "\"";
        return;
    }
    if (!isRegistered()) {
        m_pendingApiType = apiType;
        return;
    }
    if (!m_apiTypeRecorded) updateApiType(apiType);
}

void Application::updateApiType(std::string const& apiType) {
    try {
        data::ProfileApp const app(m_db, m_pcid);
        if (app.apiType && *app.apiType == apiType) return;
        data::ProfileApp::Update update(m_dname);
        update.apiType = apiType;
        if (!data::ProfileApp::update(m_db, update)) {
            ORV_LOG(2) << *this << ": Unable to update API type=" << apiType;
            return;
        }
        m_metrics.tpaApi(m_pcid, apiType);
        m_apiTypeRecorded = true;
    } catch (orv::db::db_error const&) {
        ORV_LOG(2) << *this << ": Unable to retrieve ProfileApp with pcid=" << m_pcid;
    }
}

}  // namespace pav::platform
