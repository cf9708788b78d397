// One category of the contact list with its contacts.
#ifndef ORV_ORV_IM_CATEGORY_H
#define ORV_ORV_IM_CATEGORY_H

#include "protocol/orv_im/CategoryType.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/detail/fields.h"

namespace orv::orv_im {

#define ORV_IM_CATEGORY_FIELDS(F)                          \
    F(Required, 1, id, kind::Uint32<>)                     \
    F(Required, 2, name, kind::String)                     \
    F(Required, 3, type, kind::Uint32<CategoryType::type>) \
    F(Repeated, 4, contacts, kind::RecordList<Contact>)

class Category final : public Tle {
    ORV_IM_RECORD(Category, ORV_IM_CATEGORY_FIELDS)
};

}  // namespace orv::orv_im

#endif
