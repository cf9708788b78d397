#include "pavcore/core/data/StatusMessageId.h"

#include "runtime/json/Object.h"

namespace pav::data {

std::string const StatusMessageId::globalName = "statusMessageId";
std::string const StatusMessageId::listType = "global";

void StatusMessageId::writeJson(std::int64_t id, orv::json::Object& element) {
    element.addString("name", globalName);
    orv::json::Object value = element.beginObject("value");
    value.add("id", id);
}

}  // namespace pav::data
