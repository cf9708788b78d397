// The chats list: every chat of the user in one list, newest first. Conversations of the core and
// group chats become elements, the elements pass the page's accept predicates, both lists are
// joined and sorted; a drop-down choice narrows the sorted list to direct, channel or group chats,
// or to the one-to-one chats with the contacts of a category.
#ifndef PAVUI_CHATSPAGEVIEWS_H
#define PAVUI_CHATSPAGEVIEWS_H

#include "iface/ObservableListImpl.h"
#include "iface/ObservableValue.h"
#include "pav/ConversationManager.h"
#include "pav/GroupConversationManager.h"
#include "pavui/ChatsPageElement.h"

#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace pav {
class ContactManager;
}

namespace pavui {

class ChatsReadinessGate;

using ChatsPageElements = iface::ObservableList<ChatsPageElement, iface::ObservableListImpl<ChatsPageElement>>;

// Elements of records: the latest message's time, no messages, ready. The manager is not read.
ChatsPageElement toChatsPageElement(QSharedPointer<pav::ConversationManager> manager,
                                    const pav::Conversation& conversation);
ChatsPageElement toChatsPageElement(QSharedPointer<pav::GroupConversationManager> manager,
                                    const pav::GroupConversation& groupConversation);
ChatsPageElement chatsPageElementFromConversation(QSharedPointer<pav::ConversationManager> manager,
                                                  const pav::Conversation& conversation);
ChatsPageElement chatsPageElementFromGroupConversation(QSharedPointer<pav::GroupConversationManager> manager,
                                                       const pav::GroupConversation& groupConversation);

// Predicates on elements; each has a second name that the page may use.
bool elementNotReady(const ChatsPageElement& element);
bool isPlaceholderElement(const ChatsPageElement& element);
// True when b's time is below a's: the newest first.
bool newestFirst(const ChatsPageElement& a, const ChatsPageElement& b);
bool isNewerElement(const ChatsPageElement& a, const ChatsPageElement& b);
// Not a group chat and not a channel conversation.
bool isDirectChatElement(const ChatsPageElement& element);
bool isPavChatElement(const ChatsPageElement& element);
bool isChannelChatElement(const ChatsPageElement& element);
bool isGroupChatElement(const ChatsPageElement& element);
// A conversation with exactly one participant, who is a member of the category (0 of
// pav::ContactManager::categoryMembership); false while the members load.
bool isInCategory(const ChatsPageElement& element, int categoryId, QSharedPointer<pav::ContactManager> contacts);
// "groupConversation", "channelconversation", "multichat" or "conversation" for a row's variant.
QString chatItemType(const QVariant& data);

// The accept predicates: the gate must be open; an owned channel conversation never shows; a chat
// with messages shows; one without only when its state's unsent text is not empty.
bool acceptConversationElement(const ChatsPageElement& element, ChatsReadinessGate& gate,
                               const QSharedPointer<pav::ConversationManager>& conversations);
bool acceptGroupChatElement(const ChatsPageElement& element, ChatsReadinessGate& gate,
                            const QSharedPointer<pav::GroupConversationManager>& groupChats);

// What the page binds into the chain.
struct ChatsPageFunctions {
    boost::function<ChatsPageElement(const pav::Conversation&)> conversationElement;
    boost::function<ChatsPageElement(const pav::GroupConversation&)> groupChatElement;
    boost::function<bool(const ChatsPageElement&)> acceptConversation;
    boost::function<bool(const ChatsPageElement&)> acceptGroupChat;
};
// The element builders and accept predicates over the managers and the page's gate.
ChatsPageFunctions chatsPageFunctions(QSharedPointer<pav::ConversationManager> conversations,
                                      QSharedPointer<pav::GroupConversationManager> groupChats,
                                      QSharedPointer<ChatsReadinessGate> gate);

// The handles the page keeps.
struct MergedChats {
    ChatsPageElements conversationElements;
    ChatsPageElements groupChatElements;
    iface::ObservableValue<bool> conversationsNotReady;
    iface::ObservableValue<bool> groupChatsNotReady;
    ChatsPageElements acceptedConversations;
    ChatsPageElements acceptedGroupChats;
    // Conversations then group chats, sorted newest first.
    ChatsPageElements allChats;
};
// Builds the chain; the gate watches the two readiness values.
MergedChats mergedChats(const pav::ConversationManager::Conversations& conversations,
                        const pav::GroupConversationManager::Conversations& groupChats,
                        const ChatsPageFunctions& functions, ChatsReadinessGate& gate);

// The drop-down's fixed choices; 4 and above are categories.
enum ChatsFilter { AllChats = 0, DirectChats = 1, ChannelChats = 2, GroupChats = 3, FirstCategoryChoice = 4 };
// For a choice below 4: a filter of all chats for 1 to 3, all chats themselves for any other.
ChatsPageElements shownChats(const ChatsPageElements& allChats, int choice);
// All chats with a contact of the category, still newest first.
ChatsPageElements chatsInCategory(const ChatsPageElements& allChats, int categoryId,
                                  QSharedPointer<pav::ContactManager> contacts);

}  // namespace pavui

#endif
