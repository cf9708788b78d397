// Value codecs of the field kinds: read a value from the start of its LTE's payload, write the
// whole LTE, print the value. Used by codec.h.
#ifndef ORV_ORV_IM_DETAIL_CODECS_H
#define ORV_ORV_IM_DETAIL_CODECS_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "protocol/bits/LteReader.h"
#include "protocol/bits/LteWriter.h"
#include "protocol/bits/integers.h"
#include "protocol/bits/protocol/strings.h"
#include "protocol/bits/varLength.h"
#include "protocol/orv_im/detail/printing.h"
#include "protocol/orv_im/kind/kinds.h"
#include "runtime/string/copyShort.h"

namespace orv::orv_im::detail {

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

// Size-first writing: size() counts a field's whole LTE and clears fits when its payload passes
// the LTE limit (the caller then writes by appending, which reports it); put() writes the LTE at
// out, into room the caller has made, and returns its end.
inline std::size_t lteSize(std::size_t payload, bool& fits) {
    if (payload > bits::LteWriter::st_maxPayload) fits = false;
    return 3 + payload;
}

inline char* putHead(char* out, std::size_t length, std::uint8_t type) {
    out[0] = static_cast<char>(length >> 8);
    out[1] = static_cast<char>(length & 0xFF);
    out[2] = static_cast<char>(type);
    return out + 3;
}

// The value's low bytes, most significant first.
template <std::size_t N>
char* putBigEndian(char* out, std::uint64_t value) {
    for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<char>(value >> (8 * (N - 1 - i)));
    return out + N;
}

// Short values (names, numbers, keys) without a library call.
inline char* putBytes(char* out, std::string const& value) {
    if (value.size() <= 64) return string::copyShort(out, value.data(), value.size());
    std::memcpy(out, value.data(), value.size());
    return out + value.size();
}

// Value codecs: read from the start of the LTE's payload, write the whole LTE, print the value.
template <class Kind>
struct Codec;

// The N bytes at position, most significant first, when they are there; else the checking reader
// reports the shortage.
template <class W, std::size_t N = sizeof(W)>
W readBigEndian(char const*& position, char const* end, W (*extract)(char const*&, char const*, bits::ByteOrder)) {
    if (end - position < static_cast<std::ptrdiff_t>(N)) return extract(position, end, BE);
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < N; ++i) value = value << 8 | static_cast<unsigned char>(position[i]);
    position += N;
    return static_cast<W>(value);
}

template <class T, class W, W (*extract)(char const*&, char const*, bits::ByteOrder),
          void (*append)(W, std::string&, bits::ByteOrder)>
struct FixedCodec {
    static T read(bits::LteReader const& lte, char const*& position) {
        return fromWire<T>(readBigEndian<W>(position, lte.payloadEnd, extract));
    }
    static void write(std::uint8_t tag, T value, std::string& buffer) {
        // Length, type and value in one piece: the length is known.
        auto const wire = static_cast<std::uint64_t>(toWire<W>(value));
        char bytes[3 + sizeof(W)] = {'\0', static_cast<char>(sizeof(W)), static_cast<char>(tag)};
        for (std::size_t i = 0; i < sizeof(W); ++i) {
            bytes[3 + i] = static_cast<char>(wire >> (8 * (sizeof(W) - 1 - i)));
        }
        buffer.append(bytes, sizeof bytes);
    }
    static std::size_t size(T, bool&) { return 3 + sizeof(W); }
    static char* put(std::uint8_t tag, T value, char* out) {
        out = putHead(out, sizeof(W), tag);
        return putBigEndian<sizeof(W)>(out, static_cast<std::uint64_t>(toWire<W>(value)));
    }
    static void print(std::ostream& out, T value, int) { printNumber(out, value); }
};

template <class T>
struct Codec<kind::Int16<T>> : FixedCodec<T, std::int16_t, bits::extractInt16, bits::appendInt16> {};
template <>
struct Codec<kind::Uint16> : FixedCodec<std::uint16_t, std::uint16_t, bits::extractUint16, bits::appendUint16> {};
template <class T>
struct Codec<kind::Uint32<T>> : FixedCodec<T, std::uint32_t, bits::extractUint32, bits::appendUint32> {};

template <>
struct Codec<kind::Uint8> {
    static std::uint8_t read(bits::LteReader const& lte, char const*& position) {
        if (position == lte.payloadEnd) return bits::extractUint8(position, lte.payloadEnd);
        return static_cast<std::uint8_t>(*position++);
    }
    static void write(std::uint8_t tag, std::uint8_t value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        buffer += static_cast<char>(value);
        lte.finish();
    }
    static std::size_t size(std::uint8_t, bool&) { return 4; }
    static char* put(std::uint8_t tag, std::uint8_t value, char* out) {
        out = putHead(out, 1, tag);
        *out = static_cast<char>(value);
        return out + 1;
    }
    static void print(std::ostream& out, std::uint8_t value, int) { out << static_cast<unsigned>(value); }
};

