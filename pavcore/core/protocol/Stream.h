// Binary content for the UI as "stream" messages: base64 pieces that each fit one text to the UI.
#ifndef PAV_PROTOCOL_STREAM_H
#define PAV_PROTOCOL_STREAM_H

#include <cstddef>
#include <functional>
#include <string>

namespace pav::protocol {

class Stream {
public:
    using SendFunction = std::function<void(std::string const& text)>;

    // The text of a stream message without the escaped id and the base64 value:
    // {"stream":{"id":"","value":"","last":true}}
    static constexpr std::size_t fixedSize = 43;

    // The most content bytes one message carries for this stream id (counted escaped); a multiple
    // of 3, so the base64 of a full piece always fits. 0 when there is no room.
    static std::size_t maxValueSize(std::string const& streamId);

    // Hands the content to send as messages of maxValueSize bytes (the last one shorter), in order,
    // marking the final one "last" when asked; empty content is one message with an empty value.
    // False when nothing or only part of the content was sent (logged).
    static bool send(std::string const& streamId, char const* data, std::size_t length, SendFunction const& send,
                     bool markLast);
};

}  // namespace pav::protocol

#endif
