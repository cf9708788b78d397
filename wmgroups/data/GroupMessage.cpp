#include "wmgroups/data/GroupMessage.h"

#include "runtime/json/Object.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/convert.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/str.h"
#include "wmgroups/utils/time.h"

#include <boost/algorithm/string/predicate.hpp>

namespace tuq::data {

namespace {

char const st_tag[] = "TUQ::data::GroupMessage";
std::string const st_conversationPrefix = "tuqpim://conversation/";

}  // namespace

std::string const GroupMessage::listType = "groupMessage";

GroupMessage::GroupMessage(std::uint64_t timestamp_, std::string message_, bool incoming_, orv::pin::Pin senderPin_)
    : timestamp(timestamp_), message(std::move(message_)), incoming(incoming_), senderPin(senderPin_) {}

std::string GroupMessage::messageId() const { return utils::toHexText(timestamp) + "/" + senderPin.text(); }

GroupMessage GroupMessage::fromRecord(bool incoming, database::Record const& record) {
    if (record.kind != database::RecordBase::KIND_STRING) throw utils::data_error("GroupMessage bad record value type");
    std::string::size_type const slash = record.key.find('/');
    if (slash == std::string::npos) throw utils::data_error("GroupMessage bad record");
    return GroupMessage(record.time, record.m_string.value_or(std::string()), incoming,
                        utils::pin::fromString(record.key.substr(slash + 1)));
}

database::Record GroupMessage::toRecord() const {
    database::Record record(messageId(), message);
    record.author = senderPin;
    return record;
}

bool GroupMessage::parseListId(boost::optional<std::string> const& listId, std::uint32_t& groupId,
                               std::string& conversation) {
    if (!listId) {
        ORV_LOG(2) << st_tag << "::loadAll(): No listId found in listContext";
        return false;
    }
    if (!boost::starts_with(*listId, st_conversationPrefix)) return false;
    std::string const rest = listId->substr(st_conversationPrefix.size());
    std::string::size_type const dash = rest.find('-');
    if (dash == std::string::npos) {
        ORV_LOG(2) << st_tag << "::loadAll() - unable to locate '-':" << rest;
        return false;
    }
    std::string const idText = rest.substr(0, dash);
    groupId = 0;
    if (!idText.empty() && idText.size() <= 10 && idText.find_first_not_of("0123456789") == std::string::npos) {
        unsigned long long const value = std::stoull(idText);
        if (value <= UINT32_MAX) groupId = std::uint32_t(value);
    }
    ORV_LOG(6) << st_tag << "::loadAll() groupId=" << groupId;
    conversation.clear();
    orv::string::uri::decode(conversation, rest.substr(dash + 1));
    return true;
}

void GroupMessage::writeJson(std::string& out) const {
    orv::json::Object object(out);
    object.addString(utils::str::timestamp, utils::millisToSecondsText(timestamp));
    object.addString(utils::str::message, message);
    object.addBool(utils::str::incoming, incoming);
    object.addString(utils::str::senderUri, utils::Uri::makeGroupContactUri(shownSender.value_or(senderPin).text()));
    object.addString(utils::str::messageId, messageId());
    if (!incoming) object.addString(utils::str::status, delivered ? "Delivered" : "Sent");
}

}  // namespace tuq::data
