// Field kinds of the server messages: how a member travels inside its LTE and how it is held.
#ifndef ORV_ORV_IM_KIND_KINDS_H
#define ORV_ORV_IM_KIND_KINDS_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::orv_im::kind {

enum class Shape {
    Scalar,    // one value in one LTE
    Record,    // an owned nested object in one LTE
    Packed,    // one LTE: a 16-bit count, then that many varints
    Repeated,  // one LTE per element, appended in arrival order
};

template <class T>
struct Scalar {
    using value_type = T;
    static constexpr Shape shape = Shape::Scalar;
};

// Integers are held signed (or as an enumeration's `type`); the wire carries their bit pattern.
struct Bool : Scalar<bool> {};
struct Uint8 : Scalar<std::uint8_t> {};
template <class T = std::int16_t>
struct Int16 : Scalar<T> {};
struct Uint16 : Scalar<std::uint16_t> {};
template <class T = std::int32_t>
struct Uint32 : Scalar<T> {};
struct Float : Scalar<float> {};
template <class T = std::int32_t>
struct Varint32 : Scalar<T> {};
template <class T = std::int64_t>
struct Varint64 : Scalar<T> {};
// UTF-8 text; written under tag | 0x80 behind a 0x00 marker, read under either tag.
struct String : Scalar<std::string> {};
// Raw bytes; an optional one read with length 0 stays absent.
struct Bytes : Scalar<std::string> {};

template <class R>
struct Record {
    using value_type = R;
    using storage = std::unique_ptr<R>;
    static constexpr Shape shape = Shape::Record;
};

template <class T = std::int32_t>
struct Varint32List {
    using value_type = T;
    using storage = std::vector<T>;
    static constexpr Shape shape = Shape::Packed;
};

template <class T = std::int64_t>
struct Varint64List {
    using value_type = T;
    using storage = std::vector<T>;
    static constexpr Shape shape = Shape::Packed;
};

struct StringList {
    using value_type = std::string;
    using storage = std::vector<std::string>;
    static constexpr Shape shape = Shape::Repeated;
};

template <class R>
struct RecordList {
    using value_type = R;
    using storage = std::vector<std::unique_ptr<R>>;
    static constexpr Shape shape = Shape::Repeated;
};

// Travels as K but prints only its length: passwords, keys and tokens stay out of the logs.
template <class K>
struct Hidden : K {};

}  // namespace orv::orv_im::kind

#endif
