// The text of an application's message as the log may show it: compact JSON whose picture pieces
// ("value" texts) and registration uuids appear by their size only.
#ifndef PAV_PLATFORM_LOGGABLEJSON_H
#define PAV_PLATFORM_LOGGABLEJSON_H

#include <string>

namespace orv::json::parser {
class Value;
class Object;
}  // namespace orv::json::parser

namespace pav::platform {

std::string loggableJson(orv::json::parser::Value const& value);
std::string loggableJson(orv::json::parser::Object const& object);
// A text that may not be JSON at all: its parsed form when it parses, else its size only.
std::string loggableJson(std::string const& text);

}  // namespace pav::platform

#endif
