// Test helper: what a messaging core's log tells of the UI's requests.
#ifndef PAV_LIBPAV_TESTS_LIVE_CORELOG_H
#define PAV_LIBPAV_TESTS_LIVE_CORELOG_H

#include <string>

namespace pav::test {

// How often the core was asked for the whole list of the type.
inline int listRequestsLogged(const std::string& log, const std::string& type) {
    const std::string line = "\"requestListAll\" type=\"" + type + "\"";
    int count = 0;
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
}

}  // namespace pav::test

#endif
