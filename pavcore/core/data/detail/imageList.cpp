#include "pavcore/core/data/detail/imageList.h"

#include "runtime/json/Array.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

namespace pav::data::detail {

boost::optional<std::string> normalizeImageList(std::string const& text, std::string& reason) {
    try {
        orv::json::parser::Value const value(text);
        if (!value.isArray()) {
            reason = "not an array";
            return boost::none;
        }
        std::string list;
        {
            orv::json::Array out(list);
            for (auto const& element : value.asArray()) {
                // Only strings, so the list can go into the UI's JSON as it is.
                if (!element.isScalar() || element.asScalar().type() != orv::json::parser::Scalar::String) {
                    reason = "an element is not a string";
                    return boost::none;
                }
                out.addString(element.asString());
            }
        }
        return list;
    } catch (orv::json::parser::exception const& e) {
        reason = e.what();
        return boost::none;
    }
}

}  // namespace pav::data::detail
