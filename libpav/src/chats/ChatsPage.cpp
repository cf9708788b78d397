#include "pavui/chats/ChatsPage.h"

#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Group.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/ChannelChatListItem.h"
#include "pavui/ChatListItem.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/UiServices.h"
#include "pavui/chats/ChatListItemActionHandler.h"
#include "pavui/chats/ChatsPageLayout.h"
#include "pavui/chats/ChatsReadinessGate.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/chats/GroupChatListItem.h"
#include "pavui/chats/MultipersonChatListItem.h"
#include "pavui/dropDownTexts.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"

#include <iterator>

namespace pavui {

namespace {

using namespace wm::rillwork;

// The chats list's rows: one item control per kind of chat, drawn on a highlighting row.
class ChatListItemProvider : public ListItemProvider {
public:
    explicit ChatListItemProvider(QSharedPointer<ChatListItemContext> context) : m_context(std::move(context)) {}

    VisualNode* createItem(ListView*, const QString& type) override {
        const QSharedPointer<AllServices> services = m_context->services();
        UiServices* ui = services ? services->uiServices().data() : nullptr;
        auto* row =
            new HighlightingListItem(ui ? ui->uiLayoutManager() : nullptr, ui ? ui->uiStyleManager() : nullptr, true);
        if (type == QLatin1String("groupConversation")) {
            const QSharedPointer<ChatListItemCallbacks> callbacks = m_context->callbacks();
            auto* item = new GroupChatListItem(
                m_context, callbacks ? GroupChatListItem::OpenGroup(callbacks->openGroupLobby) : nullptr, row);
            row->setAvatar([item](const QVariant& data) { item->setChat(data); });
        } else if (type == QLatin1String("multichat")) {
            auto* item = new MultipersonChatListItem(m_context, row);
            row->setAvatar([item](const QVariant& data) { item->setData(data); });
        } else if (type == QLatin1String("channelconversation")) {
            auto* item = new ChannelChatListItem(m_context, row);
            row->setAvatar([item](const QVariant& data) { item->setData(data); });
        } else {
            auto* item = new ChatListItem(services, row);
            auto* handler = new ChatListItemActionHandler(row, m_context);
            handler->setObjectName(QStringLiteral("actionHandler"));
            row->setAvatar([item](const QVariant& data) { item->setData(data); });
        }
        return row;
    }

    void updateItem(ListView*, VisualNode* item, const QString& type, const QVariantList&,
                    const QVariant& data) override {
        auto* row = qobject_cast<HighlightingListItem*>(item);
        if (!row) return;
        if (type == QLatin1String("conversation"))
            if (auto* handler = row->findChild<ChatListItemActionHandler*>(QStringLiteral("actionHandler")))
                handler->setData(data);
        row->updateAvatar(data);
    }

private:
    QSharedPointer<ChatListItemContext> m_context;
};

}  // namespace

ChatsPage::ChatsPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                     QSharedPointer<ChatListItemCallbacks> callbacks)
    : NavigationTab(std::move(services), std::move(activityContext)),
      m_itemContext(new ChatListItemContext(PageContext{m_navigationContext, m_activityContext, m_services},
                                            std::move(callbacks))),
      m_gate(new ChatsReadinessGate) {
    setImageSource(QUrl(QStringLiteral("file:///usr/share/icons/ic_start_pav_chat.png")));
}

ChatsPage::~ChatsPage() {
    m_categoryFilter.reset();
    // The monitors go while the lists they watch are still here.
    qDeleteAll(findChildren<iface::ObservableMonitor*>(QString(), Qt::FindDirectChildrenOnly));
    if (ListView* list = listView()) {
        list->setDataModel(nullptr);
        list->setListItemTypeMapper(nullptr);
    }
    delete m_dataModel.data();
    if (m_page) {
        if (NavigationPane* pane = m_navigationContext->navigationPane()) pane->remove(m_page);
        delete m_page.data();
    }
}

ListView* ChatsPage::listView() const {
    return m_page ? m_page->findChild<ListView*>(QStringLiteral("listView")) : nullptr;
}

DropDown* ChatsPage::prv_dropDown() const {
    return m_page ? m_page->findChild<DropDown*>(QStringLiteral("dropDown")) : nullptr;
}

bool ChatsPage::listsLoaded() const { return m_gate->elementsReady(); }

