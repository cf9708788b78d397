#include "pavui/channels/ChannelChatListPage.h"

#include "iface/FilteredList.h"
#include "iface/InvariantTransformedObservableListImpl.h"
#include "iface/ObservableMonitor.h"
#include "iface/WritableList.h"
#include "iface/WritableMap.h"
#include "pav/Channel.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/LocaleManager.h"
#include "pavui/NavigationCallbacks.h"
#include "pavui/NavigationContext.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SectionList.h"
#include "pavui/channels/ChannelChatListItemProvider.h"
#include "pavui/channels/ChannelProfileBanner.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/channels/ChannelSettingsPage.h"
#include "pavui/channels/ChatAgeClock.h"
#include "pavui/channels/channelControls.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

namespace pavui {

namespace {

using namespace wm::rillwork;
using ChatSections = pav::SectionList<QString, ChatsPageElement>;

const QString st_activeKey = QStringLiteral("active");
const QString st_inactiveKey = QStringLiteral("Inactive");

}  // namespace

ChannelChatListPage::ChannelChatListPage(const QString& channelUri, const PageContext& context,
                                         QSharedPointer<NavigationCallbacks> callbacks,
                                         QSharedPointer<iface::Scheduler> clock)
    : Activity(context.navigation, context.activity),
      m_channelUri(channelUri),
      m_services(context.services),
      m_callbacks(std::move(callbacks)),
      m_clock(new ChatAgeClock(std::move(clock))) {
    m_page = QmlDocumentMgr::instance()->createRootObject<Page>(QStringLiteral("asset:///ChannelChatListPage.qml"));
    if (!m_page || !m_services) {
        PAV_LOG(pav::LogFilter::Warning) << "ChannelChatListPage: no page";
        return;
    }
    if (auto* bannerContainer = prv_child<Container>("channelProfileBanner"))
        bannerContainer->add(new ChannelProfileBanner(
            PageContext{Activity::navigationContext(), Activity::activityContext(), m_services}, channelUri));
    m_leadingVisualContainer = prv_child<Container>("leadingVisualContainer");
    if (auto* action = prv_child<AbstractActionItem>("viewProfileAction"))
        connect(action, &AbstractActionItem::triggered, this, &ChannelChatListPage::onViewProfile);
    if (auto* action = prv_child<AbstractActionItem>("inviteAction"))
        connect(action, &AbstractActionItem::triggered, this, &ChannelChatListPage::onInviteToChannel);
    m_removeAction = prv_child<AbstractActionItem>("deleteChannelAction");
    if (m_removeAction)
        connect(m_removeAction, &AbstractActionItem::triggered, this, &ChannelChatListPage::onDeleteChannel);
    prv_buildModel();
    iface::ObservableMonitor::create([this] { prv_update(); }, this, QStringLiteral("channelChatListPage"), true);
}

ChannelChatListPage::~ChannelChatListPage() {
    channelPage::dropRemoval(m_removeAction);
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* ChannelChatListPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

ChatsPageElement ChannelChatListPage::makeElement(pav::Conversation conversation) {
    const qint64 timestamp = conversation.messageTimestamp();
    const bool noMessages = conversation.numMessages() == 0;
    return ChatsPageElement(conversation, timestamp, noMessages, true);
}

void ChannelChatListPage::prv_buildModel() {
    const pav::ConversationManager::Conversations source =
        m_services->pavServices()->conversationManager()->ownedChannelConversations(m_channelUri);
    m_elements = iface::transform<pav::Conversation, ChatsPageElement>(source, &ChannelChatListPage::makeElement);
    const QSharedPointer<ChatAgeClock> clock = m_clock;
    auto keys = iface::WritableList<QString>::create();
    auto sections = iface::WritableMap<QString, ChatSections::Items>::create();
    auto headerTypes = iface::WritableMap<QString, QString>::create();
    for (const QString& key : {st_activeKey, st_inactiveKey}) {
        const bool inactive = key == st_inactiveKey;
        keys->append(key);
        headerTypes->set(key, QStringLiteral("header"));
        sections->set(key, iface::filter<ChatsPageElement>(m_elements, [clock, inactive](ChatsPageElement e) {
                          return clock->isInactive(e.timestamp()) == inactive;
                      }));
    }
    auto* model = ChatSections::create(keys, sections, true, headerTypes);
    m_model = model;

    auto* list = prv_child<ListView>("chatListView");
    if (!list) {
        delete model;
        return;
    }
    ChatListItemContext* context =
        m_callbacks && m_callbacks->createChatListItemContext
            ? m_callbacks->createChatListItemContext(pageContext(m_services))
            : new ChatListItemContext(pageContext(m_services), QSharedPointer<ChatListItemCallbacks>());
    list->setListItemProvider(new ChannelChatListItemProvider(QSharedPointer<ChatListItemContext>(context)));
    list->setDataModel(model);
    connect(list, &ListView::triggered, this, &ChannelChatListPage::handleChatListTriggered);
}

void ChannelChatListPage::prv_update() {
    LocaleManager::trackLocale();
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_channelUri);
    const pav::ChannelFields& f = channel.fields();
    m_page->setProperty("channelName", channel.name());
    m_page->setProperty("channelDescription", f.description);
    m_page->setProperty("channelDescriptionStart", channelPage::descriptionStart(f.description));
    m_page->setProperty("channelInfo", f.additionalInfo);
    if (auto* empty = prv_child<Control>("noContentLabel")) empty->setVisible(m_elements.size() == 0);
    if (AbstractActionItem* action = m_removeAction) {
        action->setTitle(f.isOwner ? tr("Delete") : tr("Leave Channel"));
        channelPage::offerRemoval(m_page, action, channel);
    }
    // The owner's opens the channel's settings, a follower's its profile.
    if (auto* view = prv_child<AbstractActionItem>("viewProfileAction"))
        view->setTitle(f.isOwner ? tr("Settings") : tr("View Profile"));
}

void ChannelChatListPage::handleChatListTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("channel chat selected");
    auto* list = prv_child<ListView>("chatListView");
    if (indexPath.size() != 2 || !m_model) return;
    const ChatsPageElement element = chatsPageElementOf(m_model->data(indexPath));
    const QString uri = element.conversation().conversationUri();
    if (!uri.isEmpty() && m_callbacks && m_callbacks->conversationPage)
        navigationContext()->push(m_callbacks->conversationPage(pageContext(m_services), {uri}), true);
    if (list) list->clearSelection();
}

