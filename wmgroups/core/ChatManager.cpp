#include "wmgroups/core/ChatManager.h"

#include "runtime/db/exceptions.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/string/uri.h"
#include "wmgroups/core/Core.h"
#include "wmgroups/core/GroupManager.h"
#include "wmgroups/core/NotificationManager.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/core/ResponseManager.h"
#include "wmgroups/core/TypingManager.h"
#include "wmgroups/data/Group.h"
#include "wmgroups/data/GroupConversation.h"
#include "wmgroups/data/GroupMessage.h"
#include "wmgroups/database/DatabaseManager.h"
#include "wmgroups/database/vocabulary.h"
#include "wmgroups/metrics/Emitter.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/sync/GroupSyncSender.h"
#include "wmgroups/utils/TaskSchedule.h"
#include "wmgroups/utils/convert.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/print.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <regex>

namespace tuq::core {

namespace {

char const st_tag[] = "TUQ::core::ChatManager";

namespace Names = database::GroupTableName;
namespace MetaKey = database::MetadataRecordKey;
using Op = sync::RecordOperation;
using protocol::ListMessage;
using Event = metrics::Emitter::TuqEvent;

std::string chatTable(std::string const& id) { return Names::Conversation + id; }
std::string metadataTable(std::string const& id) { return Names::MetadataPrefix + Names::Conversation + id; }
std::string localTable(std::string const& id) { return Names::InternalPrefix + Names::Conversation + id; }

// A hexadecimal record value; 0 when it is none.
std::uint64_t hexValue(database::Record const& record) {
    return utils::hexTextToUint64(record.m_string.value_or(std::string()), 0);
}

}  // namespace

std::string const ChatManager::st_sortTimerName = "ChatManager_sortChats";

ChatManager::ChatManager(orv::io::AsyncLoop& loop, Core& core, Profile& profile, metrics::Emitter* metrics,
                         orv::io::Clock clock, Schedule schedule)
    : m_core(core),
      m_profile(profile),
      m_metrics(metrics),
      m_clock(std::move(clock)),
      m_schedule(utils::scheduleOn(loop, std::move(schedule))),
      m_refusals(core) {}

ChatManager::~ChatManager() {
    if (m_sortTimer) m_sortTimer->m_cancelled = true;
}

std::uint64_t ChatManager::expiryTime(std::uint64_t time, std::uint64_t lifetime) {
    return lifetime > UINT64_MAX - time ? UINT64_MAX : time + lifetime;
}

GroupManager& ChatManager::getGroupManager() { return m_core.getGroupManager(); }

std::pair<std::uint32_t, std::string> ChatManager::prv_parseConversationUri(std::string const& uri) {
    std::string::size_type const slash = uri.rfind('/');
    std::string const value = slash == std::string::npos ? uri : uri.substr(slash + 1);
    std::string::size_type const dash = value.find('-');
    if (dash == std::string::npos) {
        ORV_LOG(2) << st_tag << "::prv_parseConversationUri error finding -." << value;
        return {UINT32_MAX, std::string()};
    }
    std::string const idText = value.substr(0, dash);
    std::uint32_t groupId = 0;
    if (!idText.empty() && idText.size() <= 10 && idText.find_first_not_of("0123456789") == std::string::npos) {
        unsigned long long const parsed = std::stoull(idText);
        if (parsed <= UINT32_MAX) groupId = std::uint32_t(parsed);
    }
    std::string conversation;
    orv::string::uri::decode(conversation, value.substr(dash + 1));
    return {groupId, conversation};
}

std::string ChatManager::prv_conversationIdFromTableName(std::string const& tableName) {
    std::string const metadata = Names::MetadataPrefix + Names::Conversation;
    if (boost::starts_with(tableName, metadata)) return tableName.substr(metadata.size());
    if (boost::starts_with(tableName, Names::Conversation)) return tableName.substr(Names::Conversation.size());
    return tableName;
}

bool ChatManager::prv_isAdmin(std::uint32_t groupId) {
    return m_core.getDatabaseManager().isMemberAdmin(groupId, orv::pin::Pin(m_profile.m_pin));
}

ChatManager::ConversationPtr ChatManager::prv_makeConversation(std::uint32_t groupId, std::string const& conversationId,
                                                               bool canDelete) {
    Core& core = m_core;
    data::GroupConversation::Typers typers = [&core](std::uint32_t group, std::string const& uri) {
        return core.getTypingManager().getStartedTypingUserList(group, uri);
    };
    return std::make_unique<data::GroupConversation>(m_core.getDatabaseManager(), std::move(typers), groupId,
                                                     conversationId, canDelete);
}

// ---- Loading ----

ChatManager::ConversationPtr ChatManager::getConversation(std::uint32_t groupId, std::string const& conversationId,
                                                          boost::optional<bool> canDelete) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::string const table = chatTable(conversationId);
    std::uint32_t tableId = 0;
    ConversationPtr conversation;
    if (canDelete) {
        if (!database.findTableId(groupId, table, tableId)) return nullptr;
        conversation = prv_makeConversation(groupId, conversationId, *canDelete);
    } else {
        bool const admin = prv_isAdmin(groupId);
        database::SharedDatabase::TableList tables;
        if (!database.findTablesLike(groupId, Names::Conversation + "%", tables)) return nullptr;
        conversation = prv_makeConversation(groupId, conversationId, admin && tables.size() >= 2);
        for (auto const& entry : tables)
            if (entry.first == table) tableId = entry.second;
        if (tableId == 0) {
            ORV_LOG(5) << st_tag << "::getConversation Cannot get table " << utils::escaped(table)
                       << " for groupId=" << groupId;
            return nullptr;
        }
    }
    prv_loadLatestMsg(groupId, tableId, *conversation);
    return conversation;
}

