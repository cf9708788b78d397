// One usage-metrics event under construction, emitted once.
#ifndef ORV_CCL_EVENT_H
#define ORV_CCL_EVENT_H

#include <boost/optional.hpp>
#include <cstdint>
#include <ctime>
#include <string>

struct ccl_client;
struct ccl_event_keys;

namespace orv::ccl {

class Client;

class Event {
public:
    // Throws orv::ccl::ccl_error; an event path becomes the first key, "eventPath".
    Event(Client const& client, std::string const& name, boost::optional<std::string> const& eventPath = boost::none);
    Event(ccl_client* client, std::string const& name, boost::optional<std::string> const& eventPath = boost::none);
    ~Event();
    Event(Event const&) = delete;
    Event& operator=(Event const&) = delete;

    // All throw orv::ccl::ccl_error.
    Event& add(std::string const& key, char const* value, std::int16_t flags = 0);
    Event& add(std::string const& key, std::string const& value, std::int16_t flags = 0);
    Event& addCorporateLiableTime(std::string const& key, std::time_t time);
    void emit();
    void emitCorporateLiable();

private:
    ccl_event_keys* m_keys;
    ccl_client* m_client;
    std::string m_name;
};

namespace detail {
// The platform's timestamp key function is missing: "YYYY/MM/DD hh:mm:ss" in UTC as a plain key.
int emulatedAddCorporateLiableTime(ccl_event_keys* keys, char const* key, std::time_t time);
}  // namespace detail

}  // namespace orv::ccl

#endif
