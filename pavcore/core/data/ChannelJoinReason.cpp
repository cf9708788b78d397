#include "pavcore/core/data/ChannelJoinReason.h"

namespace pav::data {

namespace {

std::string const st_names[ChannelJoinReason::count] = {
    "nfc",    "barcode",      "channelPIN",      "socialInvitation",
    "search", "promotedPost", "promotedChannel", "featuredChannel",
    "uri",    "unknown",      "pushedChannel",   "pushedInvitation",
};
std::size_t const st_unknown = 9;

}  // namespace

bool ChannelJoinReason::fromString(std::string const& text, std::size_t& index) {
    for (std::size_t i = 0; i < count; ++i) {
        if (st_names[i] == text) {
            index = i;
            return true;
        }
    }
    return false;
}

bool ChannelJoinReason::toString(std::size_t index, std::string& text) {
    if (index >= count) {
        text = st_names[st_unknown];
        return false;
    }
    text = st_names[index];
    return true;
}

}  // namespace pav::data
