#include "pavui/bubbles/BubbleList.h"

#include "iface/CompositeMap.h"
#include "iface/GetterMap.h"
#include "iface/LazyTransformedObservableListImpl.h"
#include "iface/MapUtil.h"
#include "iface/MessageColorMaps.h"
#include "iface/TableMap.h"
#include "pav/AvatarManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/DecoratedMessageList.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

namespace {

const int st_stickToEnd = 5;
const int st_scrollIndicator = 2;

using Key = DecoratedMessage;
template <class V>
using KeyMap = iface::ObservableMap<Key, V>;

// The sources of the rows of the conversation, from the services.
BubbleList::RowSources prv_sources(const QString& conversationUri, AllServices& services) {
    const QSharedPointer<pav::PAVServices> pav = services.pavServices();
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    const QSharedPointer<pav::AvatarManager> avatars = pav->avatarManager();
    const QSharedPointer<pav::GlobalsManager> globals = pav->globalsManager();
    const QExplicitlySharedDataPointer<pav::OptionsManager> options = pav->optionsManager();
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    BubbleList::RowSources sources;
    sources.conversationUri = conversationUri;
    sources.senderContact = [contacts, globals](const pav::Message& m) {
        return senderContact(*contacts, *globals, m);
    };
    sources.senderAvatar = [avatars](const pav::Contact& c) { return senderAvatar(*avatars, c); };
    sources.isConference = [conversations, conversationUri] {
        return conversations->conversation(conversationUri).isConference();
    };
    sources.flags = [options, conversations, conversationUri] {
        return BubbleList::bubbleFlags(*options, *conversations, conversationUri);
    };
    return sources;
}

}  // namespace

pav::Contact senderContact(pav::ContactManager& contacts, pav::GlobalsManager& globals, const pav::Message& message) {
    const pav::Contact profile = globals.profile();
    if (profile.uri().isEmpty()) return pav::Contact();
    if (profile.uri() == message.senderUri()) return profile;
    return contacts.contact(message.senderUri());
}

QSharedPointer<wm::rillwork::Image> senderAvatar(pav::AvatarManager& avatars, const pav::Contact& contact) {
    return avatars.getAvatar(contact.uri());
}

wm::rillwork::ListView* createBubbleListView(float topPadding, bool* sticks) {
    auto* listView = new wm::rillwork::ListView;
    *sticks = listView->setProperty("stickToEdgePolicy", st_stickToEnd);
    listView->setTopPadding(topPadding);
    listView->setScrollIndicatorMode(st_scrollIndicator);
    return listView;
}

BubbleList::Rows BubbleList::createRows(const Messages& messages, const RowSources& sources) {
    const KeyMap<pav::Message> message =
        iface::GetterValueTypeMapWrapper<Key, pav::Message>::getterMap(&DecoratedMessage::message);
    const KeyMap<pav::Contact> contact = iface::CompositeMap<Key, pav::Message, pav::Contact>::create(
        message, iface::MapUtil::bindMap<pav::Message, pav::Contact>(sources.senderContact));
    using ImagePtr = QSharedPointer<wm::rillwork::Image>;
    auto table = iface::TableMap<Key, BubbleElement>::create();
    table
        ->addColumn<0>(iface::CompositeMap<Key, pav::Message, int>::create(
            iface::DecoratedMessageToMessageMap<Key, pav::Message>::create(),
            iface::MessageToColorMap<pav::Message>::create(sources.isConference)))
        ->addColumn<1>(iface::CompositeMap<Key, pav::Contact, QString>::create(
            contact, iface::GetterValueTypeMapWrapper<pav::Contact, QString>::getterMap(&pav::Contact::name)))
        ->addColumn<2>(iface::CompositeMap<Key, pav::Contact, ImagePtr>::create(
            contact, iface::MapUtil::bindMap<pav::Contact, ImagePtr>(sources.senderAvatar)))
        ->addColumn<3>(iface::MapUtil::trackedConstantMap<Key, unsigned>(sources.flags))
        ->addColumn<4>(message)
        ->addColumn<5>(
            iface::GetterValueTypeMapWrapper<Key, MessageSection::Type>::getterMap(&DecoratedMessage::section))
        ->addColumn<6>(iface::MapUtil::constantMap<Key, QString>(sources.conversationUri));
    return iface::LazyTransformedObservableListImpl<Key, BubbleElement>::create(DecoratedMessageList::create(messages),
                                                                                table);
}

BubbleList::BubbleList(const QString& conversationUri, QSharedPointer<AllServices> services, QObject* parent)
    : wm::rillwork::CustomControl(parent) {
    const QSharedPointer<pav::ConversationManager> conversations = services->pavServices()->conversationManager();
    // A list of the chat's own: what the rows read (a long chat's every text, swiped through) goes
    // with them, while the conversation's list that others hold (the Chats tab's row) never holds it.
    const BubbleList::Messages messages = conversationUri.isEmpty() ? conversations->messages(conversationUri)
                                                                    : conversations->createMessageList(conversationUri);
    m_rows = createRows(messages, prv_sources(conversationUri, *services));

    bool sticks = false;
    m_listView =
        createBubbleListView(float(services->uiServices()->uiLayoutManager()->bubbleListPadding() - 4), &sticks);
    m_typeMapper.reset(
        createItemTypeMapper([](const QVariant& data, const QVariantList&) { return itemTypeFor(data); }));
    m_listView->setListItemTypeMapper(m_typeMapper.get());
    m_listView->setDataModel(new pav::DataModelAdapter<BubbleElement>(m_rows, this));
    m_itemManager = new MessageListItemManager(services);
    m_listView->setListItemProvider(m_itemManager);
    m_scrollStateHandler = wm::rillwork::ListScrollStateHandler::Builder(m_listView);
    if (!sticks) {
        scrollToEnd(wm::rillwork::ScrollAnimation::Default);
        connect(m_scrollStateHandler, &wm::rillwork::ListScrollStateHandler::atEndChanged, this,
                &BubbleList::onAtEndChanged);
    }
    setRoot(m_listView);
    connect(m_itemManager, &MessageListItemManager::bubbleListControlUserAction, this,
            &BubbleList::bubbleListControlUserAction);
}

// The rows go before the mapper that types them.
BubbleList::~BubbleList() { delete m_listView; }

unsigned BubbleList::bubbleFlags(pav::OptionsManager& options, pav::ConversationManager& conversations,
                                 const QString& conversationUri) {
    unsigned flags = BubbleElement::st_headerFlag;
    if (options.value(QStringLiteral("showBubbleHeaderAvatar")).toBool()) flags |= BubbleElement::st_avatarFlag;
    if (conversations.conversation(conversationUri).isConference()) flags |= BubbleElement::st_conferenceFlag;
    return flags;
}

QString BubbleList::itemTypeFor(const QVariant& data) {
    const BubbleElement row = BubbleElement::fromVariant(data);
    return MessageListItemManager::itemType(row.message.type(), row.message.incoming(), row.showsHeader());
}

void BubbleList::scrollToEnd(int animation) {
    m_listView->scrollToPosition(wm::rillwork::ScrollPosition::End, animation);
}

void BubbleList::onAtEndChanged(bool atEnd) {
    if (!m_scrollStateHandler->isScrolling() && !atEnd) scrollToEnd(wm::rillwork::ScrollAnimation::Default);
}

}  // namespace pavui
