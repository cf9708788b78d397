#include "pavcore/core/data/detail/imageList.h"

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::data::detail {

namespace {

using orv::json::parser::Scalar;
using orv::json::parser::Value;

bool isScalarOf(Value const& value, Scalar::Type type) { return value.isScalar() && value.asScalar().type() == type; }

// One rendition: a "url" string with its whole-number "width" and "height", nothing else.
bool isRendition(Value const& element) {
    if (!element.isObject()) return false;
    bool url = false;
    bool width = false;
    bool height = false;
    for (auto const& member : element.asObject()) {
        Value const& value = *member.value;
        if (member.key == "url" && !url && isScalarOf(value, Scalar::String)) {
            url = true;
        } else if ((member.key == "width" || member.key == "height") && isScalarOf(value, Scalar::Number)) {
            bool& seen = member.key == "width" ? width : height;
            if (seen) return false;
            value.asScalar().asInt64();
            seen = true;
        } else {
            return false;
        }
    }
    return url && width && height;
}

}  // namespace

boost::optional<std::string> normalizeImageList(std::string const& text, std::string& reason) {
    try {
        Value const value(text);
        if (!value.isArray()) {
            reason = "not an array";
            return boost::none;
        }
        for (auto const& element : value.asArray()) {
            if (!isScalarOf(element, Scalar::String) && !isRendition(element)) {
                reason = "an element is neither an address nor a {width, height, url} object";
                return boost::none;
            }
        }
        // Written again by the parser's writer, so the list goes into the UI's JSON as one array.
        std::string list;
        value.write(list);
        return list;
    } catch (orv::json::parser::exception const& e) {
        reason = e.what();
        return boost::none;
    }
}

}  // namespace pav::data::detail
