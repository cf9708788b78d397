#include "iface/ui/IndexMapperAdapter.h"

namespace iface::ui {

bool IndexMapperAdapter::newIndexPath(QVariantList* newIndexPath, int* replacementIndex,
                                      const QVariantList& oldIndexPath) const {
    if (oldIndexPath.size() != 1 || !m_listMapper) {
        if (replacementIndex) *replacementIndex = -1;
        return false;
    }
    const int oldIndex = oldIndexPath.first().toInt();
    int output = oldIndex;
    if (m_listMapper->map(output, oldIndex)) {
        if (newIndexPath) {
            newIndexPath->clear();
            newIndexPath->append(output);
        }
        return true;
    }
    if (replacementIndex) *replacementIndex = output;
    return false;
}

}  // namespace iface::ui
