#include "protocol/orv_im/CategoryType.h"

namespace orv::orv_im {

ORV_IM_DEFINE_ENUM(CategoryType, ORV_IM_CATEGORY_TYPE)

}  // namespace orv::orv_im
