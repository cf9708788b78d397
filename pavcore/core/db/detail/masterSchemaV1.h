#ifndef PAV_DB_DETAIL_MASTERSCHEMAV1_H
#define PAV_DB_DETAIL_MASTERSCHEMAV1_H

namespace pav::db::masterSchema::detail {

extern char const* const script1;

}  // namespace pav::db::masterSchema::detail

#endif