void ChatsPage::activate() {
    if (m_page) {
        handleTopPageVisibilityChanged(true);
        return;
    }
    m_layout = new ChatsPageLayout(m_itemContext, this);
    m_page = m_layout->page();
    auto* edit = new SystemShortcut;
    edit->setType(0xF221);
    connect(edit, &SystemShortcut::triggered, this, &ChatsPage::handleProfileBannerTapped);
    m_page->addShortcut(edit);

    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    const QSharedPointer<pav::GroupConversationManager> groupChats = pav->groupManager()->groupConversationManager();
    m_groupConversations = groupChats->groupConversations();
    m_chats = mergedChats(conversations->conversations(), m_groupConversations,
                          chatsPageFunctions(conversations, groupChats, m_gate), *m_gate);
    m_displayedChats = m_chats.allChats;

    m_profileBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), true);
    connect(m_profileBanner, &ProfileBanner::profileBannerTapped, this, &ChatsPage::handleProfileBannerTapped);
    if (auto* content = qobject_cast<Container*>(m_page->content()))
        content->insert(0, m_profileBanner);
    else
        m_profileBanner->setParent(m_page);

    iface::ObservableMonitor::create([this] { prv_updateTitle(); }, this, QString(), false)->evaluate();

    if (NavigationPane* pane = m_navigationContext->navigationPane()) {
        setContent(pane);
        pane->insert(0, m_page);
    }

    if (ListView* list = listView()) {
        list->setListItemProvider(new ChatListItemProvider(m_itemContext));
        m_scrollStateHandler = ListScrollStateHandler::create(list);
        m_typeMapper.reset(
            createItemTypeMapper([](const QVariant& data, const QVariantList&) { return chatItemType(data); }));
        list->setListItemTypeMapper(m_typeMapper.get());
        connect(list, &ListView::triggered, this, &ChatsPage::chatSelected);
    }
    iface::ObservableMonitor::create([this] { prv_updateDropDownVisibility(); }, this, QString(), false)->evaluate();
    iface::ObservableMonitor::create([this] { prv_updateCategoryOptions(); }, this, QString(), false)->evaluate();
    if (DropDown* dropDown = prv_dropDown())
        connect(dropDown, &DropDown::selectedIndexChanged, this, &ChatsPage::handleFilterChatList);
    prv_attachDataModel();
    connect(m_navigationContext.data(), &NavigationContext::topPageVisibilityChanged, this,
            &ChatsPage::handleTopPageVisibilityChanged);
}

void ChatsPage::deactivate() { handleTopPageVisibilityChanged(false); }

void ChatsPage::prv_attachDataModel() {
    ListView* list = listView();
    if (!list) return;
    DataModel* previous = m_dataModel;
    m_dataModel = new pav::DataModelAdapter<ChatsPageElement>(m_displayedChats);
    list->setDataModel(m_dataModel);
    delete previous;
    if (m_layout) m_layout->listReplaced();
    // Follows the list now shown, and the chats there are.
    m_noMatch = iface::ObservableMonitor::createShared([this] { prv_updateNoMatch(); }, QString(), false);
    m_noMatch->evaluate();
    if (m_scrollStateHandler)
        connect(m_scrollStateHandler, &ListScrollStateHandler::atBeginningChanged, this,
                &ChatsPage::onAtBeginningChanged, Qt::UniqueConnection);
}

void ChatsPage::handleFilterChatList(int selectedIndex) {
    ListView* list = listView();
    if (selectedIndex >= FirstCategoryChoice) {
        PAV_USER_EVENT("filtering by category");
        DropDown* dropDown = prv_dropDown();
        if (!dropDown || selectedIndex >= dropDown->count()) return;
        const int categoryId = dropDown->at(selectedIndex)->value().toInt();
        m_categoryFilter = iface::ObservableMonitor::createShared(
            [this, categoryId] { prv_applyCategoryFilter(categoryId); }, QString(), false);
        m_categoryFilter->evaluate();
        return;
    }
    m_categoryFilter.reset();
    if (list) list->resetDataModel();
    switch (selectedIndex) {
    case DirectChats: PAV_USER_EVENT("filtering pav chats"); break;
    case ChannelChats: PAV_USER_EVENT("filtering channel chats"); break;
    case GroupChats: PAV_USER_EVENT("filtering pav groups chats"); break;
    default: PAV_USER_EVENT("filtering all"); break;
    }
    m_displayedChats = shownChats(m_chats.allChats, selectedIndex);
    prv_attachDataModel();
}

void ChatsPage::prv_applyCategoryFilter(int categoryId) {
    if (ListView* list = listView()) list->resetDataModel();
    m_displayedChats = chatsInCategory(m_chats.allChats, categoryId, m_services->pavServices()->contactManager());
    prv_attachDataModel();
}

void ChatsPage::prv_updateNoMatch() {
    // What each choice of kind leaves out; a category's choice comes after them.
    static const char* const st_noMatch[] = {QT_TR_NOOP("No current chats."), QT_TR_NOOP("No PAV chats."),
                                             QT_TR_NOOP("No channel chats."), QT_TR_NOOP("No group chats.")};
    DropDown* dropDown = prv_dropDown();
    const int choice = dropDown ? dropDown->selectedIndex() : 0;
    QString text;
    if (m_displayedChats.size() == 0 && m_chats.allChats.size() > 0)
        text = choice >= FirstCategoryChoice ? tr("No chats with this category's contacts.")
                                             : tr(st_noMatch[qBound(0, choice, int(std::size(st_noMatch)) - 1)]);
    if (m_layout) m_layout->setNoMatchText(text);
    LocaleManager::trackLocale();
}

