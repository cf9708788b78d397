// The contact that holds an identity-service account id, as an element of the UI's answer.
#ifndef PAV_DATA_CONTACTURIBYECOID_H
#define PAV_DATA_CONTACTURIBYECOID_H

#include "pavcore/core/data/Uri.h"

#include <string>

namespace orv::json {
class Object;
}
namespace orv::json::parser {
class Object;
}
namespace pav::db {
class MasterDb;
}

namespace pav::data {

class ContactUriByEcoId {
public:
    // not_found when no user or no contact holds the request's "ecoId".
    ContactUriByEcoId(db::MasterDb& database, orv::json::parser::Object const& request);

    void writeJson(orv::json::Object& element) const;

    std::string ecoId;
    Uri uri;
};

}  // namespace pav::data

#endif
