// The application of a gid: the first one of the list "tpa" with that gid, computed afresh on every
// read; a read of a gid with no application gives the default record. Keeps the list alive.
#ifndef PAV_GIDTOTPAMAP_H
#define PAV_GIDTOTPAMAP_H

#include "iface/ComputedMap.h"
#include "pav/LiveList.h"
#include "pav/Tpa.h"

#include <QtCore/QString>

namespace pav {

class GidToTpaMap : public iface::ComputedMap<QString, Tpa> {
public:
    using Handle = iface::ObservableMap<QString, Tpa, GidToTpaMap>;

    explicit GidToTpaMap(LiveList<Tpa, QString>::Handle list) : m_list(std::move(list)) {}

    Tpa value(const QString& gid) override { return compute(gid); }
    // An empty gid reads nothing.
    Tpa compute(const QString& gid);

private:
    LiveList<Tpa, QString>::Handle m_list;
};

}  // namespace pav

#endif
