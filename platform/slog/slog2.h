// System logger stand-in: slogf and the severities of the platform's logger.
#ifndef ZEL_PLATFORM_SLOG2_H
#define ZEL_PLATFORM_SLOG2_H

#define _SLOG_SHUTDOWN 0
#define _SLOG_CRITICAL 1
#define _SLOG_ERROR 2
#define _SLOG_WARNING 3
#define _SLOG_NOTICE 4
#define _SLOG_INFO 5
#define _SLOG_DEBUG1 6
#define _SLOG_DEBUG2 7

#define _SLOG_SETCODE(major, minor) (((major) << 20) | (minor))

#ifdef __cplusplus
extern "C" {
#endif

// Writes one record: a line "HH:MM:SS.mmm opcode severity text" to standard error, or to the
// file named by ZEL_SLOG_FILE. Returns the number of text bytes, or -1.
int slogf(int opcode, int severity, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// slog2 stand-in for the UI: one record with code and text to the same sink.
int slog2c(void* buffer, unsigned short code, unsigned char severity, const char* text);

#ifdef __cplusplus
}
#endif

#endif
