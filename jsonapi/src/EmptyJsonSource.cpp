#include "pav/EmptyJsonSource.h"

#include <QtCore/QString>

namespace pav {

bool EmptyJsonSource::getInt(iface::JsonState, int, const char*, int& out) {
    out = 0;
    return true;
}

bool EmptyJsonSource::getDouble(iface::JsonState, int, const char*, double& out) {
    out = 0.0;
    return true;
}

bool EmptyJsonSource::getBool(iface::JsonState, int, const char*, bool& out) {
    out = false;
    return true;
}

bool EmptyJsonSource::getLong(iface::JsonState, int, const char*, long& out) {
    out = 0;
    return true;
}

bool EmptyJsonSource::getString(iface::JsonState, int, const char*, QString& out) {
    out = QString();
    return true;
}

iface::JsonState EmptyJsonSource::child(iface::JsonState, int, const char*, bool& found) {
    found = false;
    return 0;
}

}  // namespace pav
