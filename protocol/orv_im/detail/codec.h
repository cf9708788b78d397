// Reading, writing, printing and checking of every message and record class, walked over the
// class's field table. Included by the classes' .cpp files only (see fields.h).
#ifndef ORV_ORV_IM_DETAIL_CODEC_H
#define ORV_ORV_IM_DETAIL_CODEC_H

#include <cstddef>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "protocol/bits/LteReader.h"
#include "protocol/bits/LteWriter.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/integers.h"
#include "protocol/bits/protocol/strings.h"
#include "protocol/bits/varLength.h"
#include "protocol/orv_im/detail/fields.h"
#include "protocol/orv_im/detail/printing.h"
#include "protocol/orv_im/exceptions.h"
#include "runtime/bits/exceptions.h"

namespace orv::orv_im::detail {

// One entry of a class's field table.
template <class Owner, class Kind, Presence P, class Member>
struct Field {
    using kind = Kind;
    static constexpr Presence presence = P;
    std::uint8_t tag;
    char const* name;
    Member Owner::*member;
};

template <class Kind, Presence P, class Owner, class Member>
constexpr Field<Owner, Kind, P, Member> field(std::uint8_t tag, char const* name, Member Owner::*member) {
    return {tag, name, member};
}

constexpr auto BE = bits::ByteOrder::BigEndian;

template <class T, class W>
T fromWire(W wire) {
    if constexpr (std::is_enum<T>::value) {
        return static_cast<T>(static_cast<std::underlying_type_t<T>>(wire));
    } else {
        return static_cast<T>(wire);
    }
}

template <class W, class T>
W toWire(T value) {
    if constexpr (std::is_enum<T>::value) {
        return static_cast<W>(static_cast<std::underlying_type_t<T>>(value));
    } else {
        return static_cast<W>(value);
    }
}

// Numbers print signed in decimal; enumerations by their stream operator.
template <class T>
void printNumber(std::ostream& out, T value) {
    if constexpr (std::is_enum<T>::value) {
        out << value;
    } else if constexpr (sizeof(T) == 1) {
        out << static_cast<int>(value);
    } else {
        out << value;
    }
}

// Value codecs: read from the start of the LTE's payload, write the whole LTE, print the value.
template <class Kind>
struct Codec;

template <class T, class W, W (*extract)(char const*&, char const*, bits::ByteOrder),
          void (*append)(W, std::string&, bits::ByteOrder)>
struct FixedCodec {
    static T read(bits::LteReader const& lte, char const*& position) {
        return fromWire<T>(extract(position, lte.payloadEnd, BE));
    }
    static void write(std::uint8_t tag, T value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        append(toWire<W>(value), buffer, BE);
        lte.finish();
    }
    static void print(std::ostream& out, T value, int) { printNumber(out, value); }
};

template <class T>
struct Codec<kind::Int16<T>>
    : FixedCodec<T, std::int16_t, bits::extractInt16, bits::appendInt16> {};
template <>
struct Codec<kind::Uint16> : FixedCodec<std::uint16_t, std::uint16_t, bits::extractUint16, bits::appendUint16> {};
template <class T>
struct Codec<kind::Uint32<T>> : FixedCodec<T, std::uint32_t, bits::extractUint32, bits::appendUint32> {};

template <>
struct Codec<kind::Uint8> {
    static std::uint8_t read(bits::LteReader const& lte, char const*& position) {
        return bits::extractUint8(position, lte.payloadEnd);
    }
    static void write(std::uint8_t tag, std::uint8_t value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        buffer += static_cast<char>(value);
        lte.finish();
    }
    static void print(std::ostream& out, std::uint8_t value, int) { out << static_cast<unsigned>(value); }
};

template <>
struct Codec<kind::Bool> {
    static bool read(bits::LteReader const& lte, char const*& position) {
        return bits::extractUint8(position, lte.payloadEnd) != 0;
    }
    static void write(std::uint8_t tag, bool value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        buffer += value ? '\x01' : '\x00';
        lte.finish();
    }
    static void print(std::ostream& out, bool value, int) { out << (value ? "true" : "false"); }
};

template <>
struct Codec<kind::Float> {
    static float read(bits::LteReader const& lte, char const*& position) {
        return bits::readFloat(position, lte.payloadEnd, BE);
    }
    static void write(std::uint8_t tag, float value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        bits::appendFloat(value, buffer, BE);
        lte.finish();
    }
    static void print(std::ostream& out, float value, int) { out << static_cast<double>(value); }
};

template <class T, class W, W (*readVar)(char const*&, char const*)>
struct VarCodec {
    static T readOne(char const*& position, char const* end) { return fromWire<T>(readVar(position, end)); }
    static T read(bits::LteReader const& lte, char const*& position) { return readOne(position, lte.payloadEnd); }
    static void writeOne(T value, std::string& buffer) {
        bits::appendVarLength64(toWire<W>(value), buffer);
    }
    static void write(std::uint8_t tag, T value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        writeOne(value, buffer);
        lte.finish();
    }
    static void print(std::ostream& out, T value, int) { printNumber(out, value); }
};

template <class T>
struct Codec<kind::Varint32<T>> : VarCodec<T, std::uint32_t, bits::readVarLength32> {};
template <class T>
struct Codec<kind::Varint64<T>> : VarCodec<T, std::uint64_t, bits::readVarLength64> {};

template <>
struct Codec<kind::String> {
    static constexpr bool bothTags = true;
    static std::string read(bits::LteReader const& lte, char const*& position) {
        std::string text;
        bits::protocol::readString(lte, text);
        position = lte.payloadEnd;
        return text;
    }
    static void write(std::uint8_t tag, std::string const& value, std::string& buffer) {
        bits::LteWriter lte(value.empty() ? tag : static_cast<std::uint8_t>(tag | 0x80), buffer);
        buffer += '\0';
        buffer += value;
        lte.finish();
    }
    static void print(std::ostream& out, std::string const& value, int) { out << '"' << value << '"'; }
};

template <>
struct Codec<kind::Bytes> {
    static constexpr bool absentWhenEmpty = true;
    static std::string read(bits::LteReader const& lte, char const*& position) {
        position = lte.payloadEnd;
        return std::string(lte.payloadBegin, lte.payloadEnd);
    }
    static void write(std::uint8_t tag, std::string const& value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        buffer += value;
        lte.finish();
    }
    static void print(std::ostream& out, std::string const& value, int) { printBytes(out, value); }
};

template <class R>
struct Codec<kind::Record<R>> {
    static std::unique_ptr<R> read(bits::LteReader const& lte, char const*& position) {
        char const* begin = lte.payloadBegin;
        auto record = std::make_unique<R>(begin, lte.payloadEnd);
        position = lte.payloadEnd;
        return record;
    }
    static void write(std::uint8_t tag, std::unique_ptr<R> const& value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        value->serialize(buffer);
        lte.finish();
    }
    static void print(std::ostream& out, std::unique_ptr<R> const& value, int level) { value->print(out, level); }
};

template <class R>
struct Codec<kind::RecordList<R>> : Codec<kind::Record<R>> {};

template <>
struct Codec<kind::StringList> : Codec<kind::String> {};

template <class T, class Element>
struct PackedCodec {
    using element = Codec<Element>;
    static void read(bits::LteReader const& lte, char const*& position, std::vector<T>& values) {
        std::uint16_t count = bits::extractUint16(position, lte.payloadEnd, BE);
        for (std::uint16_t i = 0; i < count; ++i) {
            values.push_back(element::readOne(position, lte.payloadEnd));
        }
    }
    static void write(std::uint8_t tag, std::vector<T> const& values, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        bits::appendUint16(static_cast<std::uint16_t>(values.size()), buffer, BE);
        for (T const& value : values) {
            element::writeOne(value, buffer);
        }
        lte.finish();
    }
    static void print(std::ostream& out, T value, int level) { element::print(out, value, level); }
};

template <class T>
struct Codec<kind::Varint32List<T>> : PackedCodec<T, kind::Varint32<T>> {};
template <class T>
struct Codec<kind::Varint64List<T>> : PackedCodec<T, kind::Varint64<T>> {};

template <class K>
struct Codec<kind::Hidden<K>> : Codec<K> {
    template <class V>
    static void print(std::ostream& out, V const& value, int) {
        out << "<hidden len=" << value.size() << '>';
    }
};

template <class Kind, class = void>
struct AcceptsBothTags : std::false_type {};
template <class Kind>
struct AcceptsBothTags<Kind, std::void_t<decltype(Codec<Kind>::bothTags)>> : std::true_type {};

template <class Kind, class = void>
struct AbsentWhenEmpty : std::false_type {};
template <class Kind>
struct AbsentWhenEmpty<Kind, std::void_t<decltype(Codec<Kind>::absentWhenEmpty)>> : std::true_type {};

template <class T>
std::size_t elementCount(T const&) {
    return 0;
}
template <class T>
std::size_t elementCount(std::vector<T> const& values) {
    return values.size();
}

// Everything about one field that depends on its shape and presence.
template <class F>
struct FieldOps {
    using Kind = typename F::kind;
    using C = Codec<Kind>;
    static constexpr kind::Shape shape = Kind::shape;
    static constexpr bool list = shape == kind::Shape::Packed || shape == kind::Shape::Repeated;

