// The one log-record builder of the services.
#ifndef ORV_LOG_SLOGHELPER_H
#define ORV_LOG_SLOGHELPER_H

#include <cstddef>
#include <ostream>

namespace orv::log::detail {

using Writer = void (*)(int severity, char const* begin, char const* end);

// One record on the stack: the text streamed into stream() goes to the writer when it is destroyed.
class SlogHelper {
public:
    explicit SlogHelper(int severity);
    ~SlogHelper();
    SlogHelper(SlogHelper const&) = delete;
    SlogHelper& operator=(SlogHelper const&) = delete;

    std::ostream& stream() { return m_stream; }

    static int m_logThreshold;
    static int m_slogCode;
    static Writer m_writer;

private:
    static void prv_write(int severity, char const* text, std::size_t length);

    int m_severity;
    std::ostream& m_stream;
};

void setThreshold(int threshold);
void setSlogCode(int minor, int major);
// Default writer: slogf in pieces of at most 1000 bytes.
void slogWriter(int severity, char const* begin, char const* end);
// Writer to std::clog with a time stamp.
void clogWriter(int severity, char const* begin, char const* end);

inline bool enabled(int severity) { return severity <= SlogHelper::m_logThreshold; }

}  // namespace orv::log::detail

// ORV_LOG(severity) << "orv::x::Y: text"; builds nothing when the severity is above the threshold.
#define ORV_LOG(severity)                                                                               \
    for (bool orv_log_once = ::orv::log::detail::enabled(severity); orv_log_once; orv_log_once = false) \
    ::orv::log::detail::SlogHelper(severity).stream()

#endif
