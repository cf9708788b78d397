#include "wmgroups/data/GroupUpdateItem.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupUpdateItem";

enum Tag : std::uint8_t {
    TypeTag = 0x20,
    TimestampTag = 0x21,
    ContactUriTag = 0x22,
    ItemIdTag = 0x24,
    MessageIdTag = 0x25,
    GroupListUriTag = 0x26,
    PictureUriTag = 0x27,
    CalendarUriTag = 0x28,
    UnreadTag = 0x29,
    NameTag = 0x30,
    ItemNameTag = 0x31,
    ContactPinTag = 0x32,
};

constexpr std::uint32_t bit(std::uint32_t type) { return 1u << type; }
constexpr std::uint32_t st_anyType = 0xFFFFFFFFu;

// The optional fields in their encoding order, with the update types each may accompany.
struct OptionalField {
    Tag tag;
    GroupUpdateItem::Text GroupUpdateItem::*member;
    std::uint32_t types;
    char const* refusal;
};

OptionalField const st_optional[] = {
    {ItemIdTag, &GroupUpdateItem::itemId, bit(3) | bit(4) | bit(5) | bit(6), "itemId"},
    {MessageIdTag, &GroupUpdateItem::messageId, bit(2) | bit(7) | bit(8), "messageId"},
    {GroupListUriTag, &GroupUpdateItem::groupListUri, bit(3) | bit(4) | bit(5) | bit(6) | bit(7), "groupListUri"},
    {PictureUriTag, &GroupUpdateItem::pictureUri, bit(1) | bit(2) | bit(8), "pictureUri"},
    {CalendarUriTag, &GroupUpdateItem::calendarAppointmentUri, bit(9) | bit(10), "calendarUri"},
    {NameTag, &GroupUpdateItem::name, st_anyType, nullptr},
    {ItemNameTag, &GroupUpdateItem::itemName, st_anyType, nullptr},
};

bool expectTag(utils::DataBuffer& buffer, Tag tag, char const* what) {
    if (buffer.readByte() == tag) return true;
    ORV_LOG(2) << st_tag << "::fromByteVector invalid " << what << " tag";
    return false;
}

std::string readText(utils::DataBuffer& buffer) {
    std::string text;
    buffer.readString(text, true);
    return text;
}

}  // namespace

std::string const GroupUpdateItem::listType = "groupUpdates";

GroupUpdateItem::GroupUpdateItem(NameResolver resolver, std::uint64_t timestamp_, std::string updateId_,
                                 std::uint32_t updateType_, std::string contactUri_, orv::pin::Pin contactPin_,
                                 Text itemId_, Text messageId_, Text groupListUri_, Text pictureUri_,
                                 Text calendarAppointmentUri_, Text name_, Text itemName_, bool isUnread_)
    : timestamp(timestamp_),
      updateId(std::move(updateId_)),
      updateType(updateType_),
      contactUri(std::move(contactUri_)),
      contactPin(std::move(contactPin_)),
      isUnread(isUnread_),
      itemId(std::move(itemId_)),
      messageId(std::move(messageId_)),
      groupListUri(std::move(groupListUri_)),
      pictureUri(std::move(pictureUri_)),
      calendarAppointmentUri(std::move(calendarAppointmentUri_)),
      name(std::move(name_)),
      itemName(std::move(itemName_)),
      m_resolver(std::move(resolver)) {}

std::string const& GroupUpdateItem::typeName(std::uint32_t type) { return updateType::toName(type); }

GroupUpdateItem::Bytes GroupUpdateItem::toByteVector() const {
    using Length = utils::DataBuffer::Length;
    utils::DataBuffer buffer;
    buffer.writeByte(TypeTag);
    buffer.writeByte(static_cast<std::uint8_t>(updateType));
    buffer.writeByte(TimestampTag);
    buffer.writeLong(timestamp);
    buffer.writeByte(ContactUriTag);
    buffer.writeString(contactUri, Length::base128);
    buffer.writeByte(ContactPinTag);
    buffer.writeString(contactPin.text(), Length::base128);
    buffer.writeByte(UnreadTag);
    buffer.writeByte(isUnread ? 1 : 0);
    for (OptionalField const& field : st_optional) {
        Text const& value = this->*field.member;
        if (!value) continue;
        buffer.writeByte(field.tag);
        buffer.writeString(*value, Length::base128);
    }
    return buffer.data();
}