ChatManager::ConversationPtr ChatManager::getConversationByUri(std::string const& uri) {
    auto const parsed = prv_parseConversationUri(uri);
    return getConversation(parsed.first, parsed.second, boost::none);
}

void ChatManager::prv_loadLatestMsg(std::uint32_t groupId, std::uint32_t tableId,
                                    data::GroupConversation& conversation) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    if (auto const ttl = database.getRecord(groupId, metadataTable(conversation.name), MetaKey::TTL))
        conversation.keepMessagesFor = data::GroupConversation::lifetimeIndexFromMillis(hexValue(*ttl));
    auto const latest = database.getLatestMsgRecord(groupId, tableId);
    if (!latest) {
        ORV_LOG(6) << st_tag << "::prv_loadLatestMsg Empty conversation";
        return;
    }
    try {
        data::GroupMessage const message = prv_message(*latest, latest->creator);
        std::uint64_t const lifetime = data::GroupConversation::lifetimeMillis(conversation.keepMessagesFor);
        // "Forever" never expires, whatever the clock says.
        if (lifetime == data::GroupConversation::ForeverTtl ||
            expiryTime(message.timestamp, lifetime) >= std::uint64_t(m_clock.milliseconds()))
            conversation.setLatestMessage(message.message, message.timestamp);
        else
            prv_clearConversation(conversation);
    } catch (utils::data_error const&) {
        ORV_LOG(2) << st_tag << "::prv_loadLatestMsg Couldn't parse chat record";
    }
}

data::GroupMessage ChatManager::prv_message(database::Record const& record, orv::pin::Pin const& writer) const {
    data::GroupMessage message = data::GroupMessage::fromRecord(!m_profile.isOwnPin(writer), record);
    orv::pin::Pin const shown = m_profile.shownPin(message.senderPin);
    if (shown != message.senderPin) message.shownSender = shown;
    return message;
}

