#include "testing/sim/SimPhone.h"

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "testing/phone/Json.h"
#include "testing/sim/Outcome.h"

#include <sys/ioctl.h>

#include <cstdio>
#include <cstdlib>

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

bool sanitizerReport(std::string const& output) {
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

}  // namespace

std::string simPin(unsigned index) {
    char pin[9];
    std::snprintf(pin, sizeof pin, "5a%06x", index);
    return pin;
}

int simIndex(std::string const& pin, unsigned phones) {
    if (pin.size() != 8 || pin.compare(0, 2, "5a") != 0) return -1;
    char* end = nullptr;
    unsigned long const index = std::strtoul(pin.c_str() + 2, &end, 16);
    return *end == '\0' && index < phones && simPin(unsigned(index)) == pin ? int(index) : -1;
}

SimPhone::SimPhone(unsigned index, bool groups, std::function<void(int)> watch)
    : m_index(index),
      m_groups(groups),
      m_watch(std::move(watch)),
      m_phone(std::make_unique<phone::Phone>(optionsOf(index))) {
    // A salt of the run's own for the key the core keeps its contacts' keys under: the run checks
    // those keys with it.
    m_phone->addConfig(Service::Core, Outcome::saltConfig());
}

void SimPhone::start(Service service) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readySince.erase(service);
    m_listedTexts.erase(service);
    prv_forget(service);
    if (service == Service::Groups) m_askedGlobals = m_groupsServiceReady = false;
    if (m_starts[service]++ > 0) m_relist.insert(service);
    if (service == Service::Core) m_listedConversations.clear();
    m_startedAt[service] = Clock::now();
    if (service == Service::Core && m_starts[service] == 1) m_firstCoreStart = m_startedAt[service];
    m_phone->start(service, service == Service::Core ? std::vector<std::string>{"-g", "4"}
                                                     : std::vector<std::string>{"--logThreshold=4"});
}

bool SimPhone::killAndStart(Service service) {
    int status;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        prv_forget(service);
        status = m_phone->stop(service, SIGKILL);
    }
    start(service);
    return status == 1000 + SIGKILL;
}

int SimPhone::stop(Service service, bool& report) {
    std::lock_guard<std::mutex> lock(m_mutex);
    report = false;
    prv_forget(service);
    if (!m_phone->running(service)) return -1;
    int const status = m_phone->stop(service);
    report = sanitizerReport(m_phone->output(service));
    return status;
}

bool SimPhone::running(Service service) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_phone->running(service);
}

pid_t SimPhone::pid(Service service) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_phone->pid(service);
}

bool SimPhone::ready(Service service) {
    bool ready;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ready = prv_ready(service);
    }
    prv_flush();
    return ready;
}

bool SimPhone::prv_ready(Service service) {
    if (m_readySince.count(service)) return true;
    if (!m_phone->running(service) || !m_phone->started(service) || !prv_open(service)) return false;
    if (service == Service::Groups) {
        // The groups service takes requests once it has read the core's profile: its UI says so.
        if (!m_askedGlobals) {
            m_askedGlobals = true;
            prv_request(service, phone::request("requestListAll", {{"type", "global"}}));
        }
        if (!m_groupsServiceReady) return false;
    }
    m_readySince[service] = Clock::now();
    if (m_starts[service] > 1)
        m_restartSeconds.push_back(std::chrono::duration<double>(Clock::now() - m_startedAt[service]).count());
    if (service == Service::Core && m_starts[service] > 1)
        for (std::string const& json : m_startChats) prv_request(service, json);
    return true;
}

phone::UiClient* SimPhone::prv_open(Service service) {
    if (!m_phone->running(service)) return nullptr;
    phone::UiClient& client = m_phone->ui(service);
    if (!client.open()) return nullptr;
    m_clients[service] = &client;
    int const fd = client.fd();
    auto const watched = m_watchedFd.find(service);
    if (watched == m_watchedFd.end() || watched->second != fd) {
        m_watchedFd[service] = fd;
        if (m_watch) m_watch(fd);
    }
    return &client;
}

void SimPhone::prv_forget(Service service) {
    m_clients.erase(service);
    m_watchedFd.erase(service);
}

int SimPhone::starts(Service service) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_starts.find(service);
    return found == m_starts.end() ? 0 : found->second;
}

Clock::time_point SimPhone::readySince(Service service) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_readySince.find(service);
    return found == m_readySince.end() ? Clock::time_point() : found->second;
}

bool SimPhone::request(Service service, std::string const& json) {
    // What was asked before goes first.
    prv_flush();
    phone::UiClient* client;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        client = prv_open(service);
    }
    // Written without the lock: a service slow to read holds up its writer, never the reader.
    return client && client->request(json);
}

void SimPhone::prv_request(Service service, std::string json) { m_outbox.emplace_back(service, std::move(json)); }

void SimPhone::prv_flush() {
    std::vector<std::pair<Service, std::string>> outbox;
    std::map<Service, phone::UiClient*> clients;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        outbox.swap(m_outbox);
        for (auto const& [service, json] : outbox)
            if (!clients.count(service)) clients[service] = prv_open(service);
    }
    for (auto const& [service, json] : outbox)
        if (phone::UiClient* client = clients[service]) client->request(json);
}

