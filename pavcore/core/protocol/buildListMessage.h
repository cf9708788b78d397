// The one builder of list messages: a range of elements of one list type as JSON texts of bounded
// size, a header first for the kinds that answer a whole-list or range request.
#ifndef PAV_PROTOCOL_BUILDLISTMESSAGE_H
#define PAV_PROTOCOL_BUILDLISTMESSAGE_H

#include "pavcore/core/data/RecentUpdate.h"
#include "pavcore/core/protocol/ListMessage.h"
#include "pavcore/core/protocol/SendArgs.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace pav::protocol {

using Texts = std::vector<std::string>;

// No text built here, nor any other text to the UI, should be longer (one PPS frame holds it with
// the envelope to spare).
constexpr std::size_t maxTextSize = 31744;
// The length of the text that closes a final chunk: ],"last":true}}
constexpr std::size_t closingMargin = 15;

// Empties the list; for listAll, listElements and sparseElements appends the header text and returns
// the kind of the texts that follow (listChunk, or sparseChunk after sparseElements); any other kind
// is returned unchanged.
ListMessage::type beginListMessage(Texts& texts, ListMessage::type kind, std::string const& listType,
                                   SendArgs const& args);
// Appends a text holding the opening of one message with its context members; the inner object is
// left open. Returns the new text.
std::string& openListChunk(Texts& texts, ListMessage::type kind, std::string const& listType, SendArgs const& args);
// Writes the "elements" key and the opening bracket.
void beginElements(std::string& text);
// Adds "last": true to the open inner object.
void markLastChunk(std::string& text);
// Closes the elements array and both objects, marking the text last when asked.
void closeListChunk(std::string& text, bool last);
void logSkippedElement(std::string const& element);

// The elements of the "global" list: {"name": name, "value": value}, appended to out.
void writeBoolGlobal(std::string const& name, bool value, std::string& out);
void writeStringGlobal(std::string const& name, std::string const& value, std::string& out);
void writeNumberGlobal(std::string const& name, std::uint32_t value, std::string& out);
// The value as a JSON number in decimal, sign included ("defaultCategory" and other record ids).
void writeInt64Global(std::string const& name, std::int64_t value, std::string& out);

namespace detail {

template <typename T>
T const& deref(T const& value) {
    return value;
}
template <typename T>
T const& deref(T* value) {
    return *value;
}
template <typename T, typename D>
T const& deref(std::unique_ptr<T, D> const& value) {
    return *value;
}
template <typename T>
T const& deref(std::shared_ptr<T> const& value) {
    return *value;
}
template <typename T>
T const& deref(boost::shared_ptr<T> const& value) {
    return *value;
}

template <typename T, typename = void>
struct WritesObject : std::false_type {};
template <typename T>
struct WritesObject<T, std::void_t<decltype(std::declval<T const&>().writeJson(std::declval<orv::json::Object&>()))>>
    : std::true_type {};
template <typename T, typename = void>
struct WritesArray : std::false_type {};
template <typename T>
struct WritesArray<T, std::void_t<decltype(std::declval<T const&>().writeJson(std::declval<orv::json::Array&>()))>>
    : std::true_type {};

template <typename T>
constexpr bool isParsedJson =
    std::is_same_v<T, orv::json::parser::Value> || std::is_same_v<T, orv::json::parser::Object> ||
    std::is_same_v<T, orv::json::parser::Array>;

// How one element becomes its JSON text: the record's writer, a ready text unchanged, or a parsed
// value written back compactly.
template <typename Element>
struct ElementWriter {
    template <typename Value>
    static void write(std::string& out, Value const& value) {
        auto const& element = deref(value);
        using E = std::decay_t<decltype(element)>;
        if constexpr (std::is_convertible_v<E const&, std::string const&>) {
            out.append(element);
        } else if constexpr (isParsedJson<E>) {
            std::ostringstream text;
            text << element;
            out.append(text.str());
        } else if constexpr (WritesObject<E>::value) {
            orv::json::Object object(out);
            element.writeJson(object);
        } else {
            static_assert(WritesArray<E>::value, "an element type with a JSON writer");
            // These writers add their element to an array; keep the element, not the brackets.
            std::string array;
            {
                orv::json::Array elements(array);
                element.writeJson(elements);
            }
            out.append(array, 1, array.size() - 2);
        }
    }
};

// A read mark of a recent update, from its id: {"id": "<id>", "read": true}.
template <>
struct ElementWriter<data::RecentUpdate::ReadRecentUpdate> {
    static void write(std::string& out, std::int64_t id) {
        orv::json::Object object(out);
        object.addQuoted("id", id);
        object.addBool("read", true);
    }
};

template <typename Element, typename Iterator>
using ElementOf =
    std::conditional_t<std::is_void_v<Element>, typename std::iterator_traits<Iterator>::value_type, Element>;

}  // namespace detail

// Builds the texts of one list message into the list (emptied first) and returns it. Elements keep
// their order and are never split; each text is filled while its length, the next element and the
// closing margin stay within maxTextSize (the comma is not counted). An element too large for an
// otherwise empty text is logged and skipped. Element names the rendering when the iterator's value
// does not (the read marks of recent updates).
template <typename Element = void, typename Iterator>
Texts& buildListMessage(Texts& texts, ListMessage::type kind, std::string const& listType, Iterator first,
                        Iterator last, SendArgs const& args) {
    using Writer = detail::ElementWriter<detail::ElementOf<Element, Iterator>>;
    ListMessage::type const textKind = beginListMessage(texts, kind, listType, args);
    bool const chunked = textKind == ListMessage::listChunk || textKind == ListMessage::sparseChunk;
    auto open = [&] { beginElements(openListChunk(texts, textKind, listType, args)); };
    open();
    bool textEmpty = true;
    bool rendered = false;
    bool retried = false;
    std::string element;
    while (first != last) {
        if (!rendered) {
            element.clear();
            Writer::write(element, *first);
            rendered = true;
            retried = false;
        }
        std::string& text = texts.back();
        if (text.size() + element.size() + closingMargin <= maxTextSize) {
            if (!textEmpty) text.push_back(',');
            text.append(element);
            textEmpty = false;
        } else if (!retried) {
            retried = true;
            closeListChunk(text, false);
            open();
            textEmpty = true;
            continue;
        } else {
            logSkippedElement(element);
        }
        ++first;
        rendered = false;
    }
    closeListChunk(texts.back(), chunked);
    return texts;
}

}  // namespace pav::protocol

#endif
