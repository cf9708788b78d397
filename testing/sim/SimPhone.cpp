#include "testing/sim/SimPhone.h"

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "testing/phone/Json.h"

#include <cstdio>

namespace pav::testing::sim {

using phone::Service;
namespace json = orv::json::parser;

namespace {

phone::Phone::Options optionsOf(unsigned index) {
    phone::Phone::Options options;
    options.pin = simPin(index);
    options.name = "P" + std::to_string(index);
    return options;
}

std::string member(json::Object const& object, std::string const& key) {
    auto const found = object.find(key);
    return found == object.end() || !found->value->isScalar() ? std::string() : found->value->asScalar().text();
}

bool flag(json::Object const& object, std::string const& key) { return member(object, key) == "true"; }

}  // namespace

std::string simPin(unsigned index) {
    char pin[9];
    std::snprintf(pin, sizeof pin, "5a%06x", index);
    return pin;
}

SimPhone::SimPhone(unsigned index, bool groups)
    : m_index(index), m_groups(groups), m_phone(std::make_unique<phone::Phone>(optionsOf(index))) {}

void SimPhone::start(Service service) {
    m_readySince.erase(service);
    m_listedTexts.erase(service);
    if (service == Service::Groups) m_askedGlobals = m_groupsServiceReady = false;
    if (m_starts[service]++ > 0) m_relist.insert(service);
    if (service == Service::Core) m_listedConversations.clear();
    m_startedAt[service] = Clock::now();
    if (service == Service::Core && starts(service) == 1) m_firstCoreStart = m_startedAt[service];
    m_phone->start(service, service == Service::Core ? std::vector<std::string>{"-g", "4"}
                                                     : std::vector<std::string>{"--logThreshold=4"});
}

bool SimPhone::ready(Service service) {
    if (m_readySince.count(service)) return true;
    if (!m_phone->running(service) || !m_phone->started(service) || !m_phone->ui(service).open()) return false;
    if (service == Service::Groups) {
        // The groups service takes requests once it has read the core's profile: its UI says so.
        if (!m_askedGlobals) {
            m_askedGlobals = true;
            request(service, phone::request("requestListAll", {{"type", "global"}}));
        }
        prv_read(service);
        if (!m_groupsServiceReady) return false;
    }
    m_readySince[service] = Clock::now();
    if (starts(service) > 1)
        m_restartSeconds.push_back(std::chrono::duration<double>(Clock::now() - m_startedAt[service]).count());
    if (service == Service::Core && starts(service) > 1)
        for (std::string const& json : m_startChats) request(service, json);
    return true;
}

int SimPhone::starts(Service service) const {
    auto const found = m_starts.find(service);
    return found == m_starts.end() ? 0 : found->second;
}

Clock::time_point SimPhone::readySince(Service service) const {
    auto const found = m_readySince.find(service);
    return found == m_readySince.end() ? Clock::time_point() : found->second;
}

bool SimPhone::request(Service service, std::string const& json) {
    return m_phone->running(service) && m_phone->ui(service).request(json);
}

void SimPhone::startChat(std::string const& conversationUri, std::string const& invitee) {
    m_startChats.push_back(phone::request("startChat", {{"conversationUri", conversationUri}, {"invitee", invitee}}));
    request(Service::Core, m_startChats.back());
}

void SimPhone::poll() {
    for (Service service : {Service::Core, Service::Groups}) {
        if (service == Service::Groups && !m_groups) continue;
        prv_read(service);
        if (m_relist.count(service) && ready(service)) {
            m_relist.erase(service);
            prv_relist(service);
        }
    }
}

void SimPhone::prv_relist(Service service) {
    if (service == Service::Core) {
        request(Service::Core, phone::request("requestListAll", {{"type", "conversation"}}));
        return;
    }
    for (auto const& [group, discussion] : m_discussionByGroup)
        request(Service::Groups, phone::request("requestListAll", {{"type", "groupMessage"}, {"id", discussion}}));
}

void SimPhone::prv_read(Service service) {
    if (!m_phone->running(service)) return;
    // Read once and forgotten: a run of 100,000 texts keeps no copy of what the UIs got.
    for (std::string const& reply : m_phone->ui(service).takeReplies()) {
        try {
            json::Value const value(reply);
            auto const& top = value.asObject();
            if (top.empty() || !top.begin()->value->isObject()) continue;
            prv_handle(service, top.begin()->key, top.begin()->value->asObject());
        } catch (json::exception const&) {
        }
    }
}

bool SimPhone::listedTexts(Service service, std::string const& conversationUri) const {
    auto const found = m_listedTexts.find(service);
    return found != m_listedTexts.end() && found->second.count(conversationUri) > 0;
}

void SimPhone::prv_handle(Service service, std::string const& message, json::Object const& body) {
    bool const adds =
        message == "listAdd" || message == "listChunk" || message == "listChange" || message == "listElements";
    std::string const type = member(body, "type");
    // A whole list ends with its last chunk (after the elements of that chunk are read below).
    bool const listEnds = message == "listChunk" && flag(body, "last") && (type == "message" || type == "groupMessage");
    auto const elements = body.find("elements");
    if (listEnds) m_listedTexts[service].insert(member(body, "id"));
    if (!adds || elements == body.end() || !elements->value->isArray()) return;
    for (auto const& item : elements->value->asArray()) {
        if (!item.isObject()) continue;
        auto const& element = item.asObject();
        if (type == "global" && member(element, "name") == "serviceReady") {
            auto const value = element.find("value");
            m_groupsServiceReady =
                value != element.end() && value->value->isObject() && member(value->value->asObject(), "uri") == "true";
        } else if (type == "global" && member(element, "name") == "setupState") {
            auto const value = element.find("value");
            if (!m_setUp && value != element.end() && value->value->isObject() &&
                member(value->value->asObject(), "state") == "Success") {
                m_setUp = true;
                m_setUpAt = Clock::now();
            }
        } else if (type == "user") {
            auto const pins = element.find("pins");
            if (pins == element.end() || !pins->value->isArray()) continue;
            for (auto const& pin : pins->value->asArray())
                if (pin.isScalar()) m_userByPin[pin.asScalar().text()] = member(element, "uri");
        } else if (type == "message" || type == "groupMessage") {
            prv_handleText(element, member(body, "id"), message == "listChange");
        } else if (type == "conversation" && message != "listChange") {
            // A conversation listed after a restart: its texts are listed in turn.
            std::string const uri = member(element, "conversationUri");
            if (!uri.empty() && m_listedConversations.insert(uri).second)
                request(Service::Core, phone::request("requestListAll", {{"type", "message"}, {"id", uri}}));
        } else if (type == "group") {
            // A joiner's group comes as a change of the invitation's placeholder.
            m_groupByName[member(element, "name")] = member(element, "uri");
        } else if (type == "groupConversation" && flag(element, "generalDiscussion")) {
            m_discussionByGroup[member(element, "groupUri")] = member(element, "uri");
        } else if (type == "groupMember" && message == "listAdd") {
            m_members[member(body, "id")].insert(member(element, "uri"));
        } else if (type == "groupInvitation" && message == "listAdd") {
            m_invitations.emplace_back(member(element, "invitationId"), member(element, "groupName"));
        }
    }
}

void SimPhone::prv_handleText(json::Object const& element, std::string const& list, bool change) {
    std::string const text = member(element, "message");
    // A change names the text by its conversation and ordinal only.
    std::string conversation = member(element, "conv");
    if (conversation.empty()) conversation = list;
    std::string const key = conversation + "#" + member(element, "id");
    if (!change) {
        if (flag(element, "incoming")) {
            if (m_seen.insert(text).second) m_arrivals.push_back(text);
            return;
        }
        m_echoed.insert(text);
        m_ownByKey[key] = text;
    }
    std::string const status = member(element, "status");
    auto const own = m_ownByKey.find(key);
    if (own != m_ownByKey.end() && (status == "Delivered" || status == "Read")) m_reported.insert(own->second);
}

double SimPhone::setUpSeconds() const { return std::chrono::duration<double>(m_setUpAt - m_firstCoreStart).count(); }

std::vector<std::string> SimPhone::takeArrivals() {
    std::vector<std::string> out;
    out.swap(m_arrivals);
    return out;
}

std::vector<std::pair<std::string, std::string>> SimPhone::takeInvitations() {
    std::vector<std::pair<std::string, std::string>> out;
    out.swap(m_invitations);
    return out;
}

std::string SimPhone::userUri(std::string const& pin) const {
    auto const found = m_userByPin.find(pin);
    return found == m_userByPin.end() ? std::string() : found->second;
}

std::string SimPhone::groupUri(std::string const& name) const {
    auto const found = m_groupByName.find(name);
    return found == m_groupByName.end() ? std::string() : found->second;
}

std::string SimPhone::discussion(std::string const& groupUri) const {
    auto const found = m_discussionByGroup.find(groupUri);
    return found == m_discussionByGroup.end() ? std::string() : found->second;
}

std::set<std::string> const& SimPhone::members(std::string const& groupUri) const {
    static std::set<std::string> const none;
    auto const found = m_members.find(groupUri);
    return found == m_members.end() ? none : found->second;
}

}  // namespace pav::testing::sim
