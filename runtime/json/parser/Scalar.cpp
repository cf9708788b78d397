#include "runtime/json/parser/Scalar.h"

#include "runtime/json/escape.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/detail/Parser.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/string/Print.h"

#include <boost/lexical_cast.hpp>

#include <limits>
#include <ostream>
#include <sstream>
#include <type_traits>

namespace orv::json::parser {

namespace {

char const* const st_typeNames[] = {"String", "Number", "Boolean", "Null"};

std::string typeName(Scalar::Type type) {
    std::ostringstream out;
    out << type;
    return out.str();
}

}  // namespace

Scalar::Scalar(std::string const& text) : Scalar(text.data(), text.data() + text.size()) {}

Scalar::Scalar(char const* begin, char const* end) { detail::Parser(begin, end).bareScalar(*this); }

std::string Scalar::path() const { return self() ? self()->path() : std::string(); }

void Scalar::throwTypeMismatch() const {
    if (m_type == Null) throw null_value(path());
    throw wrong_type("scalar type is " + typeName(m_type), path());
}

void Scalar::conversionError(std::string const& reason) const {
    std::string message = "can't convert " + typeName(m_type) + " scalar \"" + m_text + "\"";
    if (!reason.empty()) message += " (" + reason + ")";
    throw wrong_type(message, path());
}

void Scalar::prv_require(Type type) const {
    if (m_type != type) throwTypeMismatch();
}

template <typename T>
T Scalar::prv_convert() const {
    if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int8_t>) {
        // Read as 16 bits: the 8-bit types would read one character.
        using Wide = std::conditional_t<std::is_same_v<T, std::uint8_t>, std::uint16_t, std::int16_t>;
        Wide wide = prv_convert<Wide>();
        if (wide < std::numeric_limits<T>::min() || wide > std::numeric_limits<T>::max()) conversionError();
        return static_cast<T>(wide);
    } else {
        // lexical_cast reads "-1" into an unsigned type by wrapping it around.
        if (std::is_unsigned_v<T> && !m_text.empty() && m_text[0] == '-') conversionError();
        try {
            return boost::lexical_cast<T>(m_text);
        } catch (boost::bad_lexical_cast const& e) {
            conversionError(e.what());
        }
    }
}

bool Scalar::asBool() const {
    prv_require(Boolean);
    return !m_text.empty() && m_text[0] == 't';
}

bool Scalar::asBoolFromString() const {
    prv_require(String);
    if (m_text == "true") return true;
    if (m_text == "false") return false;
    throwTypeMismatch();
}

// Getters by target type: from Number, from String, and (where offered) optional.
#define ORV_JSON_SCALAR_GETTERS(Name, T)     \
    T Scalar::as##Name() const {             \
        prv_require(Number);                 \
        return prv_convert<T>();             \
    }                                        \
    T Scalar::as##Name##FromString() const { \
        prv_require(String);                 \
        return prv_convert<T>();             \
    }
#define ORV_JSON_SCALAR_OPTIONAL(Name, T)                 \
    boost::optional<T> Scalar::asOptional##Name() const { \
        if (m_type == Null) return boost::none;           \
        return as##Name();                                \
    }

ORV_JSON_SCALAR_GETTERS(UInt8, std::uint8_t)
ORV_JSON_SCALAR_GETTERS(Int8, std::int8_t)
ORV_JSON_SCALAR_GETTERS(UInt16, std::uint16_t)
ORV_JSON_SCALAR_GETTERS(Int16, std::int16_t)
ORV_JSON_SCALAR_GETTERS(UInt32, std::uint32_t)
ORV_JSON_SCALAR_GETTERS(Int32, std::int32_t)
ORV_JSON_SCALAR_GETTERS(UInt64, std::uint64_t)
ORV_JSON_SCALAR_GETTERS(Int64, std::int64_t)
ORV_JSON_SCALAR_GETTERS(Float, float)
ORV_JSON_SCALAR_GETTERS(Double, double)
ORV_JSON_SCALAR_GETTERS(LongDouble, long double)

ORV_JSON_SCALAR_OPTIONAL(Bool, bool)
ORV_JSON_SCALAR_OPTIONAL(UInt8, std::uint8_t)
ORV_JSON_SCALAR_OPTIONAL(Int8, std::int8_t)
ORV_JSON_SCALAR_OPTIONAL(UInt32, std::uint32_t)
ORV_JSON_SCALAR_OPTIONAL(Int32, std::int32_t)
ORV_JSON_SCALAR_OPTIONAL(UInt64, std::uint64_t)
ORV_JSON_SCALAR_OPTIONAL(Int64, std::int64_t)
ORV_JSON_SCALAR_OPTIONAL(Float, float)
ORV_JSON_SCALAR_OPTIONAL(Double, double)
ORV_JSON_SCALAR_OPTIONAL(LongDouble, long double)

#undef ORV_JSON_SCALAR_GETTERS
#undef ORV_JSON_SCALAR_OPTIONAL

void Scalar::write(std::string& out) const {
    if (m_type == String)
        writeString(out, m_text);
    else
        out += m_text;
}

std::ostream& operator<<(std::ostream& out, Scalar::Type type) {
    if (type >= Scalar::String && type <= Scalar::Null) return out << st_typeNames[type];
    return string::printEnumCode(out, type);
}

std::ostream& operator<<(std::ostream& out, Scalar const& scalar) {
    std::string text;
    scalar.write(text);
    return out << text;
}

}  // namespace orv::json::parser