template <>
struct Codec<kind::Bool> {
    static bool read(bits::LteReader const& lte, char const*& position) {
        return Codec<kind::Uint8>::read(lte, position) != 0;
    }
    static void write(std::uint8_t tag, bool value, std::string& buffer) {
        bits::LteWriter lte(tag, buffer);
        buffer += value ? '\x01' : '\x00';
        lte.finish();
    }
    static std::size_t size(bool, bool&) { return 4; }
    static char* put(std::uint8_t tag, bool value, char* out) {
        out = putHead(out, 1, tag);
        *out = value ? '\x01' : '\x00';
        return out + 1;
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
    static std::size_t size(float, bool&) { return 7; }
    static char* put(std::uint8_t tag, float value, char* out) {
        std::uint32_t wire;
        std::memcpy(&wire, &value, sizeof wire);
        return putBigEndian<4>(putHead(out, 4, tag), wire);
    }
    static void print(std::ostream& out, float value, int) { out << static_cast<double>(value); }
};

template <class T, class W, W (*readVar)(char const*&, char const*)>
struct VarCodec {
    static T readOne(char const*& position, char const* end) { return fromWire<T>(readVar(position, end)); }
    static T read(bits::LteReader const& lte, char const*& position) { return readOne(position, lte.payloadEnd); }
    static void writeOne(T value, std::string& buffer) { bits::appendVarLength64(toWire<W>(value), buffer); }
    static void write(std::uint8_t tag, T value, std::string& buffer) {
        // Length, type and value in one piece: at most 10 bytes.
        char bytes[3 + 10];
        std::size_t const count = bits::encodeVarLength64(toWire<W>(value), bytes + 3);
        bytes[0] = '\0';
        bytes[1] = static_cast<char>(count);
        bytes[2] = static_cast<char>(tag);
        buffer.append(bytes, 3 + count);
    }
    static std::size_t sizeOne(T value) { return bits::varLengthSize(toWire<W>(value)); }
    static char* putOne(T value, char* out) { return out + bits::encodeVarLength64(toWire<W>(value), out); }
    static std::size_t size(T value, bool&) { return 3 + sizeOne(value); }
    static char* put(std::uint8_t tag, T value, char* out) {
        std::size_t const count = bits::encodeVarLength64(toWire<W>(value), out + 3);
        putHead(out, count, tag);
        return out + 3 + count;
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
        readInto(lte, position, text);
        return text;
    }
    // Into the member's own string; UTF-8 behind its marker (the usual case) without a call.
    static void readInto(bits::LteReader const& lte, char const*& position, std::string& text) {
        if ((lte.type & 0x80) && lte.length != 0 && *lte.payloadBegin == '\0') {
            text.assign(lte.payloadBegin + 1, lte.length - 1u);
        } else {
            bits::protocol::readString(lte, text);
        }
        position = lte.payloadEnd;
    }
    static void write(std::uint8_t tag, std::string const& value, std::string& buffer) {
        auto const type = value.empty() ? tag : static_cast<std::uint8_t>(tag | 0x80);
        std::size_t const length = value.size() + 1;
        if (length > bits::LteWriter::st_maxPayload) {
            // The writer reports the oversized field.
            bits::LteWriter lte(type, buffer);
            buffer += '\0';
            buffer += value;
            lte.finish();
            return;
        }
        // Length, type and the UTF-8 marker, then the text.
        char const head[4] = {static_cast<char>(length >> 8), static_cast<char>(length & 0xFF), static_cast<char>(type),
                              '\0'};
        buffer.append(head, sizeof head);
        buffer += value;
    }
    static std::size_t size(std::string const& value, bool& fits) { return lteSize(value.size() + 1, fits); }
    static char* put(std::uint8_t tag, std::string const& value, char* out) {
        auto const type = value.empty() ? tag : static_cast<std::uint8_t>(tag | 0x80);
        out = putHead(out, value.size() + 1, type);
        *out++ = '\0';
        return putBytes(out, value);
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
    static std::size_t size(std::string const& value, bool& fits) { return lteSize(value.size(), fits); }
    static char* put(std::uint8_t tag, std::string const& value, char* out) {
        return putBytes(putHead(out, value.size(), tag), value);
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
    static std::size_t size(std::unique_ptr<R> const& value, bool& fits) {
        return lteSize(value->serializedSize(fits), fits);
    }
    // The record's length is known before its fields go in.
    static char* put(std::uint8_t tag, std::unique_ptr<R> const& value, char* out) {
        char* fields = out + 3;
        char* end = value->serializeTo(fields);
        putHead(out, static_cast<std::size_t>(end - fields), tag);
        return end;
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
    static std::size_t size(std::vector<T> const& values, bool& fits) {
        std::size_t payload = 2;
        for (T const& value : values) payload += element::sizeOne(value);
        return lteSize(payload, fits);
    }
    static char* put(std::uint8_t tag, std::vector<T> const& values, char* out) {
        char* payload = out + 3;
        char* end = putBigEndian<2>(payload, values.size());
        for (T const& value : values) end = element::putOne(value, end);
        putHead(out, static_cast<std::size_t>(end - payload), tag);
        return end;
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
struct ReadsInPlace : std::false_type {};
template <class Kind>
struct ReadsInPlace<Kind, std::void_t<decltype(&Codec<Kind>::readInto)>> : std::true_type {};

template <class Kind, class = void>
struct AbsentWhenEmpty : std::false_type {};
template <class Kind>
struct AbsentWhenEmpty<Kind, std::void_t<decltype(Codec<Kind>::absentWhenEmpty)>> : std::true_type {};

}  // namespace orv::orv_im::detail

#endif