void ChannelChatListPage::onDeleteChannel() {
    PAV_USER_EVENT("deleteChannel");
    m_services->pavServices()->channelManager()->leaveChannel(m_channelUri);
    finish();
}

void ChannelChatListPage::onViewProfile() {
    PAV_USER_EVENT("viewProfile");
    const pav::Channel channel = m_services->pavServices()->channelManager()->channel(m_channelUri);
    if (channel.fields().isOwner)
        navigationContext()->push(new ChannelSettingsPage(m_channelUri, pageContext(m_services)), true);
    else if (channel.fields().isSubscriber)
        navigationContext()->push(new ChannelProfilePage(m_channelUri, pageContext(m_services), m_callbacks), true);
}

void ChannelChatListPage::onInviteToChannel() {
    PAV_USER_EVENT("invite to channel selected");
    auto* picker = new ContactPickerMultiplePage(m_services, true);
    ContactPickerMultiplePageSheetWrapper::show(picker);
    connect(picker, &ContactPickerMultiplePage::contactsSelected, this,
            &ChannelChatListPage::handleMultiChatContactsSelected);
    picker->setup(ContactList(m_services->pavServices()->contactManager()->contacts()), QStringList());
}

void ChannelChatListPage::handleMultiChatContactsSelected(QStringList uris) {
    PAV_USER_EVENT("handleMultiChatContactsSelected");
    if (uris.isEmpty()) return;
    if (m_callbacks && m_callbacks->openChannelInvitation)
        m_callbacks->openChannelInvitation(pageContext(m_services), ChannelInvitationParams{uris, m_channelUri});
}

}  // namespace pavui
