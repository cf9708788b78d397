#include "protocol/orv_im/ReadReceipt.h"

#include <ostream>
#include <utility>

#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/exceptions.h"
#include "protocol/bits/integers.h"
#include "protocol/orv_im/detail/printing.h"
#include "protocol/orv_im/exceptions.h"

namespace orv::orv_im {

namespace {

constexpr auto BE = bits::ByteOrder::BigEndian;
// The payload length of the legacy form, which covers messageId only.
constexpr std::uint32_t legacyLength = 4;

}  // namespace

ReadReceipt::ReadReceipt(std::int32_t messageId, std::string convId)
    : m_messageId(messageId), m_convId(std::move(convId)) {}

ReadReceipt::ReadReceipt(char const*& position, char const* end) : m_messageId(0) {
    char const* start = position;
    char const* current = position;
    char const* limit = end;
    try {
        bits::TleReader tle(current, end);
        if (tle.type != st_typeCode) {
            throw invalid_message(std::string(st_className) + " type incorrect got " + std::to_string(tle.type) +
                                  " expected " + std::to_string(st_typeCode));
        }
        if (tle.length != legacyLength) {
            limit = tle.payloadEnd;
        }
        m_messageId = static_cast<std::int32_t>(bits::extractUint32(current, limit, BE));
        std::uint16_t length = bits::extractUint16(current, limit, BE);
        if (static_cast<std::size_t>(limit - current) < length) {
            throw invalid_message(std::string(st_className) +
                                  " convId field has length greater than the remaining bytes");
        }
        m_convId.assign(current, length);
    } catch (bits::exception const& e) {
        throw invalid_message(st_className, e.what(), static_cast<std::size_t>(current - start));
    }
    position = limit;
}

std::ostream& ReadReceipt::print(std::ostream& out, int level) const {
    if (level == 0) {
        out << st_className << ' ';
    }
    out << "{\n";
    detail::indent(out, level + 1) << "messageId: " << m_messageId << '\n';
    detail::indent(out, level + 1) << "convId: \"" << m_convId << "\"\n";
    return detail::indent(out, level) << '}';
}

void ReadReceipt::serialize(std::string& buffer) const {
    if (m_convId.size() > 0xFFFF) {
        throw invalid_message(std::string(st_className) + " convId size larger than 16-bit");
    }
    try {
        bits::TleWriter tle(st_typeCode, buffer);
        bits::appendUint32(static_cast<std::uint32_t>(m_messageId), buffer, BE);
        bits::appendUint16(static_cast<std::uint16_t>(m_convId.size()), buffer, BE);
        buffer += m_convId;
        buffer.append(3, '\0');
        tle.finish();
    } catch (bits::exception const& e) {
        throw invalid_message(std::string("Could not write ") + st_className + ": " + e.what());
    }
}

}  // namespace orv::orv_im
