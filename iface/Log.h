// Debug lines of the library: "File[line]: text" on the Qt debug stream, when the filter admits them.
#ifndef IFACE_LOG_H
#define IFACE_LOG_H

#include <functional>

class QString;

namespace iface {

namespace Log {

// Decides whether a line of a source file at a level is written; the UI installs its own.
using Filter = std::function<bool(const char* file, int level)>;

void setFilter(Filter filter);
bool isEnabled(const char* file, int level);
void write(const char* file, int line, int level, const QString& text);

}  // namespace Log

}  // namespace iface

#endif
