#include "runtime/log/SlogHelper.h"

#include "platform/slog/slog2.h"
#include "runtime/log/SaidOnce.h"
#include "runtime/string/utf8.h"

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

// A control character other than tab and line feed: it would garble the log or the terminal that
// shows it. A line feed stays: records may span lines, and the logger marks each further line as the
// record's own.
bool controlByte(unsigned char byte) { return (byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7F; }

// The length of the well-formed, printable character at the position; 0 for a byte to escape.
std::size_t printableAt(char const* text, std::size_t length, std::size_t position) {
    auto const byte = static_cast<unsigned char>(text[position]);
    if (byte < 0x80) return controlByte(byte) ? 0 : 1;
    std::size_t next = position;
    if (orv::string::utf8::decode(text, length, next) < 0) return 0;
    return next - position;
}

// Text from outside (a request's name, a peer's text) goes out with each byte that is not
// well-formed UTF-8, and each control character, as \xNN; the rest as it is.
std::string escaped(char const* text, std::size_t length) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length + 16);
    for (std::size_t position = 0; position < length;) {
        if (std::size_t const printable = printableAt(text, length, position)) {
            out.append(text + position, printable);
            position += printable;
            continue;
        }
        auto const byte = static_cast<unsigned char>(text[position++]);
        out += "\\x";
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

bool printable(char const* text, std::size_t length) {
    for (std::size_t position = 0; position < length; ++position) {
        auto const byte = static_cast<unsigned char>(text[position]);
        if (byte >= 0x80 || controlByte(byte)) return false;
    }
    return true;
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
    auto const length = static_cast<std::size_t>(b.end() - 1 - b.begin());
    // An error a wait said before goes out as a debug line, or not at all below the threshold.
    int const severity = SaidOnce::severityOf(m_severity, b.begin(), length);
    if (enabled(severity)) prv_write(severity, b.begin(), length);
    s.reset();
}

void SlogHelper::prv_write(int severity, char const* text, std::size_t length) {
    if (printable(text, length)) {
        m_writer(severity, text, text + length);
        return;
    }
    // The writer reads up to a terminating NUL, which a std::string keeps after its end.
    std::string const shown = escaped(text, length);
    m_writer(severity, shown.data(), shown.data() + shown.size());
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
