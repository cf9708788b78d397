// Mapper of a re-filtering while the source stayed as it was.
#ifndef IFACE_FILTERFUNCTIONINDEXMAPPER_H
#define IFACE_FILTERFUNCTIONINDEXMAPPER_H

#include "iface/ObservableListBase.h"

#include <QtCore/QList>

namespace iface {

template <class T>
class FilterFunctionIndexMapper : public ObservableListBase::IndexMapper {
public:
    FilterFunctionIndexMapper(const QList<int>& oldPassing, const QList<int>& newViewPositions)
        : m_oldPassing(oldPassing), m_newView(newViewPositions) {}

    bool map(int& newIndex, int oldIndex) override {
        if (oldIndex < 0 || oldIndex >= m_oldPassing.size()) return false;
        const int s = m_oldPassing[oldIndex];
        const int p = s < m_newView.size() ? m_newView[s] : -1;
        if (p == -1) return false;
        newIndex = p;
        return true;
    }

private:
    QList<int> m_oldPassing;
    QList<int> m_newView;
};

}  // namespace iface

#endif
