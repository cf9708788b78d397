#include "wmgroups/data/GroupTaskListComment.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/data/GroupTaskList.h"
#include "wmgroups/data/commentKey.h"
#include "wmgroups/data/vocabulary.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupTaskListComment";

}  // namespace

std::string const GroupTaskListComment::listType = "groupListComment";

GroupTaskListComment::GroupTaskListComment(std::uint64_t timestamp_, orv::pin::Pin const& author_, std::string message_)
    : timestamp(timestamp_),
      message(std::move(message_)),
      author(author_),
      senderUri(utils::Uri::makeGroupContactUri(author_.text())),
      messageId(makeMessageId(timestamp_, author_)) {}

std::string GroupTaskListComment::makeMessageId(std::uint64_t timestamp, orv::pin::Pin const& author) {
    return makeCommentKey(timestamp, author);
}

GroupTaskListComment GroupTaskListComment::fromRecord(database::Record const& record) {
    if (record.kind != database::RecordBase::KIND_STRING)
        throw utils::data_error("GroupTaskListComment bad record - bad record type");
    if (record.key.find('/') == std::string::npos)
        throw utils::data_error("GroupTaskListComment bad record - bad record key");
    if (!record.m_string) throw utils::data_error("GroupTaskListComment bad record - missing message");
    CommentKey const key = *readCommentKey(record.key);
    GroupTaskListComment comment(key.timestamp, key.author, *record.m_string);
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

bool GroupTaskListComment::prv_hasLoadAllListId(boost::optional<std::string> const& listId) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId found in listContext. Cannot load group list comments.";
        return false;
    }
    return true;
}

bool GroupTaskListComment::prv_isLoadAllList(std::string const& listId, GroupTaskList const* list) {
    if (!list) {
        ORV_LOG(2) << st_tag << "::loadAll(): Error: Unable to find task list from uri " << listId;
        return false;
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << list->groupId << "-" << list->name;
    return true;
}

}  // namespace tuq::data