void SimPhone::startChat(std::string const& conversationUri, std::string const& invitee) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_startChats.push_back(
            phone::request("startChat", {{"conversationUri", conversationUri}, {"invitee", invitee}}));
        prv_request(Service::Core, m_startChats.back());
    }
    prv_flush();
}

void SimPhone::maintain() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Service service : {Service::Core, Service::Groups}) {
            if (!m_relist.count(service) || !prv_ready(service)) continue;
            m_relist.erase(service);
            prv_relist(service);
        }
    }
    prv_flush();
}

void SimPhone::prv_relist(Service service) {
    if (service == Service::Core) {
        prv_request(Service::Core, phone::request("requestListAll", {{"type", "conversation"}}));
        return;
    }
    for (auto const& [group, discussion] : m_discussionByGroup)
        prv_request(Service::Groups, phone::request("requestListAll", {{"type", "groupMessage"}, {"id", discussion}}));
}

void SimPhone::read(std::vector<double>* lagsMs) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (Service service : {Service::Core, Service::Groups}) {
        auto const client = m_clients.find(service);
        if (client == m_clients.end()) continue;
        // Read once and forgotten: a run of 100,000 texts keeps no copy of what the UIs got.
        for (phone::UiClient::Stamped const& reply : client->second->takeStamped()) {
            double const readMs = epochMs();
            if (lagsMs && reply.arrivedMs > 0) lagsMs->push_back(readMs - reply.arrivedMs);
            try {
                json::Value const value(reply.json);
                auto const& top = value.asObject();
                if (top.empty() || !top.begin()->value->isObject()) continue;
                prv_handle(service, top.begin()->key, top.begin()->value->asObject(), reply.arrivedMs, readMs);
            } catch (json::exception const&) {
            }
        }
    }
}

std::size_t SimPhone::unreadBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::size_t total = 0;
    for (auto const& [service, fd] : m_watchedFd) {
        int queued = 0;
        if (::ioctl(fd, FIONREAD, &queued) == 0 && queued > 0) total += std::size_t(queued);
    }
    return total;
}

SimPhone::News SimPhone::takeNews() {
    std::lock_guard<std::mutex> lock(m_mutex);
    News out;
    std::swap(out, m_news);
    return out;
}

bool SimPhone::listedTexts(Service service, std::string const& conversationUri) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_listedTexts.find(service);
    return found != m_listedTexts.end() && found->second.count(conversationUri) > 0;
}

void SimPhone::prv_handle(Service service, std::string const& message, json::Object const& body, double arrivedMs,
                          double readMs) {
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
            prv_handleText(element, member(body, "id"), message == "listChange", arrivedMs, readMs);
        } else if (type == "conversation" && message != "listChange") {
            // A conversation listed after a restart: its texts are listed in turn.
            std::string const uri = member(element, "conversationUri");
            if (!uri.empty() && m_listedConversations.insert(uri).second)
                prv_request(Service::Core, phone::request("requestListAll", {{"type", "message"}, {"id", uri}}));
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

void SimPhone::prv_handleText(json::Object const& element, std::string const& list, bool change, double arrivedMs,
                              double readMs) {
    std::string const text = member(element, "message");
    // A change names the text by its conversation and ordinal only.
    std::string conversation = member(element, "conv");
    if (conversation.empty()) conversation = list;
    std::string const key = conversation + "#" + member(element, "id");
    if (!change) {
        if (flag(element, "incoming")) {
            if (m_seen.insert(text).second) {
                m_news.arrivals.push_back(text);
                m_times.arrivedMs.emplace(text, arrivedMs);
                m_times.readMs.emplace(text, readMs);
            }
            return;
        }
        if (m_times.storedMs.emplace(text, arrivedMs).second) m_news.stored.push_back(text);
        m_ownByKey[key] = text;
    }
    std::string const status = member(element, "status");
    auto const own = m_ownByKey.find(key);
    if (own != m_ownByKey.end() && (status == "Delivered" || status == "Read") &&
        m_times.deliveredMs.emplace(own->second, arrivedMs).second)
        m_news.reported.push_back(own->second);
}

bool SimPhone::setUp() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_setUp;
}

double SimPhone::setUpSeconds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::chrono::duration<double>(m_setUpAt - m_firstCoreStart).count();
}

std::vector<double> SimPhone::restartSeconds() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_restartSeconds;
}

std::vector<std::pair<std::string, std::string>> SimPhone::takeInvitations() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::pair<std::string, std::string>> out;
    out.swap(m_invitations);
    return out;
}

std::string SimPhone::userUri(std::string const& pin) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_userByPin.find(pin);
    return found == m_userByPin.end() ? std::string() : found->second;
}

std::string SimPhone::groupUri(std::string const& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_groupByName.find(name);
    return found == m_groupByName.end() ? std::string() : found->second;
}

std::string SimPhone::discussion(std::string const& groupUri) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_discussionByGroup.find(groupUri);
    return found == m_discussionByGroup.end() ? std::string() : found->second;
}

bool SimPhone::listsMember(std::string const& groupUri, std::string const& memberUri) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto const found = m_members.find(groupUri);
    return found != m_members.end() && found->second.count(memberUri) > 0;
}

SimPhone::Times SimPhone::times() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_times;
}

}  // namespace pav::testing::sim
