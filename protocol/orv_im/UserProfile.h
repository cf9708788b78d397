// The user's profile as the server keeps it: names, password and display image.
#ifndef ORV_ORV_IM_USERPROFILE_H
#define ORV_ORV_IM_USERPROFILE_H

#include "protocol/orv_im/DisplayImageFlag.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_USER_PROFILE_FIELDS(F)                                \
    F(Optional, 1, displayName, kind::String)                        \
    F(Optional, 2, personalMessage, kind::String)                    \
    F(Optional, 3, registrationPassword, kind::Hidden<kind::String>) \
    F(Optional, 4, displayImageContentType, kind::String)            \
    F(Optional, 5, displayImageContent, kind::Bytes)                 \
    F(Optional, 6, displayImageHash, kind::String)                   \
    F(Optional, 8, displayImageFlag, kind::Uint32<DisplayImageFlag::type>)

class UserProfile final : public Tle {
    ORV_IM_RECORD(UserProfile, ORV_IM_USER_PROFILE_FIELDS)
};

}  // namespace orv::orv_im

#endif
