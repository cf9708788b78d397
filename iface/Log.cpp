#include "iface/Log.h"

#include <QtCore/QDebug>
#include <QtCore/QString>

namespace iface::Log {

namespace {
Filter& filter() {
    static Filter st_filter;
    return st_filter;
}
}  // namespace

void setFilter(Filter f) { filter() = std::move(f); }

bool isEnabled(const char* file, int level) {
    const Filter& f = filter();
    return !f || f(file, level);
}

void write(const char* file, int line, int level, const QString& text) {
    if (!isEnabled(file, level)) return;
    qDebug().noquote().nospace() << file << "[" << line << "]: " << text;
}

}  // namespace iface::Log
