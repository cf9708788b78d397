// Own texts and their delivery: a text goes out under its own subtype with what names it; once the
// datagram has reached every member it went to, the text is marked in its conversation's local
// table (never sent to the members) and the UI hears of it as delivered.
#include "runtime/db/Database.h"
#include "runtime/db/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "wmgroups/core/ChatManager.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/ListMessage.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/database/DatabaseGroupTable.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

#include <cstdlib>
#include <set>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::ChatManager";
char const st_mark[] = "1";

namespace Names = database::GroupTableName;
using Op = sync::RecordOperation;
using protocol::ListMessage;

std::string chatTable(std::string const& id) { return Names::Conversation + id; }
std::string localTable(std::string const& id) { return Names::InternalPrefix + Names::Conversation + id; }

}  // namespace

void ChatManager::listenToGroupTransport(qmt::PersistedQMTConnection& groupTransport) {
    groupTransport.addSettledListener(
        [this](boost::optional<std::string> const& key) { return prv_textDelivered(key); },
        qmt::MessageType::Subtype::TUQD_TEXT);
}

std::string ChatManager::prv_textKey(std::uint32_t groupId, std::string const& messageId,
                                     std::string const& conversationId) {
    return std::to_string(groupId) + "|" + messageId + "|" + conversationId;
}

bool ChatManager::prv_textDelivered(boost::optional<std::string> const& key) {
    std::string const text = key.value_or(std::string());
    std::string::size_type const first = text.find('|');
    std::string::size_type const second = first == std::string::npos ? first : text.find('|', first + 1);
    if (second == std::string::npos || first == 0) {
        ORV_LOG(3) << st_tag << "::prv_textDelivered: no text named by " << utils::escaped(text);
        return true;
    }
    std::uint32_t const groupId = std::uint32_t(std::strtoul(text.substr(0, first).c_str(), nullptr, 10));
    std::string const messageId = text.substr(first + 1, second - first - 1);
    std::string const conversationId = text.substr(second + 1);
    try {
        ConversationPtr const conversation = getConversation(groupId, conversationId, boost::none);
        database::DatabaseManager& database = m_core.getDatabaseManager();
        // A text cleared, expired or deleted with its conversation meanwhile is not brought back.
        std::unique_ptr<database::Record> const stored =
            conversation ? database.getRecord(groupId, chatTable(conversationId), messageId) : nullptr;
        if (!stored) {
            ORV_LOG(6) << st_tag << "::prv_textDelivered: " << utils::escaped(messageId) << " in "
                       << utils::escaped(conversationId) << " is no longer stored";
            return true;
        }
        database::Record mark(messageId, std::string(st_mark));
        if (!prv_storeRecord(groupId, localTable(conversationId), mark, Op::AddOrUpdate, false, {})) {
            ORV_LOG(2) << st_tag << "::prv_textDelivered: cannot mark " << utils::escaped(messageId) << " delivered";
            return false;
        }
        Messages messages;
        messages.push_back(std::make_unique<data::GroupMessage>(data::GroupMessage::fromRecord(false, *stored)));
        messages.front()->delivered = true;
        ORV_LOG(6) << st_tag << "::prv_textDelivered: " << utils::escaped(messageId) << " in "
                   << utils::escaped(conversationId) << " reached every member";
        prv_sendMessages(ListMessage::listChange, messages, conversation->uri(), RequestContext());
    } catch (orv::db::db_error const& e) {
        // Also a stored text that does not read as a message (utils::data_error).
        ORV_LOG(2) << st_tag << "::prv_textDelivered: " << e.what();
        return !orv::db::isTransient(e.resultCode());
    }
    return true;
}

void ChatManager::prv_readDeliveredMarks(data::GroupConversation const& conversation, Messages& messages) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const table = localTable(conversation.name);
    std::uint32_t tableId = 0;
    if (!database.tableExists(conversation.groupId, table) ||
        !database.findTableId(conversation.groupId, table, tableId))
        return;
    auto const loaded = database.getTable(conversation.groupId, tableId, table);
    if (!loaded) return;
    std::vector<database::DatabaseGroupTable::RecordPtr> records;
    loaded->getRecords(records);
    std::set<std::string> marked;
    for (auto const& record : records) marked.insert(record->key);
    for (auto& message : messages) {
        if (!message->incoming && marked.count(message->messageId())) message->delivered = true;
    }
}

}  // namespace tuq::core
