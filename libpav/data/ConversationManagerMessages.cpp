// The message lists of the conversation manager: a conversation's message numbers, from its record,
// seen through the one message store.
#include "pav/ConversationManager.h"

#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/LoaderRecordMap.h"
#include "iface/NumberList.h"
#include "pav/Log.h"
#include "pav/UserUri.h"

#include <limits>

namespace pav {

ConversationManager::Messages ConversationManager::messages(const QString& conversationUri) {
    if (conversationUri.isEmpty()) return Messages(new MessageListImpl);
    return Messages(m_messageLists.get(conversationUri).data());
}

ConversationManager::Messages ConversationManager::createMessageList(const QString& conversationUri) {
    const QString conversationId = UserUri::conversationIdFromUri(conversationUri);
    const auto range = iface::ComputedObservableValue<Range>::create(
        [this, conversationUri] { return messageIdRange(conversationUri); });
    const iface::ObservableList<qint64, iface::ObservableListImpl<qint64>> numbers(new iface::NumberList(range));
    // Every row read hears of its record, however many rows a view reads.
    const auto records = iface::LoaderRecordMap<qint64, MessageId, Message>::create(
        [conversationId](const qint64& number) { return messageIdFor(conversationId, number); },
        [store = m_messages](const MessageId& id) { return store->loaderValue(id); });
    return iface::LazyTransformedObservableListImpl<qint64, Message>::create(numbers, records);
}

ConversationManager::Range ConversationManager::messageIdRange(const QString& conversationUri) const {
    // Always the tracked read of the list: a list taken before the core listed the chat grows then.
    const Conversation listed = m_conversations->valueForKey(conversationUri);
    return messageRange(listed.numMessages(), listed.lastMessage());
}

ConversationManager::Range ConversationManager::messageRange(qint64 numMessages, qint64 lastMessage) {
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 end = lastMessage < std::numeric_limits<qint64>::max() ? lastMessage + 1 : lastMessage;
    qint64 count = qBound<qint64>(0, numMessages, std::numeric_limits<int>::max());
    if (end < lowest + count) count = end - lowest;
    return Range(end - count, end);
}

MessageId ConversationManager::messageIdFor(const QString& conversationId, qint64 number) {
    return MessageId(conversationId, QString::number(number));
}

void ConversationManager::beginBulkMessageLoad() {
    if (m_bulkLoadDepth == 0) m_messages->setBatchSize(bulkMessageBatch);
    ++m_bulkLoadDepth;
}

void ConversationManager::endBulkMessageLoad() {
    if (m_bulkLoadDepth == 0) {
        PAV_LOG(2) << "endBulkMessageLoad without beginBulkMessageLoad: ignored";
        return;
    }
    if (--m_bulkLoadDepth == 0) m_messages->setBatchSize(messageBatch);
}

}  // namespace pav
