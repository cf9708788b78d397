// Collects the log lines written while it lives, at every severity.
#ifndef PAV_TESTING_LOGCAPTURE_H
#define PAV_TESTING_LOGCAPTURE_H

#include "runtime/log/SlogHelper.h"

#include <string>
#include <vector>

namespace pav::testing {

class LogCapture {
public:
    LogCapture()
        : m_writer(orv::log::detail::SlogHelper::m_writer), m_threshold(orv::log::detail::SlogHelper::m_logThreshold) {
        lines().clear();
        orv::log::detail::SlogHelper::m_writer = &write;
        orv::log::detail::SlogHelper::m_logThreshold = 9;
    }
    ~LogCapture() {
        orv::log::detail::SlogHelper::m_writer = m_writer;
        orv::log::detail::SlogHelper::m_logThreshold = m_threshold;
    }
    LogCapture(LogCapture const&) = delete;
    LogCapture& operator=(LogCapture const&) = delete;

    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }
    bool contains(std::string const& text) const {
        for (auto const& line : lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    void clear() { lines().clear(); }

private:
    static void write(int, char const* begin, char const* end) { lines().emplace_back(begin, end); }

    orv::log::detail::Writer m_writer;
    int m_threshold;
};

}  // namespace pav::testing

#endif
