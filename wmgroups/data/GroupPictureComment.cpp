#include "wmgroups/data/GroupPictureComment.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/data/commentKey.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/str.h"

#include <ostream>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupPictureComment";

}  // namespace

std::string const GroupPictureComment::listType = "groupPictureComment";

GroupPictureComment::GroupPictureComment(std::uint64_t timestamp_, orv::pin::Pin const& author, std::string message_)
    : timestamp(timestamp_),
      senderUri(utils::Uri::makeGroupContactUri(author.text())),
      messageId(makeMessageId(timestamp_, author)),
      message(std::move(message_)) {}

std::string GroupPictureComment::makeMessageId(std::uint64_t timestamp, orv::pin::Pin const& author) {
    return makeCommentKey(timestamp, author);
}

std::unique_ptr<GroupPictureComment> GroupPictureComment::fromRecord(database::Record const& record) {
    if (record.kind != database::RecordBase::KIND_STRING) {
        ORV_LOG(2) << st_tag << "::fromRecord: bad record type";
        return nullptr;
    }
    boost::optional<CommentKey> key;
    try {
        key = readCommentKey(record.key);
    } catch (std::exception const&) {
        // A key whose PIN does not read is as bad as one without "/": logged below.
    }
    if (!key) {
        ORV_LOG(2) << st_tag << "::fromRecord: bad record key: " << record.key;
        return nullptr;
    }
    auto comment =
        std::make_unique<GroupPictureComment>(key->timestamp, key->author, record.m_string.value_or(std::string()));
    // The stored key stays the element's identity, as its author wrote it.
    comment->messageId = record.key;
    return comment;
}

database::Record GroupPictureComment::toRecord() const { return database::Record(messageId, message); }

void GroupPictureComment::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::timestamp, std::to_string(timestamp));
    object.addString(utils::str::senderUri, senderUri);
    object.addString(utils::str::messageId, messageId);
    object.addString(utils::str::message, message);
}

bool GroupPictureComment::prv_hasLoadAllListId(boost::optional<std::string> const& listId) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId; cannot load group picture comments";
        return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, GroupPictureComment const& comment) {
    return out << "GroupPictureComment(id=" << comment.messageId << " time=" << comment.timestamp
               << " sender=" << comment.senderUri << " message=" << comment.message << ")";
}

}  // namespace tuq::data