    static bool matches(F const& f, std::uint8_t type) {
        return type == f.tag || (AcceptsBothTags<Kind>::value && type == (f.tag | 0x80));
    }

    template <class M>
    static void read(M& member, bits::LteReader const& lte, char const*& position) {
        if constexpr (shape == kind::Shape::Packed) {
            C::read(lte, position, member);
        } else if constexpr (shape == kind::Shape::Repeated) {
            member.push_back(C::read(lte, position));
        } else if constexpr (AbsentWhenEmpty<Kind>::value) {
            auto value = C::read(lte, position);
            if (lte.length != 0) {
                member = std::move(value);
            }
        } else {
            member = C::read(lte, position);
        }
    }

    template <class M>
    static bool present(M const& member) {
        if constexpr (list) {
            return !member.empty();
        } else if constexpr (shape == kind::Shape::Record) {
            return member != nullptr;
        } else if constexpr (F::presence == Presence::Required) {
            return true;
        } else {
            return static_cast<bool>(member);
        }
    }

    template <class M>
    static decltype(auto) value(M const& member) {
        if constexpr (shape == kind::Shape::Scalar && F::presence != Presence::Required) {
            return *member;
        } else {
            return (member);
        }
    }

    template <class M>
    static void write(F const& f, M const& member, std::string& buffer) {
        if (!present(member)) {
            return;
        }
        if constexpr (shape == kind::Shape::Repeated) {
            for (auto const& element : member) {
                C::write(f.tag, element, buffer);
            }
        } else {
            C::write(f.tag, value(member), buffer);
        }
    }

