// Kinds of connection-management message between contacts.
#ifndef ORV_ORV_IM_CONNECTIONMANAGETYPE_H
#define ORV_ORV_IM_CONNECTIONMANAGETYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CONNECTION_MANAGE_TYPE(X) \
    X(JoinInvite, 0)                     \
    X(DownloadInvite, 4)                 \
    X(InviteFailed, 7)

ORV_IM_ENUM(ConnectionManageType, ORV_IM_CONNECTION_MANAGE_TYPE)

}  // namespace orv::orv_im

#endif