bool ChatManager::listConversations(std::uint32_t groupId, Conversations& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    database::SharedDatabase::TableList tables;
    if (!database.findTablesLike(groupId, Names::Conversation + "%", tables)) return false;
    bool const canDelete = prv_isAdmin(groupId) && tables.size() >= 2;
    for (auto const& entry : tables) {
        ConversationPtr conversation =
            prv_makeConversation(groupId, entry.first.substr(Names::Conversation.size()), canDelete);
        prv_loadLatestMsg(groupId, entry.second, *conversation);
        out.push_back(std::move(conversation));
    }
    return true;
}

bool ChatManager::listMessages(data::GroupConversation& conversation, Messages& out) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint32_t const groupId = conversation.groupId;
    std::string const table = chatTable(conversation.name);
    std::uint32_t tableId = 0;
    if (!database.findTableId(groupId, table, tableId)) {
        ORV_LOG(2) << st_tag << "::listMessages error finding conversation id";
        return false;
    }
    std::int64_t const before = database.getTableSize(groupId, tableId);
    std::uint64_t const lifetime = data::GroupConversation::lifetimeMillis(conversation.keepMessagesFor);
    if (lifetime != data::GroupConversation::ForeverTtl) {
        std::uint64_t const now = m_clock.milliseconds();
        database.deleteExpiredMessages(groupId, tableId, now > lifetime ? now - lifetime : 0);
    }
    auto const loaded = database.getTable(groupId, tableId, table);
    if (!loaded) {
        ORV_LOG(6) << st_tag << "::listMessages: Cannot find conversation table";
        return false;
    }
    std::vector<database::DatabaseGroupTable::RecordPtr> records;
    loaded->getRecords(records);
    if (records.empty() && before > 0) prv_finishClearingConversation(conversation);
    Messages messages;
    try {
        for (auto const& record : records)
            messages.push_back(std::make_unique<data::GroupMessage>(prv_message(*record, record->author)));
    } catch (utils::data_error const& error) {
        ORV_LOG(2) << st_tag << "::listMessages: " << error.what();
        return false;
    }
    ORV_LOG(6) << st_tag << "::listMessages: Found " << messages.size() << " messages";
    prv_readDeliveredMarks(conversation, messages);
    std::stable_sort(messages.begin(), messages.end(),
                     [](auto const& left, auto const& right) { return left->timestamp < right->timestamp; });
    for (auto& message : messages) out.push_back(std::move(message));
    return true;
}

bool ChatManager::loadMessagesForConversation(std::uint32_t groupId, std::string const& conversationId, Messages& out) {
    ConversationPtr const conversation = getConversation(groupId, conversationId, boost::none);
    if (!conversation) return false;
    return listMessages(*conversation, out);
}

// ---- UI messages and records ----

bool ChatManager::prv_sendConversation(int kind, data::GroupConversation const& conversation, std::string const& listId,
                                       RequestContext const& context) {
    data::GroupConversation const* const begin = &conversation;
    ResponseManager::ObjectEmitter<data::GroupConversation const*> source(begin, begin + 1);
    return m_core.getResponseManager().sendListMessage(data::GroupConversation::listType, ListMessage::type(kind),
                                                       source, context.cookie, listId, context.from);
}

bool ChatManager::prv_sendMessages(int kind, Messages const& messages, std::string const& listId,
                                   RequestContext const& context) {
    auto source = ResponseManager::emitter(messages);
    return m_core.getResponseManager().sendListMessage(data::GroupMessage::listType, ListMessage::type(kind), source,
                                                       context.cookie, listId, context.from);
}

void ChatManager::prv_emitChatEvent(int kind, orv::pin::Pin const& sender, std::uint32_t groupId,
                                    std::string const& groupName, std::string const& chat,
                                    boost::optional<std::string> const& text) {
    if (!m_metrics) return;
    if (groupName.empty())
        m_metrics->emitChatEvent(Event::type(kind), sender, groupId, chat, text);
    else
        m_metrics->emitChatEvent(Event::type(kind), sender, groupName, chat, text);
}

