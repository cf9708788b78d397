// One entry of the chats list: a conversation of the core or a group chat, with the time of its
// latest message (the sort key). A default element is not ready: it stands for an entry whose
// record has not been read yet.
#ifndef PAVUI_CHATSPAGEELEMENT_H
#define PAVUI_CHATSPAGEELEMENT_H

#include "pav/Conversation.h"
#include "pav/GroupConversation.h"

#include <QtCore/QMetaType>
#include <QtCore/QVariant>

#include <cstddef>

namespace pavui {

class ChatsPageElement {
public:
    ChatsPageElement() = default;
    ChatsPageElement(const pav::Conversation& conversation, qint64 timestamp, bool noMessages, bool ready);
    ChatsPageElement(const pav::GroupConversation& groupConversation, qint64 timestamp, bool noMessages, bool ready);

    const pav::GroupConversation& groupConversation() const { return m_groupConversation; }
    const pav::Conversation& conversation() const { return m_conversation; }
    qint64 timestamp() const { return m_timestamp; }
    bool isGroupConversation() const { return m_isGroupConversation; }
    bool noMessages() const { return m_noMessages; }
    bool isEmpty() const { return m_noMessages; }
    bool ready() const { return m_ready; }
    bool isLoaded() const { return m_ready; }
    // The group chat's URI for a group element, else the conversation's.
    const QString& uri() const;

    bool operator==(const ChatsPageElement& other) const;
    bool operator!=(const ChatsPageElement& other) const { return !(*this == other); }

private:
    pav::GroupConversation m_groupConversation;
    pav::Conversation m_conversation;
    qint64 m_timestamp = 0;
    bool m_isGroupConversation = false;
    bool m_noMessages = false;
    bool m_ready = false;
};

// By the URI, so that equal elements hash alike.
std::size_t hash_value(const ChatsPageElement& element);
// A "pavui::ChatsPageElement" variant of the element.
QVariant chatsPageElementVariant(const ChatsPageElement& element);
// The element a variant holds; a default element for a variant of another type.
ChatsPageElement chatsPageElementOf(const QVariant& value);

}  // namespace pavui

Q_DECLARE_METATYPE(pavui::ChatsPageElement)

#endif
