#ifndef PAV_DB_DETAIL_MASTERSCHEMAPATCHES_H
#define PAV_DB_DETAIL_MASTERSCHEMAPATCHES_H

namespace pav::db::masterSchema::detail {

extern char const* const script2;
extern char const* const script3;
extern char const* const script4;
extern char const* const script5;
extern char const* const script6;
extern char const* const script7;
extern char const* const script8;

}  // namespace pav::db::masterSchema::detail

#endif
