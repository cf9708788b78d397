#include "wmgroups/data/GroupPictureComment.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/database/Record.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/str.h"

#include <cstdio>
#include <ostream>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupPictureComment";

// Hexadecimal digits as a number; the digits before the first other character count.
std::uint64_t hexTime(std::string const& text) {
    std::uint64_t value = 0;
    for (char c : text) {
        int const digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) break;
        value = value * 16 + std::uint64_t(digit);
    }
    return value;
}

}  // namespace

std::string const GroupPictureComment::listType = "groupPictureComment";

GroupPictureComment::GroupPictureComment(std::uint64_t timestamp_, orv::pin::Pin const& author, std::string message_)
    : timestamp(timestamp_),
      senderUri(utils::Uri::makeGroupContactUri(author.text())),
      messageId(makeMessageId(timestamp_, author)),
      message(std::move(message_)) {}

std::string GroupPictureComment::makeMessageId(std::uint64_t timestamp, orv::pin::Pin const& author) {
    char hex[20];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(timestamp));
    return hex + ("/" + author.text());
}

std::unique_ptr<GroupPictureComment> GroupPictureComment::fromRecord(database::Record const& record) {
    if (record.kind != database::RecordBase::KIND_STRING) {
        ORV_LOG(2) << st_tag << "::fromRecord: bad record type";
        return nullptr;
    }
    std::string::size_type const slash = record.key.find('/');
    if (slash == std::string::npos) {
        ORV_LOG(2) << st_tag << "::fromRecord: bad record key: " << record.key;
        return nullptr;
    }
    orv::pin::Pin author;
    try {
        author = utils::pin::fromString(record.key.substr(slash + 1));
    } catch (std::exception const&) {
        ORV_LOG(2) << st_tag << "::fromRecord: bad record key: " << record.key;
        return nullptr;
    }
    auto comment = std::make_unique<GroupPictureComment>(hexTime(record.key.substr(0, slash)), author,
                                                         record.m_string.value_or(std::string()));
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

bool GroupPictureComment::loadAll(core::PictureManager& manager, boost::optional<std::string> const& listId,
                                  std::vector<GroupPictureComment>& out) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId; cannot load group picture comments";
        return false;
    }
    return manager.findAllPictureComments(*listId, out);
}

std::ostream& operator<<(std::ostream& out, GroupPictureComment const& comment) {
    return out << "GroupPictureComment(id=" << comment.messageId << " time=" << comment.timestamp
               << " sender=" << comment.senderUri << " message=" << comment.message << ")";
}

}  // namespace tuq::data
