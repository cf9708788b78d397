#include "pavui/chats/chatsList.h"

#include "iface/CachedObservableList.h"
#include "iface/ConcatenatedList.h"
#include "iface/ContainsItem.h"
#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/SortedList.h"
#include "pav/ContactManager.h"
#include "pavui/chats/ChatsReadinessGate.h"

#include <boost/bind/bind.hpp>

namespace pavui {
namespace {

using boost::placeholders::_1;

// The predicates of the fixed choices 1 to 3, in choice order.
bool (*const st_choicePredicates[])(const ChatsPageElement&) = {nullptr, isDirectChatElement, isChannelChatElement,
                                                                isGroupChatElement};

ChatsPageElements prv_cached(const ChatsPageElements& source) {
    return iface::CachedObservableList<ChatsPageElement>::create(source);
}

}  // namespace

ChatsPageElement toChatsPageElement(QSharedPointer<pav::ConversationManager>, const pav::Conversation& conversation) {
    return ChatsPageElement(conversation, conversation.messageTimestamp(), conversation.numMessages() == 0, true);
}

ChatsPageElement toChatsPageElement(QSharedPointer<pav::GroupConversationManager>,
                                    const pav::GroupConversation& groupConversation) {
    return ChatsPageElement(groupConversation, groupConversation.latestTimestamp(),
                            groupConversation.latestMessage().isEmpty(), true);
}

ChatsPageElement chatsPageElementFromConversation(QSharedPointer<pav::ConversationManager> manager,
                                                  const pav::Conversation& conversation) {
    return toChatsPageElement(std::move(manager), conversation);
}

ChatsPageElement chatsPageElementFromGroupConversation(QSharedPointer<pav::GroupConversationManager> manager,
                                                       const pav::GroupConversation& groupConversation) {
    return toChatsPageElement(std::move(manager), groupConversation);
}

bool elementNotReady(const ChatsPageElement& element) { return !element.ready(); }

bool isPlaceholderElement(const ChatsPageElement& element) { return elementNotReady(element); }

bool newestFirst(const ChatsPageElement& a, const ChatsPageElement& b) { return b.timestamp() < a.timestamp(); }

bool isNewerElement(const ChatsPageElement& a, const ChatsPageElement& b) { return newestFirst(a, b); }

bool isDirectChatElement(const ChatsPageElement& element) {
    return !element.isGroupConversation() && !element.conversation().isChannel();
}

bool isPavChatElement(const ChatsPageElement& element) { return isDirectChatElement(element); }

bool isChannelChatElement(const ChatsPageElement& element) {
    return !element.isGroupConversation() && element.conversation().isChannel();
}

bool isGroupChatElement(const ChatsPageElement& element) { return element.isGroupConversation(); }

bool isInCategory(const ChatsPageElement& element, int categoryId, QSharedPointer<pav::ContactManager> contacts) {
    if (element.isGroupConversation()) return false;
    const QStringList& participants = element.conversation().participants();
    return participants.size() == 1 && contacts->categoryMembership(categoryId, participants.first()) == 0;
}

QString chatItemType(const QVariant& data) {
    const ChatsPageElement element = chatsPageElementOf(data);
    if (element.isGroupConversation()) return QStringLiteral("groupConversation");
    if (element.conversation().isChannel()) return QStringLiteral("channelconversation");
    if (element.conversation().isConference()) return QStringLiteral("multichat");
    return QStringLiteral("conversation");
}

bool acceptConversationElement(const ChatsPageElement& element, ChatsReadinessGate& gate,
                               const QSharedPointer<pav::ConversationManager>& conversations) {
    if (!gate.elementsReady()) return false;
    const pav::Conversation& conversation = element.conversation();
    if (conversation.isChannel() && conversation.isChannelOwner()) return false;
    if (!element.noMessages()) return true;
    return !conversations->conversationState(conversation.conversationUri()).unsentText().isEmpty();
}

bool acceptGroupChatElement(const ChatsPageElement& element, ChatsReadinessGate& gate,
                            const QSharedPointer<pav::GroupConversationManager>& groupChats) {
    if (!gate.elementsReady()) return false;
    if (!element.noMessages()) return true;
    return !groupChats->conversationState(element.groupConversation().uri()).unsentText().isEmpty();
}

ChatsPageFunctions chatsPageFunctions(QSharedPointer<pav::ConversationManager> conversations,
                                      QSharedPointer<pav::GroupConversationManager> groupChats,
                                      QSharedPointer<ChatsReadinessGate> gate) {
    using ConversationElement =
        ChatsPageElement (*)(QSharedPointer<pav::ConversationManager>, const pav::Conversation&);
    using GroupChatElement =
        ChatsPageElement (*)(QSharedPointer<pav::GroupConversationManager>, const pav::GroupConversation&);
    ChatsPageFunctions functions;
    functions.conversationElement = boost::bind(ConversationElement(toChatsPageElement), conversations, _1);
    functions.groupChatElement = boost::bind(GroupChatElement(toChatsPageElement), groupChats, _1);
    functions.acceptConversation = [conversations, gate](const ChatsPageElement& element) {
        return acceptConversationElement(element, *gate, conversations);
    };
    functions.acceptGroupChat = [groupChats, gate](const ChatsPageElement& element) {
        return acceptGroupChatElement(element, *gate, groupChats);
    };
    return functions;
}

MergedChats mergedChats(const pav::ConversationManager::Conversations& conversations,
                        const pav::GroupConversationManager::Conversations& groupChats,
                        const ChatsPageFunctions& functions, ChatsReadinessGate& gate) {
    MergedChats chats;
    chats.conversationElements =
        prv_cached(iface::transform<pav::Conversation, ChatsPageElement>(conversations, functions.conversationElement));
    chats.groupChatElements = prv_cached(
        iface::lazyTransform<pav::GroupConversation, ChatsPageElement>(groupChats, functions.groupChatElement));
    chats.conversationsNotReady =
        iface::ContainsItem<ChatsPageElement>::create(chats.conversationElements, elementNotReady);
    chats.groupChatsNotReady = iface::ContainsItem<ChatsPageElement>::create(chats.groupChatElements, elementNotReady);
    gate.watch(chats.conversationsNotReady, chats.groupChatsNotReady);
    chats.acceptedConversations =
        iface::filter<ChatsPageElement>(chats.conversationElements, functions.acceptConversation);
    chats.acceptedGroupChats = iface::filter<ChatsPageElement>(chats.groupChatElements, functions.acceptGroupChat);
    const ChatsPageElements joined =
        prv_cached(iface::concatenate<ChatsPageElement>(chats.acceptedConversations, chats.acceptedGroupChats));
    chats.allChats = iface::sort<ChatsPageElement>(joined, newestFirst);
    return chats;
}

ChatsPageElements shownChats(const ChatsPageElements& allChats, int choice) {
    if (choice < DirectChats || choice >= FirstCategoryChoice) return allChats;
    const boost::function<bool(const ChatsPageElement&)> predicate = st_choicePredicates[choice];
    return iface::filter<ChatsPageElement>(allChats, predicate);
}

ChatsPageElements chatsInCategory(const ChatsPageElements& allChats, int categoryId,
                                  QSharedPointer<pav::ContactManager> contacts) {
    return iface::filter<ChatsPageElement>(allChats, [categoryId, contacts](const ChatsPageElement& element) {
        return isInCategory(element, categoryId, contacts);
    });
}

}  // namespace pavui
