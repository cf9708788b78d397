// One named service-wide setting or counter of list "global", made of typed values.
#ifndef TUQ_DATA_GLOBAL_H
#define TUQ_DATA_GLOBAL_H

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <boost/variant/variant.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace tuq::data {

class Global {
public:
    // Integers travel as bare JSON numbers, the flag as true/false, the text as a JSON string.
    using Value = boost::variant<std::int32_t, bool, std::string, std::uint32_t>;
    using Values = std::vector<std::pair<std::string, Value>>;

    static std::string const listType;

    Global(std::string name, Values values) : name(std::move(name)), values(std::move(values)) {}

    // Every global the manager holds (its getAllGlobals).
    template <typename Manager>
    static bool loadAll(Manager&& globals, std::vector<Global>& out) {
        globals.getAllGlobals(out);
        return true;
    }
    // The globals named by the elements' "name"; an element without a text name is skipped.
    template <typename Manager>
    static bool elements(Manager&& globals, orv::json::parser::Array const& requested, std::vector<Global>& out) {
        return globals.getGlobals(requestedNames(requested), out);
    }
    static std::vector<std::string> requestedNames(orv::json::parser::Array const& requested);

    // One JSON object appended to out.
    void writeJson(std::string& out) const;

    std::string name;
    Values values;
};

std::ostream& operator<<(std::ostream& out, Global const& global);

}  // namespace tuq::data

#endif
