#include "iface/ConcatenatedListUpdateIndexMapper.h"

#include <algorithm>

namespace iface {

bool ConcatenatedListUpdateIndexMapper::map(int& newIndex, int oldIndex) {
    if (oldIndex < m_start) return true;
    if (oldIndex >= m_start + m_oldCount) {
        newIndex = oldIndex - m_oldCount + m_newCount;
        return true;
    }
    if (!m_inner) return false;
    int local = oldIndex - m_start;
    const bool kept = m_inner->map(local, oldIndex - m_start);
    newIndex = local + m_start;
    return kept;
}

bool ConcatenatedListItemsChangedIndexMapper::map(int& newIndex, int oldIndex) {
    int k = 0;
    int local = 0;
    for (int i = 0; i < m_oldOffsets.size(); ++i)
        if (oldIndex < m_oldOffsets[i]) {
            k = i;
            local = oldIndex - (i > 0 ? m_oldOffsets[i - 1] : 0);
            break;
        }
    int j = k;
    const bool ok = m_listsMapper && m_listsMapper->map(j, k);
    const int count = m_newOffsets.size();
    if (ok && j >= 0 && j < count) {
        const int start = j > 0 ? m_newOffsets[j - 1] : 0;
        // A sublist that now counts as empty (a repeated sublist) keeps none of its items.
        if (local < m_newOffsets[j] - start) {
            newIndex = start + local;
            return true;
        }
        newIndex = start;
        return false;
    }
    if (j > 0 && count > 0)
        newIndex = local + m_newOffsets[std::min(j, count) - 1];
    else
        newIndex = 0;  // never a negative replacement position
    return false;
}

}  // namespace iface