bool ChatManager::prv_storeRecord(std::uint32_t groupId, std::string const& tableName, database::Record& record,
                                  Op::Type operation, bool transmit, utils::PinSet const& to) {
    sync::GroupSyncSender& sender = m_core.getGroupSyncSender();
    if (!to.empty()) return sender.processRecord(groupId, tableName, record, operation, transmit, to);
    return sender.processRecordForGroup(groupId, tableName, record, operation, transmit);
}

// ---- Creating ----

ChatManager::ConversationPtr ChatManager::prv_createConversation(std::string const& groupUri, std::string const& name,
                                                                 bool sendToMembers) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    ConversationPtr conversation = prv_makeConversation(groupId, name, prv_isAdmin(groupId));
    conversation->keepMessagesFor = data::GroupConversation::DefaultLifetime;
    sync::GroupSyncSender::Records records;
    records.push_back(std::make_unique<database::Record>(
        MetaKey::TTL, utils::toHexText(data::GroupConversation::lifetimeMillis(conversation->keepMessagesFor))));
    if (!m_core.getGroupSyncSender().processRecordsForGroup(groupId, {metadataTable(name)}, records, {chatTable(name)},
                                                            Op::Add, sendToMembers)) {
        ORV_LOG(2) << st_tag << "::createConversation: could not create group conversation with groupId=" << groupId
                   << " tableName=" << utils::escaped(chatTable(name)) << " sendToMembers=" << sendToMembers;
        return nullptr;
    }
    prv_emitChatEvent(Event::ChatCreate, orv::pin::Pin(m_profile.m_pin), groupId, std::string(), name, boost::none);
    return conversation;
}

bool ChatManager::createConversation(std::string const& groupUri, std::string const& name,
                                     RequestContext const& context, bool sendToMembers) {
    std::uint32_t const groupId = data::Group::getIdFromUri(groupUri);
    database::SharedDatabase::TableList before;
    if (!m_core.getDatabaseManager().findTablesLike(groupId, Names::Conversation + "%", before)) return false;
    ConversationPtr const created = prv_createConversation(groupUri, name, sendToMembers);
    if (!created) {
        ORV_LOG(2) << st_tag << ": Failed to handle conversation message.";
        return false;
    }
    std::string const listId = data::Group::makeUri(groupId);
    if (before.size() == 1) {
        std::string const first = before.front().first.substr(Names::Conversation.size());
        if (ConversationPtr const other = getConversation(groupId, first, created->canDelete))
            prv_sendConversation(ListMessage::listChange, *other, listId, RequestContext());
    }
    return prv_sendConversation(ListMessage::listAdd, *created, listId, context);
}

bool ChatManager::handleIncomingConversationCreated(orv::pin::Pin const& authorPin, std::string const& tableName,
                                                    std::uint32_t groupId) {
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) return false;
    database::SharedDatabase::TableList tables;
    if (!m_core.getDatabaseManager().findTablesLike(groupId, Names::Conversation + "%", tables)) return false;
    std::string const id = prv_conversationIdFromTableName(tableName);
    if (!m_profile.isOwnPin(authorPin))
        prv_emitChatEvent(Event::ChatCreate, authorPin, groupId, group->displayName, id, boost::none);
    bool const canDelete = tables.size() >= 2 && prv_isAdmin(groupId);
    ConversationPtr const created = getConversation(groupId, id, canDelete);
    if (tables.size() == 2) {
        for (auto const& entry : tables) {
            std::string const other = entry.first.substr(Names::Conversation.size());
            if (other == id) continue;
            if (ConversationPtr const conversation = getConversation(groupId, other, canDelete))
                prv_sendConversation(ListMessage::listChange, *conversation, group->uri, RequestContext());
        }
    }
    if (!created) return false;
    return prv_sendConversation(ListMessage::listAdd, *created, group->uri, RequestContext());
}

// ---- Messages ----

