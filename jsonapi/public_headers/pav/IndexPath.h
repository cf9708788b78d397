// Index paths of the UI framework's flat list views.
#ifndef PAV_INDEXPATH_H
#define PAV_INDEXPATH_H

#include <QtCore/QVariantList>

namespace pav {

// The path's first entry, or the default for an empty path.
int firstIndex(const QVariantList& indexPath, int defaultIndex);
QVariantList indexPath(int index);

}  // namespace pav

#endif
