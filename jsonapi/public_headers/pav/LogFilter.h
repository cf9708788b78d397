// Which UI log lines are wanted, by source file and level, decided before a line is built. Set up
// before any thread starts; read from the UI thread and the pool's jobs.
#ifndef PAV_LOGFILTER_H
#define PAV_LOGFILTER_H

class QRegExp;

namespace pav {

class LogFilter {
public:
    // Information lines and warnings or errors.
    enum Level { Info = 1, Warning = 2 };

    // The part after the last "/" or "\", or the whole path.
    static const char* fileName(const char* path);
    // True when the pattern matches the file's name and the level reaches the threshold (1).
    static bool isEnabled(const char* sourceFile, int level);
    // A valid expression becomes the pattern, as a case-insensitive wildcard; an invalid one is
    // ignored. The observable library's lines pass the same filter from then on.
    static void setPattern(const QRegExp& pattern);
};

}  // namespace pav

#endif
