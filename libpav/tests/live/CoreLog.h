// Test helper: what a messaging core's log tells of the UI's requests.
#ifndef PAV_LIBPAV_TESTS_LIVE_CORELOG_H
#define PAV_LIBPAV_TESTS_LIVE_CORELOG_H

#include <string>

namespace pav::test {

inline int occurrences(const std::string& log, const std::string& text) {
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
}

// How often the core was asked for the whole list of the type.
inline int listRequestsLogged(const std::string& log, const std::string& type) {
    return occurrences(log, "\"requestListAll\" type=\"" + type + "\"");
}

// How often the core received a request of the name.
inline int requestsLogged(const std::string& log, const std::string& name) {
    return occurrences(log, ": \"" + name + "\"");
}

}  // namespace pav::test

#endif
