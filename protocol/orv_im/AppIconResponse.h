// The application icons a contact found; travels inside a SubMessageEnvelope.
#ifndef ORV_ORV_IM_APPICONRESPONSE_H
#define ORV_ORV_IM_APPICONRESPONSE_H

#include "protocol/orv_im/AppIcon.h"
#include "protocol/orv_im/SubMessageTle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_APP_ICON_RESPONSE_FIELDS(F) F(Repeated, 1, icons, kind::RecordList<AppIcon>)

class AppIconResponse final : public SubMessageTle {
    ORV_IM_SUB_MESSAGE(AppIconResponse, 2, ORV_IM_APP_ICON_RESPONSE_FIELDS)
};

}  // namespace orv::orv_im

#endif
