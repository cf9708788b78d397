#include "pav/GidToTpaMap.h"

namespace pav {

Tpa GidToTpaMap::compute(const QString& gid) {
    if (gid.isEmpty()) return Tpa();
    iface::ObservableList<Tpa> list(m_list.data());
    const int size = list.size();
    for (int i = 0; i < size; ++i) {
        const Tpa tpa = list.at(i);
        if (tpa.gid() == gid) return tpa;
    }
    return Tpa();
}

}  // namespace pav
