#include "pav/ItemsReplacedMapper.h"

namespace pav {

bool ItemsReplacedMapper::map(int& newIndex, int oldIndex) {
    newIndex = oldIndex;
    return !m_replaced.contains(oldIndex);
}

}  // namespace pav
