#include "pavcore/core/protocol/Stream.h"

#include "pavcore/core/protocol/buildListMessage.h"
#include "runtime/json/escape.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/base64.h"

#include <algorithm>

namespace pav::protocol {

namespace {
char const* const st_tag = "pav::protocol::Stream";

std::string escapedId(std::string const& streamId) {
    std::string escaped;
    orv::json::escape(escaped, streamId);
    return escaped;
}

// Whole base64 quads only: a piece of 3k bytes encodes to exactly 4k characters.
std::size_t valueSizeFor(std::size_t escapedIdSize) {
    if (escapedIdSize + Stream::fixedSize >= maxTextSize) return 0;
    std::size_t const room = maxTextSize - (escapedIdSize + Stream::fixedSize);
    return room / 4 * 3;
}
}  // namespace

std::size_t Stream::maxValueSize(std::string const& streamId) { return valueSizeFor(escapedId(streamId).size()); }

bool Stream::send(std::string const& streamId, char const* data, std::size_t length, SendFunction const& send,
                  bool markLast) {
    std::string const id = escapedId(streamId);
    std::size_t const pieceSize = valueSizeFor(id.size());
    if (pieceSize == 0) {
        ORV_LOG(2) << st_tag << ": No room left to add content to stream: "
                   << "streamId=" << streamId << " maxValueSize=" << 0;
        return false;
    }
    std::size_t remaining = length;
    std::size_t offset = 0;
    std::string text;
    for (;;) {
        std::size_t const piece = std::min(remaining, pieceSize);
        bool const final = remaining <= pieceSize;
        text.clear();
        text += "{\"stream\":{\"id\":\"";
        text += id;
        text += "\",\"value\":\"";
        if (piece > 0 && !orv::string::base64::encodeRange(text, data + offset, data + offset + piece)) {
            ORV_LOG(2) << st_tag << ": base64 encoding failed: "
                       << "streamId=" << streamId << " offset=" << offset;
            return false;
        }
        text.push_back('"');
        if (final && markLast) text += ",\"last\":true";
        text += "}}";
        send(text);
        remaining -= piece;
        offset += piece;
        if (remaining == 0) return true;
    }
}

}  // namespace pav::protocol
