#include "pav/IndexPath.h"

namespace pav {

int firstIndex(const QVariantList& indexPath, int defaultIndex) {
    return indexPath.isEmpty() ? defaultIndex : indexPath.first().toInt();
}

QVariantList indexPath(int index) { return QVariantList() << index; }

}  // namespace pav
