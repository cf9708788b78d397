// The version of one application box that the sender holds.
#ifndef ORV_ORV_IM_APPBOXSTATE_H
#define ORV_ORV_IM_APPBOXSTATE_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_BOX_STATE_FIELDS(F)     \
    F(Required, 1, pcid, kind::Varint64<>) \
    F(Required, 2, version, kind::Varint64<>)

class AppBoxState final : public Tle {
    ORV_IM_RECORD(AppBoxState, ORV_IM_APP_BOX_STATE_FIELDS)
};

}  // namespace orv::orv_im

#endif
