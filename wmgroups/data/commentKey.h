// The key of a comment record (on a shared picture or a shared list): the lower-case hexadecimal
// time, "/" and the author's PIN.
#ifndef TUQ_DATA_COMMENTKEY_H
#define TUQ_DATA_COMMENTKEY_H

#include "runtime/pin/Pin.h"

#include <boost/optional/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::data {

struct CommentKey {
    // The hexadecimal digits before the first other character, as a number.
    std::uint64_t timestamp;
    orv::pin::Pin author;
};

std::string makeCommentKey(std::uint64_t timestamp, orv::pin::Pin const& author);
// None for a key without "/"; a text after it that is no PIN raises what utils::pin::fromString raises.
boost::optional<CommentKey> readCommentKey(std::string const& key);

}  // namespace tuq::data

#endif
