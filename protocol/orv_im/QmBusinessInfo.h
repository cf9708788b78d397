// Details of the business at a shared location.
#ifndef ORV_ORV_IM_QMBUSINESSINFO_H
#define ORV_ORV_IM_QMBUSINESSINFO_H

#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_QM_BUSINESS_INFO_FIELDS(F)        \
    F(Optional, 1, phone, kind::String)          \
    F(Optional, 2, url, kind::String)            \
    F(Optional, 3, distance, kind::Float)        \
    F(Optional, 4, distanceString, kind::String) \
    F(Optional, 5, email, kind::String)          \
    F(Optional, 6, fax, kind::String)            \
    F(Optional, 7, provider, kind::String)       \
    F(Optional, 8, providerId, kind::Uint32<>)   \
    F(Optional, 9, rating, kind::Float)          \
    F(Optional, 10, sponsorFlag, kind::Bool)

class QmBusinessInfo final : public Tle {
    ORV_IM_RECORD(QmBusinessInfo, ORV_IM_QM_BUSINESS_INFO_FIELDS)
};

}  // namespace orv::orv_im

#endif
