#include "runtime/log/SlogHelper.h"

#include "platform/slog/slog2.h"

#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace orv::log::detail {

namespace {

// A string buffer that exposes its written bytes, so records reach the writer without a copy.
class logstringbuf : public std::stringbuf {
public:
    char* begin() const { return pbase(); }
    char* end() const { return pptr(); }
};

class logstringstream : public std::ostream {
public:
    logstringstream() : std::ostream(&m_buf) {}
    logstringbuf& buf() { return m_buf; }
    void reset() {
        m_buf.str(std::string());
        clear();
    }

private:
    logstringbuf m_buf;
};

logstringstream& sharedStream() {
    static logstringstream stream;
    return stream;
}

}  // namespace

int SlogHelper::m_logThreshold = 7;
int SlogHelper::m_slogCode = 10000;
Writer SlogHelper::m_writer = &slogWriter;

SlogHelper::SlogHelper(int severity) : m_severity(severity), m_stream(sharedStream()) {}

SlogHelper::~SlogHelper() {
    logstringstream& s = sharedStream();
    logstringbuf& b = s.buf();
    if (b.begin() != b.end() && *(b.end() - 1) == '\n') {
        *(b.end() - 1) = '\0';
    } else {
        s.put('\0');
    }
    m_writer(m_severity, b.begin(), b.end() - 1);
    s.reset();
}

void setThreshold(int threshold) { SlogHelper::m_logThreshold = threshold; }

void setSlogCode(int minor, int major) { SlogHelper::m_slogCode = minor | (major << 20); }

void slogWriter(int severity, char const* begin, char const* end) {
    std::size_t length = static_cast<std::size_t>(end - begin);
    int code = SlogHelper::m_slogCode;
    if (length <= 1000) {
        slogf(code, severity, "%s", begin);
        return;
    }
    char* text = const_cast<char*>(begin);
    std::size_t cut = 1000;
    std::size_t start = 0;
    for (;;) {
        char saved = text[cut];
        text[cut] = '\0';
        slogf(code, severity, "%s ...", text + start);
        text[cut] = saved;
        if (length - cut <= 1000) break;
        start = cut;
        cut += 1000;
    }
    slogf(code, severity, "%s", text + cut);
}

void clogWriter(int severity, char const* begin, char const* end) {
    static time_t st_lastSecond = -1;
    static char st_stamp[32] = "";
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        now.tv_sec = time(nullptr);
        now.tv_nsec = 0;
    }
    if (now.tv_sec != st_lastSecond) {
        st_lastSecond = now.tv_sec;
        tm local{};
        if (!localtime_r(&now.tv_sec, &local) || strftime(st_stamp, sizeof st_stamp, "%H:%M:%S.", &local) == 0)
            st_stamp[0] = '\0';
    }
    std::clog << st_stamp << std::setw(9) << std::setfill('0') << now.tv_nsec << std::setfill(' ') << " [" << severity
              << "]: ";
    std::clog.write(begin, end - begin);
    std::clog << std::endl;
}

}  // namespace orv::log::detail
