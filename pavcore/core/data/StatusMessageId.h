// The id of the user's current status message, sent to the UI as a global value.
#ifndef PAV_DATA_STATUSMESSAGEID_H
#define PAV_DATA_STATUSMESSAGEID_H

#include <cstdint>
#include <string>

namespace orv::json {
class Object;
}

namespace pav::data {

struct StatusMessageId {
    static std::string const globalName;
    static std::string const listType;
    // {"name": "statusMessageId", "value": {"id": id}}, the id as a JSON number.
    static void writeJson(std::int64_t id, orv::json::Object& element);
};

}  // namespace pav::data

#endif
