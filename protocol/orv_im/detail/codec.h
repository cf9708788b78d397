// Reading, writing, printing and checking of every message and record class, walked over the
// class's field table. Included by the classes' .cpp files only (see fields.h).
#ifndef ORV_ORV_IM_DETAIL_CODEC_H
#define ORV_ORV_IM_DETAIL_CODEC_H

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "protocol/bits/LteReader.h"
#include "protocol/bits/LteWriter.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/exceptions.h"
#include "protocol/orv_im/detail/codecs.h"
#include "protocol/orv_im/detail/fields.h"
#include "protocol/orv_im/detail/printing.h"
#include "protocol/orv_im/exceptions.h"

namespace orv::orv_im::detail {

// One entry of a class's field table.
template <class Owner, class Kind, Presence P, class Member>
struct Field {
    using kind = Kind;
    static constexpr Presence presence = P;
    std::uint8_t tag;
    std::string_view name;
    Member Owner::*member;
};

// A member whose name would clash with an operation of the class (a field "name" of a message) is
// declared with a trailing "_"; its printed and reported name goes without.
template <class Kind, Presence P, class Owner, class Member>
constexpr Field<Owner, Kind, P, Member> field(std::uint8_t tag, std::string_view name, Member Owner::*member) {
    if (!name.empty() && name.back() == '_') {
        name.remove_suffix(1);
    }
    return {tag, name, member};
}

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
        } else if constexpr (ReadsInPlace<Kind>::value && F::presence == Presence::Required) {
            C::readInto(lte, position, member);
        } else if constexpr (ReadsInPlace<Kind>::value) {
            member.emplace();
            C::readInto(lte, position, *member);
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
    static std::size_t size(M const& member, bool& fits) {
        if (!present(member)) {
            return 0;
        }
        if constexpr (shape == kind::Shape::Repeated) {
            std::size_t total = 0;
            for (auto const& element : member) {
                total += C::size(element, fits);
            }
            return total;
        } else {
            return C::size(value(member), fits);
        }
    }

    template <class M>
    static char* put(F const& f, M const& member, char* out) {
        if (!present(member)) {
            return out;
        }
        if constexpr (shape == kind::Shape::Repeated) {
            for (auto const& element : member) {
                out = C::put(f.tag, element, out);
            }
            return out;
        } else {
            return C::put(f.tag, value(member), out);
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
            throw invalid_message(std::string(className) + " field " + std::string(f.name) +
                                  " exceeds the max number of elements");
        }
        if constexpr (F::presence == Presence::Required && (list || shape == kind::Shape::Record)) {
            if (!present(member)) {
                throw invalid_message(std::string(className) + " field " + std::string(f.name) +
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

// Out of line: the readers below stay small enough to be inlined into one walk over the fields.
[[noreturn]] void duplicateField(char const* className, std::string_view name);

template <class Self, class F>
inline __attribute__((always_inline)) bool readField(Self& self, F const& f, bits::LteReader const& lte,
                                                     char const*& position, bool& seen) {
    using Ops = FieldOps<F>;
    if (!Ops::matches(f, lte.type)) {
        return false;
    }
    if (Ops::shape != kind::Shape::Repeated && seen) {
        duplicateField(Self::st_className, f.name);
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

// Writes by appending, each length filled in when its payload is known.
template <class Self, class Fields>
void appendObject(Self const& self, Fields const& fields, std::string& buffer) {
    auto writeFields = [&] {
        std::apply(
            [&](auto const&... f) { (FieldOps<std::decay_t<decltype(f)>>::write(f, self.*f.member, buffer), ...); },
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

// A message's TLE head: the type (one byte, or four for a wide form), then the payload's length.
template <class Self>
constexpr std::size_t typeWidth() {
    return formOf<Self>() == bits::TleForm::Wide ? 4 : 1;
}

// What goes inside: a record's fields, or a message's fields and end marker. Clears fits when an
// LTE would pass its limit.
template <class Self, class Fields>
std::size_t payloadSize(Self const& self, Fields const& fields, bool& fits) {
    std::size_t const size = std::apply(
        [&](auto const&... f) {
            return (std::size_t{0} + ... + FieldOps<std::decay_t<decltype(f)>>::size(self.*f.member, fits));
        },
        fields);
    return isRecord<Self> ? size : size + 3;
}

template <class Self>
std::size_t wholeSize(std::size_t payload) {
    if constexpr (isRecord<Self>) {
        return payload;
    } else {
        return typeWidth<Self>() + bits::varLengthSize(payload) + payload;
    }
}

// Writes the object whose payloadSize() is payload at out; its end.
template <class Self, class Fields>
char* putObject(Self const& self, Fields const& fields, std::size_t payload, char* out) {
    if constexpr (!isRecord<Self>) {
        out = putBigEndian<typeWidth<Self>()>(out, Self::st_typeCode);
        out += bits::encodeVarLength64(payload, out);
    }
    std::apply(
        [&](auto const&... f) { ((out = FieldOps<std::decay_t<decltype(f)>>::put(f, self.*f.member, out)), ...); },
        fields);
    if constexpr (!isRecord<Self>) {
        out = putHead(out, 0, 0);
    }
    return out;
}

template <class Self, class Fields>
char* putWhole(Self const& self, Fields const& fields, char* out) {
    std::size_t payload = 0;
    if constexpr (!isRecord<Self>) {
        bool fits = true;
        payload = payloadSize(self, fields, fits);
    }
    return putObject(self, fields, payload, out);
}

// The writer of every class: its size first, then every byte in its place once. When an LTE would
// pass its limit, the appending writer runs instead and reports it.
template <class Self, class Fields>
void writeObject(Self const& self, Fields const& fields, std::string& buffer) {
    bool fits = true;
    std::size_t const payload = payloadSize(self, fields, fits);
    if (!fits) {
        appendObject(self, fields, buffer);
        return;
    }
    std::size_t const start = buffer.size();
    buffer.resize(start + wholeSize<Self>(payload));
    putObject(self, fields, payload, &buffer[start]);
}

template <class Self, class Fields>
std::ostream& printObject(Self const& self, Fields const& fields, std::ostream& out, int level) {
    if (!isRecord<Self> && level == 0) {
        out << Self::st_className << ' ';
    }
    out << "{\n";
    std::apply(
        [&](auto const&... f) { (FieldOps<std::decay_t<decltype(f)>>::print(out, f, self.*f.member, level), ...); },
        fields);
    return indent(out, level) << '}';
}

template <class Self, class Fields>
void checkObject(Self const& self, Fields const& fields) {
    std::apply(
        [&](auto const&... f) {
            (FieldOps<std::decay_t<decltype(f)>>::check(Self::st_className, f, self.*f.member), ...);
        },
        fields);
}

}  // namespace orv::orv_im::detail

// The out-of-line members of a class declared with ORV_IM_MESSAGE, ORV_IM_RECORD and the like.
#define ORV_IM_DEFINE(Name, FIELDS)                                                                                   \
    /* Built once, at compile time: the walks below read tags and members as constants. */                            \
    auto const& Name::prv_fields() {                                                                                  \
        using Self = Name;                                                                                            \
        static constexpr auto st_fields = std::make_tuple(ORV_IM_DETAIL_DROP_FIRST(~FIELDS(ORV_IM_DETAIL_FIELD)));    \
        return st_fields;                                                                                             \
    }                                                                                                                 \
    Name::Name(char const*& position, char const* end) {                                                              \
        ::orv::orv_im::detail::readObject(*this, prv_fields(), position, end);                                        \
    }                                                                                                                 \
    void Name::prv_check() const { ::orv::orv_im::detail::checkObject(*this, prv_fields()); }                         \
    std::ostream& Name::print(std::ostream& out, int level) const {                                                   \
        return ::orv::orv_im::detail::printObject(*this, prv_fields(), out, level);                                   \
    }                                                                                                                 \
    void Name::serialize(std::string& buffer) const {                                                                 \
        ::orv::orv_im::detail::writeObject(*this, prv_fields(), buffer);                                              \
    }                                                                                                                 \
    std::size_t Name::serializedSize(bool& fits) const {                                                              \
        return ::orv::orv_im::detail::wholeSize<Name>(::orv::orv_im::detail::payloadSize(*this, prv_fields(), fits)); \
    }                                                                                                                 \
    char* Name::serializeTo(char* out) const { return ::orv::orv_im::detail::putWhole(*this, prv_fields(), out); }

#endif
