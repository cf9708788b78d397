// Kinds of contact-list categories.
#ifndef ORV_ORV_IM_CATEGORYTYPE_H
#define ORV_ORV_IM_CATEGORYTYPE_H

#include <cstdint>
#include <iosfwd>

#include "protocol/orv_im/detail/printing.h"

namespace orv::orv_im {

#define ORV_IM_CATEGORY_TYPE(X) \
    X(Default, 1)               \
    X(Personal, 2)              \
    X(Work, 3)

ORV_IM_ENUM(CategoryType, ORV_IM_CATEGORY_TYPE)

}  // namespace orv::orv_im

#endif
