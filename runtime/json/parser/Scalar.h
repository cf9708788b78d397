// A parsed JSON leaf: its text and type, converted only when a typed getter asks.
#ifndef ORV_JSON_PARSER_SCALAR_H
#define ORV_JSON_PARSER_SCALAR_H

#include "runtime/json/parser/detail/Child.h"

#include <boost/optional.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::json::parser {

class Scalar : public detail::Child {
public:
    enum Type : int { String = 0, Number = 1, Boolean = 2, Null = 3 };

    // A Null scalar; the parser fills it in.
    Scalar() = default;

    // Exactly one scalar, whitespace around it allowed.
    explicit Scalar(std::string const& text);
    Scalar(char const* begin, char const* end);

    Type type() const { return m_type; }
    // Strings decoded, numbers exactly as written, "true", "false" or "null".
    std::string const& text() const { return m_text; }

    bool asBool() const;
    std::uint8_t asUInt8() const;
    std::int8_t asInt8() const;
    std::uint16_t asUInt16() const;
    std::int16_t asInt16() const;
    std::uint32_t asUInt32() const;
    std::int32_t asInt32() const;
    std::uint64_t asUInt64() const;
    std::int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    long double asLongDouble() const;

    // Numbers and booleans a peer sent as quoted text.
    bool asBoolFromString() const;
    std::uint8_t asUInt8FromString() const;
    std::int8_t asInt8FromString() const;
    std::uint16_t asUInt16FromString() const;
    std::int16_t asInt16FromString() const;
    std::uint32_t asUInt32FromString() const;
    std::int32_t asInt32FromString() const;
    std::uint64_t asUInt64FromString() const;
    std::int64_t asInt64FromString() const;
    float asFloatFromString() const;
    double asDoubleFromString() const;
    long double asLongDoubleFromString() const;

    // Empty for null, else as the plain getter.
    boost::optional<bool> asOptionalBool() const;
    boost::optional<std::uint8_t> asOptionalUInt8() const;
    boost::optional<std::int8_t> asOptionalInt8() const;
    boost::optional<std::uint32_t> asOptionalUInt32() const;
    boost::optional<std::int32_t> asOptionalInt32() const;
    boost::optional<std::uint64_t> asOptionalUInt64() const;
    boost::optional<std::int64_t> asOptionalInt64() const;
    boost::optional<float> asOptionalFloat() const;
    boost::optional<double> asOptionalDouble() const;
    boost::optional<long double> asOptionalLongDouble() const;

    // null_value for a Null scalar, else wrong_type "scalar type is " + the type.
    [[noreturn]] void throwTypeMismatch() const;
    // wrong_type "can't convert <type> scalar "<text>"" with " (reason)" when there is one.
    [[noreturn]] void conversionError(std::string const& reason = std::string()) const;

    // Path of the Value holding this scalar, empty when it has none.
    std::string path() const;
    void write(std::string& out) const;

private:
    friend class detail::Parser;

    void prv_require(Type type) const;
    template <typename T>
    T prv_convert() const;

    std::string m_text;
    Type m_type = Null;
};

std::ostream& operator<<(std::ostream& out, Scalar::Type type);
std::ostream& operator<<(std::ostream& out, Scalar const& scalar);

}  // namespace orv::json::parser

#endif
