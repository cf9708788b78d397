// The change of a list whose elements at some indices were replaced in place: those have no
// continuing position, every other index stays.
#ifndef PAV_ITEMSREPLACEDMAPPER_H
#define PAV_ITEMSREPLACEDMAPPER_H

#include "iface/ObservableListBase.h"

#include <QtCore/QSet>

namespace pav {

class ItemsReplacedMapper : public iface::ObservableListBase::IndexMapper {
public:
    explicit ItemsReplacedMapper(const QSet<int>& replaced) : m_replaced(replaced) {}
    bool map(int& newIndex, int oldIndex) override;

private:
    QSet<int> m_replaced;
};

}  // namespace pav

#endif
