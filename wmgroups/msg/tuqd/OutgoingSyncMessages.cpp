#include "wmgroups/msg/tuqd/OutgoingSyncMessages.h"

#include "wmgroups/database/vocabulary.h"
#include "wmgroups/msg/tuqd/tags.h"

#include <string>

namespace tuq::msg::tuqd {
namespace {

using Length = utils::DataBuffer::Length;

void writeTableName(utils::DataBuffer& out, std::string const& name) {
    out.writeByte(tag::TableName);
    out.writeString(name, Length::base128);
}

// The tag, then the rest with its base-128 length.
void writeSection(utils::DataBuffer& out, std::uint8_t sectionTag, utils::DataBuffer const& rest) {
    out.writeByte(sectionTag);
    out.writeBuffer(rest);
}

}  // namespace

OutgoingHelloMessage::OutgoingHelloMessage() : tableName(database::GroupTableName::Admin) {}

void OutgoingHelloMessage::serialize(utils::DataBuffer& buffer) const {
    utils::DataBuffer rest;
    writeTableName(rest, tableName);
    writeSection(buffer, tag::Hello, rest);
}

std::uint32_t OutgoingHelloMessage::getSizeEstimate() const { return std::uint32_t(tableName.size()) + 7; }

void OutgoingSendAllMessage::serialize(utils::DataBuffer& buffer) const {
    buffer.writeByte(tag::SendAll);
    buffer.writeLong(std::uint64_t(time), true);
}

void OutgoingCreateDatabaseMessage::serialize(utils::DataBuffer& buffer) const {
    utils::DataBuffer rest;
    writeTableName(rest, tableName);
    rest.writeByte(tag::Time);
    rest.writeLong(time, true);
    writeSection(buffer, tag::Body, rest);
}

std::uint32_t OutgoingCreateDatabaseMessage::getSizeEstimate() const { return std::uint32_t(tableName.size()) + 17; }

void OutgoingRecordMessage::serialize(utils::DataBuffer& buffer) const {
    if (sendAll) sendAll->serialize(buffer);
    utils::DataBuffer rest;
    writeTableName(rest, tableName);
    if (record.author != orv::pin::Pin::m_zero) {
        rest.writeByte(tag::Author);
        rest.writeInt(pinNumber(record.author), true);
    }
    if (record.creator != orv::pin::Pin::m_zero) {
        rest.writeByte(tag::Creator);
        rest.writeInt(pinNumber(record.creator), true);
    }
    rest.writeByte(tag::Time);
    rest.writeLong(record.time, true);
    rest.writeByte(tag::Key);
    rest.writeString(record.key, Length::base128);
    if (record.m_string) {
        rest.writeByte(tag::StringValue);
        rest.writeString(*record.m_string, Length::base128);
    } else if (record.m_bytes) {
        rest.writeByte(tag::BytesValue);
        rest.writeBytes(*record.m_bytes);
    }
    writeSection(buffer, tag::Body, rest);
}

std::uint32_t OutgoingRecordMessage::getSizeEstimate() const {
    std::uint32_t size = (sendAll ? 10 : 0) + std::uint32_t(tableName.size()) + 7;
    if (record.author != orv::pin::Pin::m_zero) size += 6;
    if (record.creator != orv::pin::Pin::m_zero) size += 6;
    size += std::uint32_t(record.key.size()) + 16;
    if (record.m_string)
        size += std::uint32_t(record.m_string->size()) + 6;
    else if (record.m_bytes)
        size += std::uint32_t(record.m_bytes->size()) + 6;
    return size;
}

}  // namespace tuq::msg::tuqd
