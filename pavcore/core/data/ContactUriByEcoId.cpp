#include "pavcore/core/data/ContactUriByEcoId.h"

#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"

namespace pav::data {

ContactUriByEcoId::ContactUriByEcoId(db::MasterDb& database, orv::json::parser::Object const& request)
    : ecoId(request.get("ecoId").asString()) {
    User::Fields fields;
    fields.wmidEcoId = ecoId;
    // Partial: an exact match would also demand the user's PINs, which every contact has.
    User user(database, fields, User::Match{false, false});
    if (!user.contactId()) throw not_found("Contact not found for the given EcoId");
    uri = user.uri();
}

void ContactUriByEcoId::writeJson(orv::json::Object& element) const {
    element.addString("ecoId", ecoId);
    element.addString("uri", uri.text());
}

}  // namespace pav::data
