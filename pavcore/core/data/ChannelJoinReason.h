// How the user came to a channel, as the channels server names it when subscribing.
#ifndef PAV_DATA_CHANNELJOINREASON_H
#define PAV_DATA_CHANNELJOINREASON_H

#include <cstddef>
#include <string>

namespace pav::data {

class ChannelJoinReason {
public:
    static std::size_t const count = 12;

    // True and the index when text is one of the names exactly.
    static bool fromString(std::string const& text, std::size_t& index);
    // The name of index; "unknown" and false past the table.
    static bool toString(std::size_t index, std::string& text);
};

}  // namespace pav::data

#endif