std::unique_ptr<GroupUpdateItem> GroupUpdateItem::fromByteVector(Bytes const& bytes, NameResolver resolver) {
    utils::DataBuffer buffer(bytes);
    try {
        if (!expectTag(buffer, TypeTag, "UpdateType")) return nullptr;
        std::uint32_t const type = buffer.readByte();
        if (!expectTag(buffer, TimestampTag, "Timestamp")) return nullptr;
        std::uint64_t const timestamp = buffer.readLong();
        if (!expectTag(buffer, ContactUriTag, "ContactUri")) return nullptr;
        std::string contactUri = readText(buffer);
        if (!expectTag(buffer, ContactPinTag, "Contact Pin")) return nullptr;
        std::string const pinText = readText(buffer);
        if (!expectTag(buffer, UnreadTag, "ContactUri")) return nullptr;
        bool const unread = buffer.readByte() != 0;
        GroupUpdateItem item(std::move(resolver), timestamp, std::string(), type, std::move(contactUri),
                             orv::pin::Pin::m_zero);
        item.isUnread = unread;
        // A join carries no optional field, so one written after it is left unread below.
        while (type != SomebodyNewJoinsTheGroup && buffer.getPosition() < bytes.size()) {
            std::uint8_t const tag = buffer.readByte();
            OptionalField const* field = nullptr;
            for (OptionalField const& candidate : st_optional) {
                if (candidate.tag == tag) field = &candidate;
            }
            if (!field) {
                ORV_LOG(3) << st_tag << "::fromByteVector came across unknown tag, skipping";
                std::uint32_t const length = buffer.readLength();
                buffer.setPosition(buffer.getPosition() + length);
                continue;
            }
            if (type >= 32 || !(field->types & bit(type))) {
                ORV_LOG(2) << st_tag << "::fromByteVector - " << field->refusal << " invalid tag and update type";
                return nullptr;
            }
            item.*(field->member) = readText(buffer);
        }
        if (buffer.getPosition() != bytes.size()) {
            ORV_LOG(2) << st_tag << "::fromByteVector did not reach end of buffer";
            return nullptr;
        }
        if (pinText.empty()) return nullptr;
        try {
            item.contactPin = orv::pin::Pin(pinText);
        } catch (std::exception const& e) {
            ORV_LOG(2) << st_tag << "::fromByteVector - couldn't build PIN: " << e.what();
            return nullptr;
        }
        return std::make_unique<GroupUpdateItem>(std::move(item));
    } catch (utils::eof_error const&) {
        ORV_LOG(2) << st_tag << "::fromByteVector end of buffer reached";
    } catch (utils::io_error const& e) {
        // A base-128 length past five bytes.
        ORV_LOG(2) << st_tag << "::fromByteVector end of buffer reached: " << e.what();
    }
    return nullptr;
}

void GroupUpdateItem::writeJson(std::string& out) const {
    // The name first: a missing resolver must not leave half an object behind.
    std::string const contactName = m_resolver(contactPin);
    orv::json::Object object(out);
    object.addOptional(utils::str::itemId, itemId);
    object.addString(utils::str::timestamp, std::to_string(timestamp));
    object.addOptional(utils::str::messageId, messageId);
    object.addOptional(utils::str::groupListUri, groupListUri);
    object.addString(utils::str::updateId, updateId);
    object.addOptional(utils::str::pictureUri, pictureUri);
    object.addString(utils::str::updateType, typeName(updateType));
    object.addString(utils::str::contactName, contactName);
    object.addString(utils::str::contactUri, contactUri);
    object.addBool(utils::str::isUnread, isUnread);
    object.addOptional(utils::str::calendarAppointmentUri, calendarAppointmentUri);
    object.addOptional(utils::str::name, name);
    object.addOptional(utils::str::itemName, itemName);
}

bool GroupUpdateItem::prv_loadAllGroupId(boost::optional<std::string> const& listId, std::uint32_t& groupId) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId; cannot load group updates";
        return false;
    }
    groupId = Group::getIdFromUri(*listId);
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    return true;
}

}  // namespace tuq::data
