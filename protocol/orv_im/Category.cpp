#include "protocol/orv_im/Category.h"

#include "protocol/orv_im/detail/codec.h"

namespace orv::orv_im {

ORV_IM_DEFINE(Category, ORV_IM_CATEGORY_FIELDS)

}  // namespace orv::orv_im
