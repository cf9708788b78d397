#include "wmgroups/data/GroupTaskItem.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/msg/PinNumber.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

#include <algorithm>
#include <cstdlib>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupTaskItem";

using Length = utils::DataBuffer::Length;

std::string const& nameAt(std::vector<std::string> const& names, std::uint32_t index, std::uint32_t fallback) {
    return names[index < names.size() ? index : fallback];
}

std::uint32_t statusFromByte(std::uint8_t value) {
    return value <= 1 ? 0 : std::min<std::uint32_t>(value - 1u, GroupTaskItem::Deferred);
}

std::uint32_t priorityFromByte(std::uint8_t value) { return value <= 1 ? 0 : value == 2 ? 1 : 2; }

void writeContact(utils::DataBuffer& buffer, std::uint8_t tag, GroupTaskItemContent::ContactUri const& uri) {
    if (!uri) return;
    utils::Uri parsed;
    orv::pin::Pin pin;
    try {
        parsed.parse(*uri);
        pin = parsed.getPin();
    } catch (utils::invalid_uri const&) {
        pin = utils::pin::fromString(*uri);
    }
    buffer.writeByte(tag);
    buffer.writeInt(msg::pinNumber(pin), true);
}

void writeText(utils::DataBuffer& buffer, std::uint8_t tag, std::string const& text, bool always = false) {
    if (text.empty() && !always) return;
    buffer.writeByte(tag);
    buffer.writeString(text, Length::base128);
}

std::string contactUri(GroupTaskItemContent::ContactUri const& uri) { return uri ? *uri : std::string(); }

// Sets the field when the change is present and differs; true when it did.
template <typename T, typename U>
bool change(T& field, boost::optional<U> const& value) {
    if (!value || field == *value) return false;
    field = *value;
    return true;
}

// A contact URI change; an empty text clears the field.
bool changeContact(GroupTaskItemContent::ContactUri& field, boost::optional<std::string> const& value) {
    if (!value) return false;
    GroupTaskItemContent::ContactUri const wanted =
        value->empty() ? GroupTaskItemContent::ContactUri() : GroupTaskItemContent::ContactUri(*value);
    if (field == wanted) return false;
    field = wanted;
    return true;
}

}  // namespace

std::string const GroupTaskItem::listType = "groupListItem";

GroupTaskItem::GroupTaskItem(database::DatabaseManager& database, std::uint32_t groupId_, std::string listUri_,
                             std::string itemId_)
    : groupId(groupId_), listUri(std::move(listUri_)), itemId(std::move(itemId_)), m_database(&database) {}

std::string const& GroupTaskItem::statusName(std::uint32_t status) {
    return nameAt(taskStatus::names, status, Pending);
}
std::string const& GroupTaskItem::priorityName(std::uint32_t priority) {
    return nameAt(priority::names, priority, Normal);
}
std::string const& GroupTaskItem::reminderName(std::uint32_t delay) { return nameAt(reminder::names, delay, 0); }
std::uint32_t GroupTaskItem::statusFromName(std::string const& name) { return taskStatus::fromName(name); }
std::uint32_t GroupTaskItem::priorityFromName(std::string const& name) { return priority::fromName(name); }
std::uint32_t GroupTaskItem::reminderFromName(std::string const& name) { return reminder::fromName(name); }

GroupTaskItem::Bytes GroupTaskItem::encodeValue() const {
    utils::DataBuffer buffer;
    writeText(buffer, 0, itemName, true);
    if (status != Pending) {
        buffer.writeByte(1);
        buffer.writeSizedByte(static_cast<std::uint8_t>(status + 1));
    }
    if (changed || isDeleted) {
        buffer.writeByte(2);
        buffer.writeSizedByte(static_cast<std::uint8_t>((changed ? 2 : 0) + (isDeleted ? 1 : 0)));
    }
    if (priority != Normal) {
        buffer.writeByte(3);
        buffer.writeSizedByte(static_cast<std::uint8_t>(priority + 1));
    }
    if (dueDate != 0) {
        buffer.writeByte(4);
        buffer.writeLong(dueDate, true);
        if (makeHighPriority >= 1 && makeHighPriority < reminder::offsets.size()) {
            buffer.writeByte(5);
            buffer.writeLong(static_cast<std::uint64_t>(reminder::offsets[makeHighPriority]), true);
        }
    }
    writeText(buffer, 6, category);
    writeContact(buffer, 7, assignedTo);
    writeText(buffer, 9, assignedToString);
    writeContact(buffer, 13, creator);
    writeText(buffer, 14, creatorString);
    writeContact(buffer, 15, completedBy);
    writeText(buffer, 16, completedByString);
    writeText(buffer, 11, previousItemName);
    if (previousStatus != Pending) {
        buffer.writeByte(12);
        buffer.writeSizedByte(static_cast<std::uint8_t>(previousStatus + 1));
    }
    return buffer.data();
}

database::Record GroupTaskItem::toRecord() const {
    database::Record record(itemId, encodeValue());
    record.time = lastUpdated;
    record.author = lastEditor;
    return record;
}

