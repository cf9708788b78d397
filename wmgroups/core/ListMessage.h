// The kinds of the UI's list messages and their names on the wire.
#ifndef TUQ_CORE_LISTMESSAGE_H
#define TUQ_CORE_LISTMESSAGE_H

#include <iosfwd>

namespace tuq::protocol {

struct ListMessage {
    enum type : int {
        listAll = 0,
        listElements = 1,
        listAdd = 2,
        listChange = 3,
        listRemove = 4,
        listChunk = 5,
        // Sent exactly as listAll; with an empty source the UI drops the whole list.
        listRemoveAll = 7,
    };
    // The wire name, or nullptr for a kind without one.
    static char const* name(type kind);
};

// The name, or the number of a kind without one.
std::ostream& operator<<(std::ostream& out, ListMessage::type kind);

}  // namespace tuq::protocol

#endif
