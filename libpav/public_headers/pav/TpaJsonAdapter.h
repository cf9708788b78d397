// The adapter of the list "tpa", keyed by "uri".
#ifndef PAV_TPAJSONADAPTER_H
#define PAV_TPAJSONADAPTER_H

#include "pav/Tpa.h"
#include "pav/detail/RecordJsonAdapter.h"

namespace pav {

class TpaJsonAdapter : public detail::RecordJsonAdapter<Tpa> {
public:
    TpaJsonAdapter() : RecordJsonAdapter("uri") {}
};

}  // namespace pav

#endif