bool ChatManager::sendChatMessage(std::string const& uri, std::string const& text, RequestContext const& context) {
    if (text.empty()) {
        ORV_LOG(5) << st_tag << "Received empty message for groupMessageSend. Skipping";
        return true;
    }
    ConversationPtr conversation;
    try {
        conversation = getConversationByUri(uri);
    } catch (orv::db::db_error const& e) {
        // A store that fails to read is no missing chat: the user sends again once it reads.
        ORV_LOG(2) << st_tag << "::sendChatMessage error: Unable to read group conversation table with uri: " << uri
                   << ": " << e.what();
        m_refusals.refuseFailed(uri, text, context);
        return false;
    }
    if (!conversation) {
        ORV_LOG(2) << st_tag << "::sendChatMessage error: Unable to find group conversation table with uri: " << uri;
        m_refusals.refuse(uri, text, context, MessageRefusals::st_notFound);
        return false;
    }
    orv::pin::Pin const own(m_profile.m_pin);
    Messages messages;
    messages.push_back(std::make_unique<data::GroupMessage>(m_ownMessageTimes.next(), text, false, own));
    data::GroupMessage const& message = *messages.front();
    database::Record record = message.toRecord();
    record.time = message.timestamp;
    bool stored = false;
    try {
        utils::PinSet members;
        m_core.getGroupManager().getMemberPins(conversation->groupId, members, false);
        stored = m_core.getGroupSyncSender().processRecord(
            conversation->groupId, chatTable(conversation->name), record, Op::Add, true, members,
            qmt::MessageType::Subtype::TUQD_TEXT,
            prv_textKey(conversation->groupId, message.messageId(), conversation->name));
    } catch (orv::db::db_error const& e) {
        ORV_LOG(2) << st_tag << "::sendChatMessage error: " << e.what();
    }
    if (!stored) {
        ORV_LOG(2) << st_tag << "::sendChatMessage error: Unable to store the message in " << uri
                   << "; telling the UI it was not sent";
        m_refusals.refuseFailed(uri, text, context);
        return false;
    }
    m_refusals.refuseIfLost(uri, text, context);
    conversation->setLatestMessage(message.message, message.timestamp);
    // Conversation lists are keyed by their group; the message list by the conversation.
    prv_sendConversation(ListMessage::listChange, *conversation, data::Group::makeUri(conversation->groupId),
                         RequestContext());
    prv_emitChatEvent(Event::ChatMessage, own, conversation->groupId, std::string(), conversation->name, text);
    return prv_sendMessages(ListMessage::listAdd, messages, uri, context);
}

bool ChatManager::storeMessageLocally(data::GroupConversation const& conversation, data::GroupMessage const& message) {
    database::Record record = message.toRecord();
    record.time = message.timestamp;
    record.creator = message.senderPin;
    return prv_storeRecord(conversation.groupId, chatTable(conversation.name), record, Op::Add, false, {});
}

