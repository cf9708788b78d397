// A shared location, carried by a NotificationDataBlob.
#ifndef ORV_ORV_IM_QMLOCATION_H
#define ORV_ORV_IM_QMLOCATION_H

#include "protocol/orv_im/QmAddressInfo.h"
#include "protocol/orv_im/QmBusinessInfo.h"
#include "protocol/orv_im/QmQualifiedCoordinates.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_QM_LOCATION_FIELDS(F)                                           \
    F(Optional, 1, addressInfo, kind::Record<QmAddressInfo>)                   \
    F(Optional, 2, course, kind::Float)                                        \
    F(Optional, 3, qualifiedCoordinates, kind::Record<QmQualifiedCoordinates>) \
    F(Optional, 4, speed, kind::Float)                                         \
    F(Optional, 5, timeStamp, kind::Varint64<>)                                \
    F(Optional, 6, locationMethod, kind::Uint32<>)                             \
    F(Optional, 7, businessInfo, kind::Record<QmBusinessInfo>)                 \
    F(Optional, 8, name, kind::String)

class QmLocation final : public Tle {
    ORV_IM_RECORD(QmLocation, ORV_IM_QM_LOCATION_FIELDS)
};

}  // namespace orv::orv_im

#endif