std::unique_ptr<GroupTaskItem> GroupTaskItem::fromRecord(database::DatabaseManager& database, std::uint32_t groupId,
                                                         std::string const& listUri, database::Record const& record) {
    if (record.kind != database::RecordBase::KIND_BYTE_ARRAY)
        throw utils::data_error("GroupTaskItem bad record value type");
    auto item = std::make_unique<GroupTaskItem>(database, groupId, listUri, record.key);
    item->lastUpdated = record.timeReceived != 0 ? record.timeReceived : record.time;
    item->lastEditor = record.author;
    Bytes const empty;
    Bytes const& value = record.m_bytes ? *record.m_bytes : empty;
    if (value.size() == 1) {
        item->status = item->previousStatus = value[0] != 0 ? Completed : Pending;
        return item;
    }
    utils::DataBuffer buffer(value);
    auto const contact = [&buffer] {
        return utils::Uri::makeGroupContactUri(msg::pinFromNumber(buffer.readInt(true)).text());
    };
    try {
        while (buffer.getPosition() < value.size()) {
            std::uint8_t const tag = buffer.readByte();
            switch (tag) {
            case 0: buffer.readString(item->itemName, true); break;
            case 6: buffer.readString(item->category, true); break;
            case 9: buffer.readString(item->assignedToString, true); break;
            case 11: buffer.readString(item->previousItemName, true); break;
            case 14: buffer.readString(item->creatorString, true); break;
            case 16: buffer.readString(item->completedByString, true); break;
            case 1: item->status = statusFromByte(buffer.readByte(true)); break;
            case 12: item->previousStatus = statusFromByte(buffer.readByte(true)); break;
            case 2: {
                std::uint8_t const flags = buffer.readByte(true);
                item->isDeleted = (flags & 1) != 0;
                item->changed = (flags & 2) != 0;
                break;
            }
            case 3: item->priority = priorityFromByte(buffer.readByte(true)); break;
            case 4: item->dueDate = buffer.readLong(true); break;
            case 5:
                item->makeHighPriority = reminder::fromOffset(static_cast<std::int64_t>(buffer.readLong(true)));
                break;
            case 7: item->assignedTo = contact(); break;
            case 13: item->creator = contact(); break;
            case 15: item->completedBy = contact(); break;
            case 10: break;
            default: ORV_LOG(3) << "GroupTaskItem::fromRecord(): Unexpected tag: " << unsigned(tag); break;
            }
        }
    } catch (utils::io_error const& e) {
        ORV_LOG(2) << "GroupTaskItem::fromRecord(): Couldn't deserialize record: " << e.what();
        return nullptr;
    }
    return item;
}

bool GroupTaskItem::applyChanges(GroupTaskItemChanges const& changes) {
    bool any = false;
    if (changes.status && *changes.status != status) {
        previousStatus = status;
        status = *changes.status;
        any = true;
    }
    if (changes.itemName && *changes.itemName != itemName) {
        previousItemName = itemName;
        itemName = *changes.itemName;
        any = true;
    }
    any = changeContact(creator, changes.creator) | any;
    any = change(creatorString, changes.creatorString) | any;
    any = change(priority, changes.priority) | any;
    any = change(category, changes.category) | any;
    any = changeContact(completedBy, changes.completedBy) | any;
    any = change(completedByString, changes.completedByString) | any;
    any = changeContact(assignedTo, changes.assignedTo) | any;
    any = change(assignedToString, changes.assignedToString) | any;
    any = change(makeHighPriority, changes.makeHighPriority) | any;
    any = change(dueDate, changes.dueDate) | any;
    any = change(isDeleted, changes.isDeleted) | any;
    if (any) changed = true;
    return any;
}

bool GroupTaskItem::isUpdated() const {
    if (!m_isUpdated) m_isUpdated = m_database->getNotification(listUri + "/" + itemId, groupId);
    return *m_isUpdated;
}

void GroupTaskItem::writeJson(std::string& out) const {
    core::Profile const& profile = m_database->profile();
    // Whom the UI is told of: the user for any PIN of the user's, as the value stays stored.
    auto const shown = [&profile](ContactUri const& uri) { return profile.shownUri(contactUri(uri)); };
    orv::json::Object object(out);
    object.addString(utils::str::itemId, itemId);
    object.addString(utils::str::lastUpdated, utils::millisToSecondsText(lastUpdated));
    object.addString(utils::str::lastEditorUri, utils::Uri::makeGroupContactUri(profile.shownPin(lastEditor).text()));
    object.addString(utils::str::category, category);
    object.addString(utils::str::creatorUri, shown(creator));
    object.addString(utils::str::completedByUri, shown(completedBy));
    object.addString(utils::str::status, statusName(status));
    object.addString(utils::str::priority, priorityName(priority));
    object.addString(utils::str::assignedToContactUri, shown(assignedTo));
    object.addString(utils::str::makeHighPriority, reminderName(makeHighPriority));
    object.addString(utils::str::assignedToString, assignedToString);
    object.addBool(utils::str::isUpdated, isUpdated());
    object.addString(utils::str::itemName, itemName);
    object.addString(utils::str::dueDate, dueDate == 0 ? std::string() : utils::millisToSecondsText(dueDate));
    object.addBool(utils::str::isDeleted, isDeleted);
}

bool GroupTaskItem::prv_loadAllList(boost::optional<std::string> const& listId, std::uint32_t& groupId,
                                    std::string& name) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId found in listContext; cannot load group task items";
        return false;
    }
    std::string const prefix = utils::Uri::tuqPrefix + utils::Uri::typeStr_groupList;
    if (listId->compare(0, prefix.size(), prefix) != 0) {
        ORV_LOG(2) << st_tag << "::loadAll(): invalid listId: " << *listId;
        return false;
    }
    std::string const rest = listId->size() > prefix.size() ? listId->substr(prefix.size() + 1) : std::string();
    std::string::size_type const dash = rest.find('-');
    if (dash == std::string::npos) {
        ORV_LOG(2) << st_tag << "::loadAll(): No '-' in listId: " << rest;
        return false;
    }
    groupId = GroupTaskList::groupIdFromText(rest.substr(0, dash));
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    orv::string::uri::decode(name, rest, dash + 1);
    return true;
}

}  // namespace tuq::data
