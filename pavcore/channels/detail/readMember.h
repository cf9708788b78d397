// Readers of one member of a JSON object into a record's change set: the setter runs only when
// the member is present; a value of another JSON type throws the parser's type error.
#ifndef PAV_CHANNELS_DETAIL_READMEMBER_H
#define PAV_CHANNELS_DETAIL_READMEMBER_H

#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace pav::channels::detail {

using orv::json::parser::Object;
using orv::json::parser::Scalar;

// Each kind: how the present value converts; the optional kinds take null as "no value".
struct UInt64Kind {
    static std::uint64_t read(Scalar const& s) { return s.asUInt64(); }
};
struct BoolKind {
    static bool read(Scalar const& s) { return s.asBool(); }
};
struct StringKind {
    static std::string read(Scalar const& s) {
        if (s.type() != Scalar::String) s.throwTypeMismatch();
        return s.text();
    }
};
template <typename Kind>
struct Nullable {
    static auto read(Scalar const& s) -> boost::optional<decltype(Kind::read(s))> {
        if (s.type() == Scalar::Null) return boost::none;
        return Kind::read(s);
    }
};
struct DoubleKind {
    static double read(Scalar const& s) { return s.asDouble(); }
};
using OptionalBool = Nullable<BoolKind>;
using OptionalUInt64 = Nullable<UInt64Kind>;
using OptionalString = Nullable<StringKind>;
using OptionalDouble = Nullable<DoubleKind>;

// Calls setter(value) when key is present; true when it was.
template <typename Kind, typename Setter>
bool readMember(Object const& object, std::string const& key, Setter&& setter) {
    Object::const_iterator found = object.find(key);
    if (found == object.end()) return false;
    setter(Kind::read(found->value->asScalar()));
    return true;
}

// The value of a present member, else none.
template <typename Kind>
auto optionalMember(Object const& object, std::string const& key)
    -> boost::optional<decltype(Kind::read(std::declval<Scalar const&>()))> {
    Object::const_iterator found = object.find(key);
    if (found == object.end()) return boost::none;
    return Kind::read(found->value->asScalar());
}

}  // namespace pav::channels::detail

#endif
