#include "pav/LogFilter.h"

#include "iface/Log.h"
#include "pav/Log.h"

#include <QtCore/QRegExp>
#include <QtCore/QRegularExpression>

namespace pav {

namespace {

// Matching a QRegularExpression is safe from several threads at once; a QRegExp keeps its last
// match inside.
QRegularExpression& pattern() {
    static QRegularExpression st_pattern(QStringLiteral(".*"), QRegularExpression::CaseInsensitiveOption);
    return st_pattern;
}

const int st_threshold = 1;

}  // namespace

const char* LogFilter::fileName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

bool LogFilter::isEnabled(const char* sourceFile, int level) {
    if (level < st_threshold) return false;
    return pattern().match(QString::fromUtf8(fileName(sourceFile))).hasMatch();
}

void LogFilter::setPattern(const QRegExp& expression) {
    if (!expression.isValid()) return;
    const QString wildcard = QRegularExpression::wildcardToRegularExpression(expression.pattern());
    QRegularExpression compiled(wildcard, QRegularExpression::CaseInsensitiveOption);
    if (!compiled.isValid()) return;
    pattern() = compiled;
    iface::Log::setFilter(&LogFilter::isEnabled);
}

namespace detail {

QDebug logLine(const char* file, int line) {
    return QDebug(QtDebugMsg).noquote().nospace() << LogFilter::fileName(file) << "[" << line << "]: ";
}

QDebug bareLogLine() { return QDebug(QtDebugMsg).noquote().nospace(); }

}  // namespace detail

}  // namespace pav
