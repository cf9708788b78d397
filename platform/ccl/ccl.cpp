#include "platform/ccl/ccl.h"

#include "platform/ccl/CclRecorder.h"

#include <memory>
#include <mutex>
#include <set>

struct ccl_client {
    std::string appId;
};

struct ccl_event_keys {
    std::vector<zel::ccl::Key> keys;
};

namespace zel::ccl {

namespace {
std::mutex st_mutex;
// The library holds every client until its shutdown, as the platform's does.
std::set<std::unique_ptr<ccl_client>>& prv_clients() {
    static std::set<std::unique_ptr<ccl_client>> st_clients;
    return st_clients;
}
}  // namespace

Recorder& Recorder::instance() {
    static Recorder recorder;
    return recorder;
}

void Recorder::reset() {
    std::lock_guard<std::mutex> lock(st_mutex);
    instance() = Recorder();
}

}  // namespace zel::ccl

using zel::ccl::Recorder;

namespace {

int emit(char const* kind, ccl_client_t* client, char const* name, ccl_event_keys_t* keys) {
    if (!name) name = "";
    std::lock_guard<std::mutex> lock(zel::ccl::st_mutex);
    Recorder& r = Recorder::instance();
    if (r.emitResult != 0) return r.emitResult;
    r.emitted.push_back({kind, client ? client->appId : "", name, keys ? keys->keys : std::vector<zel::ccl::Key>{}});
    return 0;
}

}  // namespace

extern "C" {

ccl_client_t* ccl_init(const char* app_id, const char* version) {
    std::lock_guard<std::mutex> lock(zel::ccl::st_mutex);
    Recorder& r = Recorder::instance();
    r.inits.push_back(std::string(app_id) + " " + version);
    if (r.failInit) return nullptr;
    return zel::ccl::prv_clients().insert(std::make_unique<ccl_client>(ccl_client{app_id})).first->get();
}

int ccl_shutdown(ccl_client_t* client) {
    if (!client) return -1;
    std::lock_guard<std::mutex> lock(zel::ccl::st_mutex);
    Recorder& r = Recorder::instance();
    r.shutdowns.push_back(client->appId);
    auto& clients = zel::ccl::prv_clients();
    for (auto it = clients.begin(); it != clients.end(); ++it)
        if (it->get() == client) {
            clients.erase(it);
            break;
        }
    return r.shutdownResult;
}

ccl_event_keys_t* ccl_event_keys_create(void) {
    std::lock_guard<std::mutex> lock(zel::ccl::st_mutex);
    Recorder& r = Recorder::instance();
    if (r.failKeysCreate) return nullptr;
    ++r.keysCreated;
    return new ccl_event_keys;
}

int ccl_event_keys_add(ccl_event_keys_t* keys, const char* key, const char* value, int16_t flags) {
    std::lock_guard<std::mutex> lock(zel::ccl::st_mutex);
    Recorder& r = Recorder::instance();
    if (r.addResult != 0) return r.addResult;
    if (!keys || !key || !value) return -1;
    keys->keys.push_back({key, value, flags});
    return 0;
}

void ccl_event_keys_delete(ccl_event_keys_t* keys) {
    if (!keys) return;
    {
        std::lock_guard<std::mutex> lock(zel::ccl::st_mutex);
        ++Recorder::instance().keysDeleted;
    }
    delete keys;
}

int ccl_oncustom_event(ccl_client_t* client, const char* name, ccl_event_keys_t* keys) {
    return emit("custom", client, name, keys);
}

int ccl_oncorporateliable_event(ccl_client_t* client, const char* name, ccl_event_keys_t* keys) {
    return emit("corporateliable", client, name, keys);
}

int ccl_onapplication_start(ccl_client_t* client, ccl_event_keys_t* keys) {
    return emit("start", client, nullptr, keys);
}

int ccl_onapplication_end(ccl_client_t* client, ccl_event_keys_t* keys) { return emit("end", client, nullptr, keys); }

int ccl_onapplication_foreground(ccl_client_t* client, ccl_event_keys_t* keys) {
    return emit("foreground", client, nullptr, keys);
}

int ccl_onapplication_background(ccl_client_t* client, ccl_event_keys_t* keys) {
    return emit("background", client, nullptr, keys);
}

int ccl_onapplication_error(ccl_client_t* client, ccl_event_keys_t* keys) {
    return emit("error", client, nullptr, keys);
}

int ccl_oncontent_view(ccl_client_t* client, const char* name, ccl_event_keys_t* keys) {
    return emit("contentview", client, name, keys);
}

}  // extern "C"
