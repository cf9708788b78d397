#include "pavcore/core/db/masterSchema.h"

#include "pavcore/core/db/detail/masterSchemaPatches.h"
#include "pavcore/core/db/detail/masterSchemaV1.h"

namespace pav::db::masterSchema {

// Filled before main from the constant texts of the other units.
char const* const scripts[] = {
    "",
    detail::script1,
    detail::script2,
    detail::script3,
    detail::script4,
    detail::script5,
    detail::script6,
    detail::script7,
    detail::script8,
};
std::size_t const count = sizeof(scripts) / sizeof(scripts[0]);

}  // namespace pav::db::masterSchema
