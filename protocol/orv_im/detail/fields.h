// Declaring a message or record class by its field table.
//
// A class lists its fields once, in writer order (pluginInfo first, then ascending tags), in a
// macro whose lines but the last end in a backslash:
//
//   #define ORV_IM_CONVERSATION_STATUS_FIELDS(F)
//       F(Required, 1, status, kind::Uint32<ConversationState::type>)
//       F(Required, 2, externalConvId, kind::String)
//       F(Optional, 4, externalChannelId, kind::String)
//
//   class ConversationStatus final : public MessageTle {
//       ORV_IM_MESSAGE(ConversationStatus, 45, ORV_IM_CONVERSATION_STATUS_FIELDS)
//   };
//
// and its .cpp says ORV_IM_DEFINE(ConversationStatus, ORV_IM_CONVERSATION_STATUS_FIELDS) inside the
// namespace. That gives the members, read-only accessors named after the fields, the field
// constructor, the reading constructor (position by reference, end), print and serialize, and for
// messages name and typeCode. serialize() writes size first: serializedSize(fits) counts the bytes
// it appends (fits cleared when an LTE would pass its limit) and serializeTo(out) writes them at
// out, which has room for them, returning their end; an object that is a field of another is
// written with these. Presence is one of:
//   Required  always written; missing ones fail the reader; a list needs at least one element
//   Optional  a boost::optional (records: a null pointer) written only when present
//   Repeated  a list that may be empty; written only when it has elements
//   Trailing  optional and last in the constructor although written where listed (pluginInfo)
// The field constructor takes the Required and Repeated fields in writer order, then the Optional
// ones, then the Trailing one; optional parameters default to absent. The macros leave the class
// in private access. A field whose name clashes with an operation (a message's field "name") is
// listed as name_: accessor name_(), printed and reported as "name". A new class also gets its
// line in protocol/fuzz/readers.cpp.
#ifndef ORV_ORV_IM_DETAIL_FIELDS_H
#define ORV_ORV_IM_DETAIL_FIELDS_H

#include <boost/optional/optional.hpp>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "protocol/orv_im/ServerMessageTle.h"
#include "protocol/orv_im/SubMessageTle.h"
#include "protocol/orv_im/Tle.h"
#include "protocol/orv_im/kind/kinds.h"

namespace orv::orv_im::detail {

enum class Presence { Required, Optional, Repeated, Trailing };

template <class Kind, Presence P, kind::Shape S = Kind::shape>
struct Storage {
    static_assert(P != Presence::Repeated, "Repeated is for list kinds");
    using type = std::conditional_t<P == Presence::Required, typename Kind::value_type,
                                    boost::optional<typename Kind::value_type>>;
};

template <class Kind, Presence P>
struct Storage<Kind, P, kind::Shape::Record> {
    static_assert(P != Presence::Repeated, "Repeated is for list kinds");
    using type = typename Kind::storage;
};

template <class Kind, Presence P>
struct Storage<Kind, P, kind::Shape::Packed> {
    static_assert(P == Presence::Required || P == Presence::Repeated, "a list is Required or Repeated");
    using type = typename Kind::storage;
};

template <class Kind, Presence P>
struct Storage<Kind, P, kind::Shape::Repeated> {
    static_assert(P == Presence::Required || P == Presence::Repeated, "a list is Required or Repeated");
    using type = typename Kind::storage;
};

template <class Kind, Presence P>
using StorageT = typename Storage<Kind, P>::type;

// Accessors return numbers and enumerations by value, everything else by reference.
template <class T>
using Get = std::conditional_t<std::is_arithmetic<T>::value || std::is_enum<T>::value, T, T const&>;

}  // namespace orv::orv_im::detail

#define ORV_IM_DETAIL_STORAGE(presence, Kind) \
    ::orv::orv_im::detail::StorageT<Kind, ::orv::orv_im::detail::Presence::presence>

#define ORV_IM_DETAIL_DROP_FIRST(...) ORV_IM_DETAIL_DROP_FIRST_I(__VA_ARGS__)
#define ORV_IM_DETAIL_DROP_FIRST_I(first, ...) __VA_ARGS__

