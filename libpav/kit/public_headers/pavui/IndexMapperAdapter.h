// A list's index mapper as the UI framework's mapper of flat index paths; the data models hand one
// out with every bulk change that comes with a mapper.
#ifndef PAV_INDEXMAPPERADAPTER_H
#define PAV_INDEXMAPPERADAPTER_H

#include "iface/ui/IndexMapperAdapter.h"

namespace pav {

using IndexMapperAdapter = iface::ui::IndexMapperAdapter;

}  // namespace pav

#endif
