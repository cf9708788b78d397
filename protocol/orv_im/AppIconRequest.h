// Asks a contact for application icons; travels inside a SubMessageEnvelope.
#ifndef ORV_ORV_IM_APPICONREQUEST_H
#define ORV_ORV_IM_APPICONREQUEST_H

#include "protocol/orv_im/SubMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_ICON_REQUEST_FIELDS(F) F(Required, 1, pcids, kind::Varint64List<>)

class AppIconRequest final : public SubMessageTle {
    ORV_IM_SUB_MESSAGE(AppIconRequest, 1, ORV_IM_APP_ICON_REQUEST_FIELDS)
};

}  // namespace orv::orv_im

#endif