bool ChatManager::handleIncomingChatMessage(database::Record const& record, std::string const& tableName,
                                            std::uint32_t groupId, Op::Type tableOperation) {
    ORV_LOG(5) << st_tag << "::handleIncomingChatMessage";
    std::string const id = prv_conversationIdFromTableName(tableName);
    ConversationPtr const conversation = getConversation(groupId, id, boost::none);
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!conversation) {
        ORV_LOG(2) << "ChatManager::handleIncomingChatMessage - Unable to find conversation with groupId: " << groupId
                   << " and conversationName: " << utils::escaped(id);
        return false;
    }
    std::string const uri = conversation->uri();
    if (record.author != orv::pin::Pin::m_zero) m_core.getTypingManager().cleanupTypers(uri, record.author);
    if (!group) {
        ORV_LOG(2) << "ChatManager::handleIncomingChatMessage - Unable to find group with groupId: " << groupId;
        return false;
    }
    if (tableOperation == Op::TableCreated) handleIncomingConversationCreated(record.author, chatTable(id), groupId);
    Messages messages;
    try {
        messages.push_back(std::make_unique<data::GroupMessage>(prv_message(record, record.author)));
    } catch (utils::data_error const&) {
        ORV_LOG(3) << "ChatManager::handleIncomingChatMessage - Unable to get groupMessage from Record";
        return false;
    }
    data::GroupMessage const& message = *messages.front();
    if (message.timestamp < m_core.getDatabaseManager().getSelfJoinTimeForGroup(groupId)) {
        // History that came with joining: one listAll per conversation once it has all arrived.
        bool const listed = std::any_of(m_stale.begin(), m_stale.end(),
                                        [&](StaleConversation const& entry) { return entry.uri == uri; });
        if (!listed) {
            m_stale.push_back({groupId, uri, id});
            ORV_LOG(7) << st_tag << "::handleIncomingChatMessage " << uri << " needs to be resorted";
        }
        if (!m_sortTimer) {
            ORV_LOG(7) << st_tag << "::handleIncomingChatMessage schedule next listAll to reorder chats";
            m_sortTimer = boost::make_shared<orv::io::TimerTask>([this] { prv_refreshStaleConversations(); },
                                                                 st_sortTimerName, boost::posix_time::seconds(1), false,
                                                                 false, orv::io::TimePoint::now());
            m_schedule(m_sortTimer);
        }
        return true;
    }
    bool const added = prv_sendMessages(ListMessage::listAdd, messages, uri, RequestContext());
    if (conversation->isUpdated()) {
        prv_sendConversation(ListMessage::listChange, *conversation, group->uri, RequestContext());
    } else {
        conversation->resetUpdated();
        // No mark needed (e.g. not newer than the joining): the entry still shows the new message.
        if (!m_core.getNotificationManager().addConversationSplat(*group, *conversation, record.time))
            prv_sendConversation(ListMessage::listChange, *conversation, group->uri, RequestContext());
    }
    prv_emitChatEvent(Event::ChatMessage, record.author, groupId, group->displayName, id, message.message);
    return added;
}

void ChatManager::prv_refreshStaleConversations() {
    while (!m_stale.empty()) {
        StaleConversation const entry = m_stale.back();
        ORV_LOG(7) << st_tag << "::prv_refreshStaleConversations refresh conversation " << entry.uri;
        prv_sendGroupMessageListAll(entry.groupId, entry.uri, entry.conversationId);
        m_stale.pop_back();
    }
    m_sortTimer.reset();
}

void ChatManager::prv_sendGroupMessageListAll(std::uint32_t groupId, std::string const& uri,
                                              std::string const& conversationId) {
    Messages messages;
    ConversationPtr const conversation = getConversation(groupId, conversationId, boost::none);
    if (!conversation || !listMessages(*conversation, messages)) {
        ORV_LOG(7) << st_tag << "::prv_sendGroupMessageListAll couldn't load messages for conversation " << uri;
        return;
    }
    prv_sendMessages(ListMessage::listAll, messages, uri, RequestContext());
    // The history came unannounced: the entry under the group's list still shows what came first.
    prv_sendConversation(ListMessage::listChange, *conversation, data::Group::makeUri(groupId), RequestContext());
}

// ---- Options ----

bool ChatManager::editGroupConverationOptions(data::GroupConversation& conversation, unsigned index, bool transmit) {
    ORV_LOG(7) << "ChatManager::editGroupConverationOptions: "
               << "keepMessagesFor=" << index;
    std::uint32_t tableId = 0;
    if (!m_core.getDatabaseManager().findTableId(conversation.groupId, chatTable(conversation.name), tableId)) {
        ORV_LOG(2) << st_tag << "::editGroupConverationOptions error: Couldn't look up table";
        return false;
    }
    conversation.keepMessagesFor = index < data::GroupConversation::LifetimeCount ? index : 7;
    database::Record record(MetaKey::TTL,
                            utils::toHexText(data::GroupConversation::lifetimeMillis(conversation.keepMessagesFor)));
    return prv_storeRecord(conversation.groupId, metadataTable(conversation.name), record, Op::Update, transmit, {});
}

