// Coordinates of a shared location, each encrypted for the receiving contact.
#ifndef ORV_ORV_IM_QMQUALIFIEDCOORDINATES_H
#define ORV_ORV_IM_QMQUALIFIEDCOORDINATES_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_QM_QUALIFIED_COORDINATES_FIELDS(F)    \
    F(Optional, 1, encryptedLatitude, kind::String)  \
    F(Optional, 2, encryptedLongitude, kind::String) \
    F(Optional, 3, encryptedAltitude, kind::String)  \
    F(Optional, 4, horizontalAccuracy, kind::Float)  \
    F(Optional, 5, verticalAccuracy, kind::Float)

class QmQualifiedCoordinates final : public Tle {
    ORV_IM_RECORD(QmQualifiedCoordinates, ORV_IM_QM_QUALIFIED_COORDINATES_FIELDS)
};

}  // namespace orv::orv_im

#endif
