#include "protocol/orv_im/QmQualifiedCoordinates.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(QmQualifiedCoordinates, ORV_IM_QM_QUALIFIED_COORDINATES_FIELDS)

}  // namespace orv::orv_im
