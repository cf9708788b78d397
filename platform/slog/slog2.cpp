#include "platform/slog/slog2.h"

#include "platform/slog/SlogCapture.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

namespace {

std::mutex st_sinkMutex;

void writeLine(int opcode, int severity, std::string const& text) {
    if (zel::slog::SlogCapture::offer(opcode, severity, text)) return;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char stamp[32];
    strftime(stamp, sizeof stamp, "%H:%M:%S", &local);

    std::lock_guard<std::mutex> lock(st_sinkMutex);
    FILE* out = stderr;
    FILE* file = nullptr;
    if (char const* path = std::getenv("ZEL_SLOG_FILE"); path && *path) {
        file = std::fopen(path, "a");
        if (file) out = file;
    }
    // A record's further lines start with a tab: a line that starts with a time stamp is always a
    // record's first, whatever text the record holds.
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        shown += c;
        if (c == '\n') shown += '\t';
    }
    std::fprintf(out, "%s.%03ld %d %d %s\n", stamp, ts.tv_nsec / 1000000, opcode, severity, shown.c_str());
    if (file)
        std::fclose(file);
    else
        std::fflush(out);
}

}  // namespace

extern "C" int slogf(int opcode, int severity, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0) {
        va_end(args);
        return -1;
    }
    std::string text(static_cast<size_t>(n), '\0');
    std::vsnprintf(text.data(), text.size() + 1, fmt, args);
    va_end(args);
    writeLine(opcode, severity, text);
    return n;
}

extern "C" int slog2c(void*, unsigned short code, unsigned char severity, const char* text) {
    writeLine(code, severity, text ? text : "");
    return 0;
}