void ChatsPage::prv_updateDropDownVisibility() {
    const bool show =
        (m_chats.acceptedGroupChats.size() > 0 || m_categories.size() > 0) && m_chats.acceptedConversations.size() > 0;
    DropDown* dropDown = prv_dropDown();
    if (dropDown && !show && dropDown->selectedIndex() >= 1) {
        iface::ObservableTracker::runUntracked([dropDown] { dropDown->setSelectedIndex(0); });
    }
    if (m_page) m_page->setProperty("shouldShowDropDown", show);
}

void ChatsPage::prv_updateCategoryOptions() {
    if (!m_categoryUtil) m_categoryUtil = std::make_shared<CategoryUtil>(m_services);
    if (m_categories != m_categoryUtil->categories()) m_categories = m_categoryUtil->categories();
    DropDown* dropDown = prv_dropDown();
    if (!dropDown) return;
    const int defaultCategory = m_services->pavServices()->globalsManager()->defaultCategory();
    QList<pav::Category> categories;
    for (int i = 0, n = m_categories.size(); i < n; ++i) categories << m_categories.at(i);
    // A changed selection filters the list again: not a read of this monitor.
    iface::ObservableTracker::runUntracked([dropDown, &categories, defaultCategory] {
        while (dropDown->count() >= 5) {
            Option* option = dropDown->at(dropDown->count() - 1);
            dropDown->remove(option);
            delete option;
        }
        for (const pav::Category& category : categories) addCategoryOption(category, dropDown, defaultCategory);
        dropDown->setSelectedIndex(0);
    });
}

void ChatsPage::prv_updateTitle() {
    if (!m_services->pavServices()->conversationManager()->conversationsLoading()) {
        const int n = m_chats.allChats.size();
        setTitle(tr("Chats"));
        setDescription(tr("%n Active Chats", nullptr, n));
        if (m_layout) m_layout->setHasChats(n >= 1);
    }
    LocaleManager::trackLocale();
}

void ChatsPage::chatSelected(QVariantList indexPath) {
    PAV_USER_EVENT("chatSelected");
    ListView* list = listView();
    bool ok = false;
    const int index = indexPath.isEmpty() ? -1 : indexPath.first().toInt(&ok);
    int count = 0;
    ChatsPageElement element;
    iface::ObservableTracker::runUntracked([&] {
        count = m_displayedChats.size();
        if (ok && index >= 0 && index < count) element = m_displayedChats.at(index);
    });
    // A path outside the list is dropped, and so is a tap while a page is being pushed (a double
    // tap), whose page would never be shown nor freed.
    if (!ok || index < 0 || index >= count || m_navigationContext->pushInProgress()) {
        if (list) list->clearSelection();
        return;
    }
    if (element.isGroupConversation()) {
        const QSharedPointer<pav::GroupManager> groups = m_services->pavServices()->groupManager();
        const pav::Group group = groups->groupForConversation(element.uri());
        groups->groupConversationManager()->clearSplat(element.uri());
        const QSharedPointer<ChatListItemCallbacks> callbacks = m_itemContext->callbacks();
        if (!callbacks || !callbacks->groupConversationPage) {
            if (list) list->clearSelection();
            return;
        }
        ProfileBannerForGroup* banner = callbacks->createGroupProfileBanner
                                            ? callbacks->createGroupProfileBanner(m_navigationContext, group.uri())
                                            : nullptr;
        m_navigationContext->push(
            callbacks->groupConversationPage(PageContext{m_navigationContext, m_activityContext, m_services},
                                             {element.uri(), banner, m_itemContext->viewProfile()}),
            true, false);
    } else {
        m_navigationContext->push(
            ConversationPane::create(PageContext{m_navigationContext, m_activityContext, m_services},
                                     m_itemContext->viewProfile(), m_itemContext->paneOpeners(), element.uri(), true,
                                     false),
            true, false);
    }
    if (list) list->clearSelection();
}

void ChatsPage::onAtBeginningChanged(bool atBeginning) {
    ListView* list = listView();
    if (!list || !m_scrollStateHandler || m_scrollStateHandler->isScrolling() || atBeginning) return;
    list->scrollToPosition(ScrollPosition::Beginning, ScrollAnimation::Default);
}

void ChatsPage::handleProfileBannerTapped() {
    PAV_USER_EVENT("handleProfileBannerTapped");
    emit profileBannerTapped(m_itemContext->navigationContext());
}

void ChatsPage::handleTopPageVisibilityChanged(bool visible) {
    if (!m_profileBanner) return;
    if (visible)
        m_profileBanner->startAvatarAnimation(true);
    else
        m_profileBanner->stopAvatarAnimation(true);
}

}  // namespace pavui
