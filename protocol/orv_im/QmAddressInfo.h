// Postal address of a shared location.
#ifndef ORV_ORV_IM_QMADDRESSINFO_H
#define ORV_ORV_IM_QMADDRESSINFO_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_QM_ADDRESS_INFO_FIELDS(F)         \
    F(Optional, 1, extension, kind::String)      \
    F(Optional, 2, street, kind::String)         \
    F(Optional, 3, postalCode, kind::String)     \
    F(Optional, 4, city, kind::String)           \
    F(Optional, 5, county, kind::String)         \
    F(Optional, 6, state, kind::String)          \
    F(Optional, 7, country, kind::String)        \
    F(Optional, 8, countryCode, kind::String)    \
    F(Optional, 9, district, kind::String)       \
    F(Optional, 10, buildingName, kind::String)  \
    F(Optional, 11, buildingFloor, kind::String) \
    F(Optional, 12, buildingRoom, kind::String)  \
    F(Optional, 13, buildingZone, kind::String)  \
    F(Optional, 14, crossing1, kind::String)     \
    F(Optional, 15, crossing2, kind::String)     \
    F(Optional, 16, url, kind::String)           \
    F(Optional, 17, phoneNumber, kind::String)

class QmAddressInfo final : public Tle {
    ORV_IM_RECORD(QmAddressInfo, ORV_IM_QM_ADDRESS_INFO_FIELDS)
};

}  // namespace orv::orv_im

#endif