    template <class M>
    static void print(std::ostream& out, F const& f, M const& member, int level) {
        if (!present(member)) {
            return;
        }
        indent(out, level + 1) << f.name << ": ";
        if constexpr (list) {
            out << "[\n";
            bool first = true;
            for (auto const& element : member) {
                if (!first) {
                    out << ",\n";
                }
                first = false;
                C::print(indent(out, level + 2), element, level + 2);
            }
            out << '\n';
            indent(out, level + 1) << "]\n";
        } else {
            C::print(out, value(member), level + 1);
            out << '\n';
        }
    }

    template <class M>
    static void check(char const* className, F const& f, M const& member) {
        if (elementCount(member) > 65535) {
            throw invalid_message(std::string(className) + " field " + f.name + " exceeds the max number of elements");
        }
        if constexpr (F::presence == Presence::Required && (list || shape == kind::Shape::Record)) {
            if (!present(member)) {
                throw invalid_message(std::string(className) + " field " + f.name +
                                      (list ? " is required and cannot be empty" : " is required and cannot be null"));
            }
        }
    }
};

template <class Self>
constexpr bool isRecord = !std::is_base_of<TaggedTle, Self>::value;

template <class Self>
constexpr bits::TleForm formOf() {
    return std::is_base_of<SubMessageTle, Self>::value ? bits::TleForm::Wide : bits::TleForm::Narrow;
}

template <class Self, class F>
bool readField(Self& self, F const& f, bits::LteReader const& lte, char const*& position, bool& seen) {
    using Ops = FieldOps<F>;
    if (!Ops::matches(f, lte.type)) {
        return false;
    }
    if (Ops::shape != kind::Shape::Repeated && seen) {
        throw invalid_message(std::string(Self::st_className) + ": Found duplicate LTE for " + f.name + " field");
    }
    Ops::read(self.*f.member, lte, position);
    seen = true;
    return true;
}

template <class Self, class Fields, std::size_t... I>
bool readAnyField(Self& self, Fields const& fields, bits::LteReader const& lte, char const*& position, bool* seen,
                  std::index_sequence<I...>) {
    return (readField(self, std::get<I>(fields), lte, position, seen[I]) || ...);
}

template <class Self, class Fields, std::size_t... I>
void checkMissing(Self const& self, Fields const& fields, bool const* seen, std::index_sequence<I...>) {
    std::string missing;
    auto note = [&](auto const& f, bool wasSeen) {
        using F = std::decay_t<decltype(f)>;
        using Ops = FieldOps<F>;
        if constexpr (F::presence == Presence::Required) {
            if (!wasSeen || (Ops::list && !Ops::present(self.*f.member))) {
                missing += ' ';
                missing += f.name;
            }
        }
    };
    (note(std::get<I>(fields), seen[I]), ...);
    if (!missing.empty()) {
        throw invalid_message(std::string(Self::st_className) + " missing required field(s):" + missing);
    }
}

// The reader of every class: a message's TLE with type check and end marker, or a record's run of
// fields up to end. Leaves position at the end of what was read; unchanged on failure.
template <class Self, class Fields>
void readObject(Self& self, Fields const& fields, char const*& position, char const* end) {
    constexpr std::size_t count = std::tuple_size<Fields>::value;
    auto indices = std::make_index_sequence<count>();
    bool seen[count > 0 ? count : 1] = {};
    char const* start = position;
    char const* current = position;
    char const* payloadEnd = end;
    bool endMarker = false;
    try {
        if constexpr (!isRecord<Self>) {
            bits::TleReader tle(current, end, formOf<Self>());
            if (tle.type != Self::st_typeCode) {
                throw invalid_message(std::string(Self::st_className) + " type incorrect got " +
                                      std::to_string(tle.type) + " expected " + std::to_string(Self::st_typeCode));
            }
            payloadEnd = tle.payloadEnd;
        }
        while (current != payloadEnd) {
            char const* fieldStart = current;
            bits::LteReader lte(current, payloadEnd);
            if (!isRecord<Self> && lte.type == 0) {
                auto offset = static_cast<std::size_t>(fieldStart - start);
                if (lte.length != 0) {
                    throw invalid_message(Self::st_className, "Invalid TLE end marker: LTE size is not zero", offset);
                }
                if (current != payloadEnd) {
                    throw invalid_message(Self::st_className, "TLE end marker found before end of TLE", offset);
                }
                endMarker = true;
            } else if (!readAnyField(self, fields, lte, current, seen, indices)) {
                current = lte.payloadEnd;
            }
        }
    } catch (bits::exception const& e) {
        throw invalid_message(Self::st_className, e.what(), static_cast<std::size_t>(current - start));
    } catch (bits::protocol::exception const& e) {
        throw invalid_message(Self::st_className, e.what(), static_cast<std::size_t>(current - start));
    }
    if (!isRecord<Self> && !endMarker) {
        throw invalid_message(std::string(Self::st_className) + " does not contain a TLE end marker");
    }
    checkMissing(self, fields, seen, indices);
    position = payloadEnd;
}

template <class Self, class Fields>
void writeObject(Self const& self, Fields const& fields, std::string& buffer) {
    auto writeFields = [&] {
        std::apply([&](auto const&... f) { (FieldOps<std::decay_t<decltype(f)>>::write(f, self.*f.member, buffer), ...); },
                   fields);
    };
    try {
        if constexpr (isRecord<Self>) {
            writeFields();
        } else {
            bits::TleWriter tle(Self::st_typeCode, buffer, formOf<Self>());
            writeFields();
            bits::LteWriter endMarker(0, buffer);
            endMarker.finish();
            tle.finish();
        }
    } catch (bits::exception const& e) {
        throw invalid_message(std::string("Could not write ") + Self::st_className + ": " + e.what());
    } catch (bits::protocol::exception const& e) {
        throw invalid_message(std::string("Could not write ") + Self::st_className + ": " + e.what());
    }
}

template <class Self, class Fields>
std::ostream& printObject(Self const& self, Fields const& fields, std::ostream& out, int level) {
    if (!isRecord<Self> && level == 0) {
        out << Self::st_className << ' ';
    }
    out << "{\n";
    std::apply([&](auto const&... f) { (FieldOps<std::decay_t<decltype(f)>>::print(out, f, self.*f.member, level), ...); },
               fields);
    return indent(out, level) << '}';
}

template <class Self, class Fields>
void checkObject(Self const& self, Fields const& fields) {
    std::apply(
        [&](auto const&... f) { (FieldOps<std::decay_t<decltype(f)>>::check(Self::st_className, f, self.*f.member), ...); },
        fields);
}

}  // namespace orv::orv_im::detail

// The out-of-line members of a class declared with ORV_IM_MESSAGE, ORV_IM_RECORD and the like.
#define ORV_IM_DEFINE(Name, FIELDS)                                                                     \
    auto Name::prv_fields() {                                                                           \
        using Self = Name;                                                                              \
        return std::make_tuple(ORV_IM_DETAIL_DROP_FIRST(~ FIELDS(ORV_IM_DETAIL_FIELD)));                \
    }                                                                                                   \
    Name::Name(char const*& position, char const* end) {                                               \
        ::orv::orv_im::detail::readObject(*this, prv_fields(), position, end);                          \
    }                                                                                                   \
    void Name::prv_check() const { ::orv::orv_im::detail::checkObject(*this, prv_fields()); }           \
    std::ostream& Name::print(std::ostream& out, int level) const {                                     \
        return ::orv::orv_im::detail::printObject(*this, prv_fields(), out, level);                     \
    }                                                                                                   \
    void Name::serialize(std::string& buffer) const { ::orv::orv_im::detail::writeObject(*this, prv_fields(), buffer); }

#endif
