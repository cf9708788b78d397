#include "pavui/ChatsPageElement.h"

#include "pav/MetaType.h"

namespace pavui {

ChatsPageElement::ChatsPageElement(const pav::Conversation& conversation, qint64 timestamp, bool noMessages, bool ready)
    : m_conversation(conversation), m_timestamp(timestamp), m_noMessages(noMessages), m_ready(ready) {}

ChatsPageElement::ChatsPageElement(const pav::GroupConversation& groupConversation, qint64 timestamp, bool noMessages,
                                   bool ready)
    : m_groupConversation(groupConversation),
      m_timestamp(timestamp),
      m_isGroupConversation(true),
      m_noMessages(noMessages),
      m_ready(ready) {}

const QString& ChatsPageElement::uri() const {
    return m_isGroupConversation ? m_groupConversation.uri() : m_conversation.conversationUri();
}

bool ChatsPageElement::operator==(const ChatsPageElement& other) const {
    return m_conversation == other.m_conversation && m_groupConversation == other.m_groupConversation &&
           m_isGroupConversation == other.m_isGroupConversation && m_timestamp == other.m_timestamp &&
           m_noMessages == other.m_noMessages && m_ready == other.m_ready;
}

std::size_t hash_value(const ChatsPageElement& element) { return ::hash_value(element.uri()); }

QVariant chatsPageElementVariant(const ChatsPageElement& element) { return pav::variantOf(element); }

ChatsPageElement chatsPageElementOf(const QVariant& value) {
    if (value.userType() != pav::metaTypeId<ChatsPageElement>()) return ChatsPageElement();
    return value.value<ChatsPageElement>();
}

}  // namespace pavui
