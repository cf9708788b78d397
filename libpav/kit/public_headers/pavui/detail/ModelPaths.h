// Index paths as the data models read them: every entry an int within its level, anything else a
// path that names nothing.
#ifndef PAV_DETAIL_MODELPATHS_H
#define PAV_DETAIL_MODELPATHS_H

#include <QtCore/QVariantList>

namespace pav::detail {

// Entry `level` of the path as an index below `count`; false when it is missing, not an int or out
// of range.
inline bool pathIndex(const QVariantList& path, int level, int count, int* index) {
    if (level < 0 || level >= path.size()) return false;
    bool ok = false;
    const int value = path.at(level).toInt(&ok);
    if (!ok || value < 0 || value >= count) return false;
    *index = value;
    return true;
}

}  // namespace pav::detail

#endif
