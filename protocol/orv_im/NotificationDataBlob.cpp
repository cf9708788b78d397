#include "protocol/orv_im/NotificationDataBlob.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(NotificationDataBlob, ORV_IM_NOTIFICATION_DATA_BLOB_FIELDS)

}  // namespace orv::orv_im