// Constructor parameters in three passes: Required and Repeated, then Optional, then Trailing.
#define ORV_IM_DETAIL_PARAM_1(presence, tag, name, Kind) ORV_IM_DETAIL_PARAM_1_##presence(name, Kind)
#define ORV_IM_DETAIL_PARAM_1_Required(name, Kind) , ORV_IM_DETAIL_STORAGE(Required, Kind) name
#define ORV_IM_DETAIL_PARAM_1_Repeated(name, Kind) , ORV_IM_DETAIL_STORAGE(Repeated, Kind) name
#define ORV_IM_DETAIL_PARAM_1_Optional(name, Kind)
#define ORV_IM_DETAIL_PARAM_1_Trailing(name, Kind)
#define ORV_IM_DETAIL_PARAM_2(presence, tag, name, Kind) ORV_IM_DETAIL_PARAM_2_##presence(name, Kind)
#define ORV_IM_DETAIL_PARAM_2_Required(name, Kind)
#define ORV_IM_DETAIL_PARAM_2_Repeated(name, Kind)
#define ORV_IM_DETAIL_PARAM_2_Optional(name, Kind) , ORV_IM_DETAIL_STORAGE(Optional, Kind) name = {}
#define ORV_IM_DETAIL_PARAM_2_Trailing(name, Kind)
#define ORV_IM_DETAIL_PARAM_3(presence, tag, name, Kind) ORV_IM_DETAIL_PARAM_3_##presence(name, Kind)
#define ORV_IM_DETAIL_PARAM_3_Required(name, Kind)
#define ORV_IM_DETAIL_PARAM_3_Repeated(name, Kind)
#define ORV_IM_DETAIL_PARAM_3_Optional(name, Kind)
#define ORV_IM_DETAIL_PARAM_3_Trailing(name, Kind) , ORV_IM_DETAIL_STORAGE(Trailing, Kind) name = {}

#define ORV_IM_DETAIL_INIT(presence, tag, name, Kind) , m_##name(std::move(name))
#define ORV_IM_DETAIL_MEMBER(presence, tag, name, Kind) ORV_IM_DETAIL_STORAGE(presence, Kind) m_##name{};
#define ORV_IM_DETAIL_ACCESSOR(presence, tag, name, Kind) \
    ::orv::orv_im::detail::Get<ORV_IM_DETAIL_STORAGE(presence, Kind)> name() const { return m_##name; }
#define ORV_IM_DETAIL_FIELD(presence, tag, name, Kind) \
    , ::orv::orv_im::detail::field<Kind, ::orv::orv_im::detail::Presence::presence>(tag, #name, &Self::m_##name)

#define ORV_IM_DETAIL_BODY(Name, Base, FIELDS)                                                          \
public:                                                                                                 \
    static constexpr char const st_className[] = #Name;                                                 \
    explicit Name(ORV_IM_DETAIL_DROP_FIRST(~FIELDS(ORV_IM_DETAIL_PARAM_1) FIELDS(ORV_IM_DETAIL_PARAM_2) \
                                               FIELDS(ORV_IM_DETAIL_PARAM_3)))                          \
        : Base() FIELDS(ORV_IM_DETAIL_INIT) {                                                           \
        prv_check();                                                                                    \
    }                                                                                                   \
    Name(char const*& position, char const* end);                                                       \
    FIELDS(ORV_IM_DETAIL_ACCESSOR)                                                                      \
    std::ostream& print(std::ostream& out, int level) const;                                            \
    void serialize(std::string& buffer) const;                                                          \
    std::size_t serializedSize(bool& fits) const;                                                       \
    char* serializeTo(char* out) const;                                                                 \
                                                                                                        \
private:                                                                                                \
    static auto const& prv_fields();                                                                    \
    void prv_check() const;                                                                             \
    FIELDS(ORV_IM_DETAIL_MEMBER)

// A record: no name, no type code, no TLE of its own.
#define ORV_IM_RECORD(Name, FIELDS) ORV_IM_DETAIL_BODY(Name, ::orv::orv_im::Tle, FIELDS)

#define ORV_IM_DETAIL_MESSAGE(Name, CodeType, code, Base, FIELDS) \
public:                                                           \
    static constexpr CodeType st_typeCode = code;                 \
    char const* name() const { return st_className; }             \
    CodeType typeCode() const { return st_typeCode; }             \
    ORV_IM_DETAIL_BODY(Name, Base, FIELDS)

#define ORV_IM_MESSAGE(Name, code, FIELDS) \
    ORV_IM_DETAIL_MESSAGE(Name, std::uint8_t, code, ::orv::orv_im::MessageTle, FIELDS)
// Needs a field requestId of kind Uint32<>; its accessor answers requestId().
#define ORV_IM_SERVER_MESSAGE(Name, code, FIELDS) \
    ORV_IM_DETAIL_MESSAGE(Name, std::uint8_t, code, ::orv::orv_im::ServerMessageTle, FIELDS)
#define ORV_IM_SUB_MESSAGE(Name, code, FIELDS) \
    ORV_IM_DETAIL_MESSAGE(Name, std::uint32_t, code, ::orv::orv_im::SubMessageTle, FIELDS)

// The pluginInfo field that 27 messages carry first under tag 127.
#define ORV_IM_PLUGIN_INFO(F) F(Trailing, 127, pluginInfo, ::orv::orv_im::kind::Record<::orv::orv_im::PluginInfo>)

#endif