bool ChatManager::handleEditConversationOptionsRequest(std::string const& uri, unsigned index,
                                                       RequestContext const& context) {
    ConversationPtr const conversation = getConversationByUri(uri);
    if (!conversation) return false;
    if (conversation->keepMessagesFor == index) return true;
    if (!editGroupConverationOptions(*conversation, index, true)) return false;
    return prv_sendConversation(ListMessage::listChange, *conversation, data::Group::makeUri(conversation->groupId),
                                context);
}

bool ChatManager::handleIncomingEditConversationOptionsMessage(database::Record const& record,
                                                               std::string const& tableName, std::uint32_t groupId) {
    ORV_LOG(5) << st_tag
               << "::handleIncomingEditConversationOptionsMessage: Received record with .TTL value of (as hex string): "
               << utils::escaped(record.m_string.value_or(std::string()));
    ConversationPtr const conversation =
        getConversation(groupId, prv_conversationIdFromTableName(tableName), boost::none);
    if (!conversation) return true;
    prv_emitChatEvent(Event::ChatCreate, record.author, groupId, std::string(), conversation->name, boost::none);
    return prv_sendConversation(ListMessage::listChange, *conversation, data::Group::makeUri(groupId),
                                RequestContext());
}

// ---- Clearing ----

bool ChatManager::prv_clearConversation(data::GroupConversation& conversation) {
    if (!m_core.getDatabaseManager().clearGroupTable(conversation.groupId, chatTable(conversation.name))) {
        ORV_LOG(2) << st_tag << "::prv_clearConversation error: unable to clear conversation: "
                   << utils::escaped(conversation.name) << " in Group with groupId: " << conversation.groupId;
        return false;
    }
    return prv_finishClearingConversation(conversation);
}

bool ChatManager::prv_finishClearingConversation(data::GroupConversation& conversation) {
    conversation.setLatestMessage(std::string(), 0);
    std::uint64_t const now = m_clock.milliseconds();
    database::Record epoch(MetaKey::Epoch, std::to_string(now));
    epoch.time = now;
    prv_storeRecord(conversation.groupId, localTable(conversation.name), epoch, Op::AddOrUpdate, false, {});
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(conversation.groupId);
    if (!group) {
        ORV_LOG(2) << st_tag << "::prv_finishClearingConversation error: unable to find group with id "
                   << conversation.groupId;
        return false;
    }
    conversation.resetUpdated();
    if (!m_core.getNotificationManager().clearConversationSplat(*group, conversation))
        prv_sendConversation(ListMessage::listChange, conversation, group->uri, RequestContext());
    return true;
}

ChatManager::ConversationPtr ChatManager::prv_clearConversationByUri(std::string const& uri) {
    ConversationPtr conversation = getConversationByUri(uri);
    if (!conversation || !prv_clearConversation(*conversation)) return nullptr;
    return conversation;
}

bool ChatManager::handleClearConversationRequest(std::string const& uri, RequestContext const& context) {
    if (!prv_clearConversationByUri(uri)) {
        ORV_LOG(2) << st_tag << ": Failed to handle conversation message.";
        return false;
    }
    Messages none;
    return prv_sendMessages(ListMessage::listRemoveAll, none, uri, context);
}

void ChatManager::handleDeleteConversationRequestFromUib(std::string const& syncId) {
    ORV_LOG(5) << st_tag << "::handleDeleteConversationRequestFromUib syncId=" << utils::escaped(syncId);
    static std::regex const st_convId(".[\\?|&]convID=([^&]+)");
    std::smatch match;
    if (!std::regex_search(syncId, match, st_convId)) {
        ORV_LOG(4) << st_tag << "::handleDeleteConversationRequestFromUib Cannot extract convID from syncId";
        return;
    }
    std::string const uri = match[1].str();
    ORV_LOG(7) << st_tag << "::handleDeleteConversationRequestFromUib convUri=" << utils::escaped(uri);
    if (prv_parseConversationUri(uri).first == UINT32_MAX) {
        ORV_LOG(2) << st_tag << "::handleDeleteConversationRequestFromUib Could not parse Uri=" << utils::escaped(uri);
        return;
    }
    handleClearConversationRequest(uri, RequestContext());
}

