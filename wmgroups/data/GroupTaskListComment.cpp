#include "wmgroups/data/GroupTaskListComment.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/TaskManager.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

#include <cstdio>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupTaskListComment";

// Hexadecimal digits as a number; the digits before the first other character count.
std::uint64_t hexTime(std::string const& text) {
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) break;
        value = value * 16 + std::uint64_t(digit);
    }
    return value;
}

}  // namespace

std::string const GroupTaskListComment::listType = "groupListComment";

GroupTaskListComment::GroupTaskListComment(std::uint64_t timestamp_, orv::pin::Pin const& author_, std::string message_)
    : timestamp(timestamp_),
      message(std::move(message_)),
      author(author_),
      senderUri(utils::Uri::makeGroupContactUri(author_.text())),
      messageId(makeMessageId(timestamp_, author_)) {}

std::string GroupTaskListComment::makeMessageId(std::uint64_t timestamp, orv::pin::Pin const& author) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(timestamp));
    return hex + ("/" + author.text());
}

GroupTaskListComment GroupTaskListComment::fromRecord(database::Record const& record) {
    if (record.kind != database::RecordBase::KIND_STRING)
        throw utils::data_error("GroupTaskListComment bad record - bad record type");
    std::string::size_type const slash = record.key.find('/');
    if (slash == std::string::npos) throw utils::data_error("GroupTaskListComment bad record - bad record key");
    if (!record.m_string) throw utils::data_error("GroupTaskListComment bad record - missing message");
    GroupTaskListComment comment(hexTime(record.key.substr(0, slash)),
                                 utils::pin::fromString(record.key.substr(slash + 1)), *record.m_string);
    // The stored key stays the element's identity, as the members wrote it.
    comment.messageId = record.key;
    return comment;
}

database::Record GroupTaskListComment::toRecord() const { return database::Record(messageId, message); }

void GroupTaskListComment::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::timestamp, utils::millisToSecondsText(timestamp));
    object.addString(utils::str::message, message);
    object.addString(utils::str::senderUri, senderUri);
    object.addString(utils::str::messageId, messageId);
}

bool GroupTaskListComment::loadAll(core::TaskManager& manager, boost::optional<std::string> const& listId,
                                   std::vector<GroupTaskListComment>& out) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId found in listContext. Cannot load group list comments.";
        return false;
    }
    auto const list = manager.getGroupTaskListByUri(*listId);
    if (!list) {
        ORV_LOG(2) << st_tag << "::loadAll(): Error: Unable to find task list from uri " << *listId;
        return false;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << list->groupId << "-" << list->name;
    return manager.listGroupTaskListComments(*list, out);
}

}  // namespace tuq::data
