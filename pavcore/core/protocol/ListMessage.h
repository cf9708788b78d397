// The kinds of list message the core sends to the UI; the text form is the message's member name.
#ifndef PAV_PROTOCOL_LISTMESSAGE_H
#define PAV_PROTOCOL_LISTMESSAGE_H

#include <cstdint>
#include <iosfwd>

namespace pav::protocol {

struct ListMessage {
    enum type : std::int32_t {
        listAll = 0,
        listElements = 1,
        listAdd = 2,
        listChange = 3,
        sparseChange = 4,
        listRemove = 5,
        sparseElements = 6,
        listChunk = 7,
        sparseChunk = 8,
    };
};

// The member name, or null for a value without one.
char const* name(ListMessage::type kind);
// Kinds 0 to 6 answer a request themselves and so echo its cookie and range; chunks do not.
inline bool carriesRequestFields(ListMessage::type kind) {
    return kind >= ListMessage::listAll && kind <= ListMessage::sparseElements;
}

std::ostream& operator<<(std::ostream& out, ListMessage::type kind);

}  // namespace pav::protocol

#endif