// ---- Deleting ----

bool ChatManager::deleteConversation(data::GroupConversation& conversation, data::Group const& group, bool writeEpoch,
                                     RequestContext const& context,
                                     boost::optional<database::Record> const& epochRecord) {
    database::DatabaseManager& database = m_core.getDatabaseManager();
    std::uint32_t const groupId = conversation.groupId;
    std::string const& id = conversation.name;
    std::string const uri = conversation.uri();
    if (epochRecord) {
        database.deleteOlderRecords(groupId, chatTable(id), hexValue(*epochRecord));
        Messages remaining;
        if (listMessages(conversation, remaining) && !remaining.empty()) {
            // Messages written after the deletion keep the conversation.
            prv_sendMessages(ListMessage::listAll, remaining, uri, context);
            database.deleteConversationEpoch(groupId, id);
            return true;
        }
    }
    if (writeEpoch) {
        std::uint64_t const now = m_clock.milliseconds();
        database::Record epoch(MetaKey::Epoch, utils::toHexText(now));
        epoch.time = now;
        prv_storeRecord(groupId, metadataTable(id), epoch, Op::Add, true, {});
    }
    if (!database.deleteGroupTable(groupId, chatTable(id))) {
        ORV_LOG(2) << st_tag << "::deleteConversation error: unable to delete conversation: " << utils::escaped(id)
                   << " in Group with groupId: " << groupId;
        return false;
    }
    if (database.tableExists(groupId, metadataTable(id)) && !database.deleteGroupTable(groupId, metadataTable(id))) {
        ORV_LOG(2) << st_tag
                   << "::deleteConversation error: unable to delete conversation metadata: " << utils::escaped(id)
                   << " in Group with groupId: " << groupId;
        return false;
    }
    prv_sendConversation(ListMessage::listRemove, conversation, group.uri, context);
    m_core.getNotificationManager().clearConversationSplat(group, uri);
    return true;
}

void ChatManager::prv_fixLastConversation(data::Group const& group) {
    Conversations left;
    if (!listConversations(group.id, left) || left.size() != 1) return;
    left.front()->canDelete = false;
    prv_sendConversation(ListMessage::listChange, *left.front(), group.uri, RequestContext());
}

bool ChatManager::handleDeleteConversationRequest(std::string const& uri, RequestContext const& context) {
    auto const parsed = prv_parseConversationUri(uri);
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(parsed.first);
    if (!group) return false;
    ConversationPtr const conversation = getConversationByUri(uri);
    if (!conversation) {
        ORV_LOG(2) << "ChatManager::handleDeleteConversationRequest: Couldn't find conversation " << uri;
        return false;
    }
    if (!conversation->canDelete) {
        ORV_LOG(3) << "ChatManager::handleDeleteConversationRequest: not allowed to delete conversation " << uri;
        return false;
    }
    bool const deleted = deleteConversation(*conversation, *group, true, context, boost::none);
    prv_fixLastConversation(*group);
    return deleted;
}

bool ChatManager::handleIncomingDeleteConversationMessage(database::Record const& record, std::string const& tableName,
                                                          std::uint32_t groupId) {
    std::unique_ptr<data::Group> const group = m_core.getGroupManager().getGroup(groupId);
    if (!group) return false;
    ConversationPtr const conversation =
        getConversation(groupId, prv_conversationIdFromTableName(tableName), boost::none);
    if (!conversation) {
        ORV_LOG(2) << "ChatManager::handleIncomingDeleteConversationMessage: Couldn't find conversation "
                   << utils::escaped(tableName);
        return false;
    }
    bool const deleted = deleteConversation(*conversation, *group, false, RequestContext(), record);
    prv_fixLastConversation(*group);
    return deleted;
}

}  // namespace tuq::core
