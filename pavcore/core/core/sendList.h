// The list senders of the server link and the request handlers: one list message of records to the
// UI clients that the context names, every client for an empty one.
#ifndef PAV_CORE_SENDLIST_H
#define PAV_CORE_SENDLIST_H

#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/protocol/ListMessage.h"
#include "pavcore/core/protocol/SendArgs.h"
#include "pavcore/core/protocol/buildListMessage.h"

#include <string>

namespace pav::core {

namespace detail {
// The list an element class belongs to: its own listType; the whole profile is the "profile" global.
template <typename Element>
std::string const& listTypeOf() {
    return Element::listType;
}
template <>
inline std::string const& listTypeOf<data::Profile>() {
    return data::Profile::GlobalSetupState::listType;
}
}  // namespace detail

// A range of elements; an empty listAdd, listChange or listRemove sends nothing. Element names the
// rendering when the iterator's value does not.
template <typename Element = void, typename Iterator>
void sendList(UiVazozizur& ui, protocol::ListMessage::type kind, std::string const& listType, Iterator first,
              Iterator last, protocol::SendArgs const& args) {
    ui.sendList<Element>(kind, listType, first, last, args);
}

// Always one message of the one element, in its class's list.
template <typename Element>
void sendListElement(UiVazozizur& ui, protocol::ListMessage::type kind, Element const& element,
                     protocol::SendArgs const& args) {
    std::string const& listType = detail::listTypeOf<Element>();
    protocol::Texts texts;
    protocol::buildListMessage(texts, kind, listType, &element, &element + 1, args);
    ui.sendListMessage(texts, args, kind, listType);
}

}  // namespace pav::core

#endif
