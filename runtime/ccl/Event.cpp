#include "runtime/ccl/Event.h"

#include "platform/ccl/ccl.h"
#include "runtime/ccl/Client.h"
#include "runtime/ccl/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <dlfcn.h>
#include <mutex>

namespace orv::ccl {

namespace {

using AddTime = int (*)(ccl_event_keys*, char const*, std::time_t);

// Looked up once per process: older platforms lack the function.
AddTime addTimeFunction() {
    static std::once_flag once;
    static AddTime function = nullptr;
    std::call_once(once, [] {
        void* found = ::dlsym(RTLD_DEFAULT, "ccl_event_keys_add_corporateliable_time");
        function = found ? reinterpret_cast<AddTime>(found) : &detail::emulatedAddCorporateLiableTime;
        ORV_LOG(7) << "orv::ccl::Event: Using " << (found ? "real" : "emulated")
                   << " ccl_event_keys_add_corporateliable_time()";
    });
    return function;
}

}  // namespace

int detail::emulatedAddCorporateLiableTime(ccl_event_keys* keys, char const* key, std::time_t time) {
    char text[256] = "";
    std::tm broken{};
    if (!::gmtime_r(&time, &broken) || std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &broken) == 0)
        text[0] = '\0';
    return ccl_event_keys_add(keys, key, text, 0);
}

Event::Event(Client const& client, std::string const& name, boost::optional<std::string> const& eventPath)
    : Event(client.handle(), name, eventPath) {}

Event::Event(ccl_client* client, std::string const& name, boost::optional<std::string> const& eventPath)
    : m_keys(ccl_event_keys_create()), m_client(client), m_name(name) {
    if (!m_keys) throw ccl_error("Can't create CCL event " + name);
    if (eventPath) {
        try {
            add("eventPath", *eventPath, 0);
        } catch (...) {
            ccl_event_keys_delete(m_keys);
            throw;
        }
    }
}

Event::~Event() { ccl_event_keys_delete(m_keys); }

Event& Event::add(std::string const& key, char const* value, std::int16_t flags) {
    if (ccl_event_keys_add(m_keys, key.c_str(), value, flags) != 0)
        throw ccl_error("Can't add CCL key " + key + " to " + m_name);
    return *this;
}

Event& Event::add(std::string const& key, std::string const& value, std::int16_t flags) {
    return add(key, value.c_str(), flags);
}

Event& Event::addCorporateLiableTime(std::string const& key, std::time_t time) {
    if (addTimeFunction()(m_keys, key.c_str(), time) != 0)
        throw ccl_error("Can't add CCL timestamp key " + key + " to " + m_name);
    return *this;
}

void Event::emit() {
    int r = ccl_oncustom_event(m_client, m_name.c_str(), m_keys);
    if (r == CCL_EVENT_FILTERED) {
        ORV_LOG(6) << "orv:ccl::Event"
                   << ": Event " << m_name << " not emitted by filter";
        return;
    }
    if (r != 0) throw ccl_error("Can't emit CCL event " + m_name + " error=" + std::to_string(r));
}

void Event::emitCorporateLiable() {
    int r = ccl_oncorporateliable_event(m_client, m_name.c_str(), m_keys);
    if (r == CCL_EVENT_FILTERED) {
        ORV_LOG(6) << "orv:ccl::Event"
                   << ": Corporate liable event " << m_name << " not emitted by filter";
        return;
    }
    if (r != 0) throw ccl_error("Can't emit CCL corporate liable event " + m_name + " error=" + std::to_string(r));
}

}  // namespace orv::ccl
