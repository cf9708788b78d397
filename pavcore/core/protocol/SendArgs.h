// Who gets one reply to the UI and which request it answers.
#ifndef PAV_PROTOCOL_SENDARGS_H
#define PAV_PROTOCOL_SENDARGS_H

#include <boost/optional/optional.hpp>

#include <string>

namespace pav::protocol {

struct SendArgs {
    // Empty: every connected UI client.
    std::string clientId;
    // The list instance, e.g. the conversation whose messages are listed; numbers as decimal text.
    boost::optional<std::string> id;
    boost::optional<std::string> cookie;
    // The bounds of a sparse range.
    boost::optional<std::string> minId;
    boost::optional<std::string> maxId;
};

}  // namespace pav::protocol

#endif
