#include "pavui/groups/GroupLobbyPane.h"

#include "iface/ObservableMonitor.h"
#include "iface/SortedList.h"
#include "pav/AvatarManager.h"
#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/GroupContact.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupEventsManager.h"
#include "pav/GroupGlobalsManager.h"
#include "pav/GroupListsManager.h"
#include "pav/GroupManager.h"
#include "pav/GroupPicturesManager.h"
#include "pav/Log.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pav/PinToUser.h"
#include "pavui/AllServices.h"
#include "pavui/ImageRotator.h"
#include "pavui/LocaleManager.h"
#include "pavui/OkCancelDialog.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/groups/ConfirmGroupDeleteDialog.h"
#include "pavui/groups/GroupAddListSheet.h"
#include "pavui/groups/GroupAddNewChatSheet.h"
#include "pavui/groups/GroupChatListPane.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/groups/GroupEventListPane.h"
#include "pavui/groups/GroupListsPage.h"
#include "pavui/groups/GroupPaneCallbacks.h"
#include "pavui/groups/GroupPictureShareInfoSheet.h"
#include "pavui/groups/GroupSettingsPane.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/SystemToast.h"
#include "platform/utility/i18n/CustomDateFormatter.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>

#include <climits>

namespace pavui {

namespace {

// Newest first; times compare as numbers.
bool newerPicture(const pav::GroupPicture& a, const pav::GroupPicture& b) {
    return b.timestamp().toLongLong() < a.timestamp().toLongLong();
}

// An all-day event's UTC date and time taken as local ones.
QDateTime shownTime(qint64 seconds, bool allDay) {
    if (!allDay) return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return QDateTime(utc.date(), utc.time(), Qt::LocalTime);
}

void setText(wm::rillwork::Control* control, const QString& text) {
    if (auto* label = qobject_cast<wm::rillwork::Label*>(control)) {
        label->setTextFormat(wm::rillwork::TextFormat::Plain);
        label->setText(text);
    } else if (auto* area = qobject_cast<wm::rillwork::AbstractTextControl*>(control)) {
        area->setTextFormat(wm::rillwork::TextFormat::Plain);
        area->setText(text);
    }
}

}  // namespace

GroupLobbyPane::GroupLobbyPane(const PageContext& context, QString groupUri,
                               QSharedPointer<GroupLobbyCallbacks> callbacks)
    : GroupActivity(context.services->groupManager(), groupUri, context.navigation, context.activity, true),
      m_services(context.services),
      m_page(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
          QStringLiteral("asset:///GroupLobbyPane.qml"))),
      m_callbacks(std::move(callbacks)) {
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    m_groupName = groups->group(groupUri).name();
    m_eventTimer.setSingleShot(true);
    connect(&m_eventTimer, &QTimer::timeout, this, &GroupLobbyPane::updateEventTileTimerExpired);

    if (m_page && m_callbacks && m_callbacks->createGroupBanner) {
        if (ProfileBannerForGroup* banner = m_callbacks->createGroupBanner(context.navigation, groupUri)) {
            if (auto* container = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("container")))
                container->insert(-1, banner);
            else
                banner->setParent(m_page);
        }
    }
    if (m_page) {
        const std::pair<const char*, void (GroupLobbyPane::*)()> actions[] = {
            {"addPicture", &GroupLobbyPane::addPicture},
            {"addList", &GroupLobbyPane::addList},
            {"addEvent", &GroupLobbyPane::addEvent},
            {"viewGroupProfile", &GroupLobbyPane::viewGroupProfile},
            {"openGroupSettings", &GroupLobbyPane::openGroupSettings},
            {"startChat", &GroupLobbyPane::addChat},
            {"leaveGroup", &GroupLobbyPane::leaveGroup}};
        for (const auto& action : actions)
            if (auto* item = m_page->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(action.first)))
                connect(item, &wm::rillwork::AbstractActionItem::triggered, this, action.second);
    }

    m_members = iface::ObservableList<pav::GroupMember>(groups->groupContactManager()->groupMembers(groupUri).data());
    m_chats = groups->groupConversationManager()->conversationsForGroup(groupUri);
    m_pictures = iface::sort<pav::GroupPicture>(
        iface::ObservableList<pav::GroupPicture>(groups->groupPicturesManager()->pictures(groupUri).data()),
        &newerPicture);
    m_lists = iface::ObservableList<pav::GroupList>(groups->groupListsManager()->groupLists(groupUri).data());
    m_events = iface::ObservableList<pav::GroupEvent>(groups->groupEventsManager()->events(groupUri).data());

    iface::ObservableMonitor::create([this] { prv_updateInviteAction(); }, this, QString(), false)->evaluate();
    loadTiles();
}

GroupLobbyPane::~GroupLobbyPane() {
    m_chatSheet.reset();
    m_leaveDialog.reset();
    m_inviteSheet.reset();
    m_listSheet.reset();
    m_pictureSheet.reset();
    if (!m_closing) m_services->groupManager()->clearSplatGroupList(groupUri());
    delete m_page.data();
}

void GroupLobbyPane::setClock(Clock clock) {
    m_clock = std::move(clock);
    prv_updateEventTile();
}

wm::rillwork::Control* GroupLobbyPane::tile(const char* name) const {
    return m_page ? m_page->findChild<wm::rillwork::Control*>(QLatin1String(name)) : nullptr;
}

template <class T>
T* GroupLobbyPane::prv_in(wm::rillwork::Control* tile, const char* name) const {
    return tile ? tile->findChild<T*>(QLatin1String(name)) : nullptr;
}

pav::Group GroupLobbyPane::prv_group() const { return m_services->groupManager()->group(groupUri()); }

void GroupLobbyPane::loadTiles() {
    if (!m_page) return;
    auto* tiles = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///GroupLobbyLiveTiles.qml"));
    if (!tiles) return;
    if (auto* container = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("liveTileContainer")))
        container->add(tiles);
    else
        tiles->setParent(m_page);
    m_chatTile = tile("chatLiveTile");
    m_pictureTile = tile("pictureLiveTile");
    m_listTile = tile("listLiveTile");
    m_eventTile = tile("eventLiveTile");
    const auto onTap = [this](wm::rillwork::Control* tile, auto slot) {
        if (!tile) return;
        auto* handler = new wm::rillwork::TapHandler(tile);
        connect(handler, &wm::rillwork::TapHandler::tapped, this, slot);
        tile->addGestureHandler(handler);
    };
    onTap(m_chatTile, &GroupLobbyPane::openChatList);
    onTap(m_pictureTile, &GroupLobbyPane::openPictures);
    onTap(m_listTile, &GroupLobbyPane::openLists);
    onTap(m_eventTile, &GroupLobbyPane::openCalendar);
    if (auto* shortcut = m_page->findChild<wm::rillwork::AbstractShortcut*>(QStringLiteral("chatShortcut")))
        connect(shortcut, &wm::rillwork::AbstractShortcut::triggered, this, &GroupLobbyPane::openChatList);
    iface::ObservableMonitor::create([this] { updateChatTile(); }, this, QString(), false)->evaluate();
    iface::ObservableMonitor::create([this] { prv_updateEventTile(); }, this, QString(), false)->evaluate();
    iface::ObservableMonitor::create([this] { prv_updatePictureTile(); }, this, QString(), false)->evaluate();
    iface::ObservableMonitor::create([this] { prv_updateListTile(); }, this, QString(), false)->evaluate();
}

void GroupLobbyPane::prv_updateInviteAction() {
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    m_maxMembers = groups->groupGlobalsManager()->maxGroupMembersPerGroup();
    const bool mayInvite = groups->isAdmin(groupUri()) || prv_group().allowNonAdminToInvite();
    if (m_page && mayInvite && !m_inviteAction) {
        auto* action = new wm::rillwork::ActionItem;
        action->setObjectName(QStringLiteral("inviteToPAV"));
        action->setTitle(tr("Invite"));
        action->setImageSource(QUrl(QStringLiteral("file:///usr/share/icons/ic_invite_to_pav_group.png")));
        connect(action, &wm::rillwork::ActionItem::triggered, this, &GroupLobbyPane::inviteMember);
        m_page->addAction(action, 2);
        m_inviteAction = action;
    } else if (m_page && !mayInvite && m_inviteAction) {
        auto* action = qobject_cast<wm::rillwork::AbstractActionItem*>(m_inviteAction.data());
        m_page->removeAction(action);
        delete action;
    }
    LocaleManager::trackLocale();
}

void GroupLobbyPane::updateChatTile() {
    if (!m_chatTile) return;
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    const QSharedPointer<pav::GroupConversationManager> chats = groups->groupConversationManager();
    const int count = m_chats.size();
    setText(prv_in(m_chatTile, "title"), tr("Chats (%1)").arg(count));
    if (auto* splat = prv_in(m_chatTile, "chatSplat")) splat->setVisible(prv_group().isChatsUpdated());

    QMap<QString, pav::GroupConversationManager::MessageList::Handle> held;
    pav::Message latest;
    QString latestChat;
    // A chat whose messages have not come is no chat without messages.
    bool loading = false;
    for (int i = 0; i < count; ++i) {
        const QString uri = m_chats.at(i).uri();
        pav::GroupConversationManager::MessageList::Handle messages = m_heldMessages.value(uri);
        if (!messages) messages = chats->messages(uri);
        held.insert(uri, messages);
        loading = loading || messages->isLoading();
        const iface::ObservableList<pav::Message> list(messages.data());
        if (list.size() == 0) continue;
        const pav::Message candidate = list.at(list.size() - 1);
        if (candidate.timestamp() >= latest.timestamp() && !(candidate == latest)) {
            latest = candidate;
            latestChat = m_chats.at(i).name();
        }
    }
    m_heldMessages = held;

    auto* avatar = prv_in<wm::rillwork::ImageView>(m_chatTile, "avatar");
    // Which of the chats the newest message is in.
    if (auto* chatName = prv_in<wm::rillwork::Label>(m_chatTile, "chatNameLabel")) {
        chatName->setVisible(!latest.text().isEmpty() && !latestChat.isEmpty());
        setText(chatName, latestChat);
    }
    if (latest.text().isEmpty()) {
        setText(prv_in(m_chatTile, "chatText"), loading ? tr("Loading...") : tr("No chats"));
        setText(prv_in(m_chatTile, "contactName"), QString());
        if (avatar) {
            avatar->resetImage();
            avatar->setImageSource(QUrl(QStringLiteral("asset:///images/GroupLobbyPage/ChatLiveTileAvatar.png")));
        }
    } else {
        setText(prv_in(m_chatTile, "chatText"), latest.text());
        setText(prv_in(m_chatTile, "contactName"), groups->groupContactManager()->displayName(latest.senderUri()));
        prv_setChatTileAvatar(latest.senderUri());
    }
    LocaleManager::trackLocale();
}

void GroupLobbyPane::prv_setChatTileAvatar(const QString& senderUri) {
    auto* avatar = prv_in<wm::rillwork::ImageView>(m_chatTile, "avatar");
    const QSharedPointer<pav::GroupContactManager> contacts = m_services->groupManager()->groupContactManager();
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    wm::rillwork::Image image;
    const QString pin = contacts->groupContact(senderUri).pin();
    if (!pin.isEmpty()) {
        const QString userUri = pav->contactManager()->userForPin(pin).get().userUri();
        const pav::Contact contact = userUri.isEmpty() ? pav::Contact() : pav->contactManager()->contact(userUri);
        if (!contact.uri().isEmpty())
            if (const auto found = pav->avatarManager()->getAvatar(contact.uri())) image = *found;
    }
    if (image.isNull()) image = m_avatarLoader.load(contacts, senderUri, senderUri != m_lastAvatarUri);
    if (avatar && !image.isNull()) avatar->setImage(image);
    m_lastAvatarUri = senderUri;
}

void GroupLobbyPane::prv_updatePictureTile() {
    if (!m_pictureTile) return;
    const int count = m_pictures.size();
    setText(prv_in(m_pictureTile, "title"), count > 0 ? tr("Pictures (%1)").arg(count) : tr("Pictures"));
    if (auto* splat = prv_in(m_pictureTile, "pictureSplat")) splat->setVisible(prv_group().isPicturesUpdated());
    auto* preview = prv_in<wm::rillwork::ImageView>(m_pictureTile, "imagePreview");
    auto* none = prv_in(m_pictureTile, "containerNoPictures");
    const QString path = count > 0 ? m_pictures.at(0).picturePathFullsize() : QString();
    const bool shown = !path.isEmpty() && QFileInfo::exists(path);
    if (shown && preview) {
        preview->setRotationZ(ImageRotator::displayRotation(path));
        preview->setImageSource(QUrl::fromLocalFile(path));
    }
    if (none) none->setVisible(!shown);
    if (preview) preview->setVisible(shown);
    LocaleManager::trackLocale();
}

void GroupLobbyPane::prv_updateListTile() {
    if (!m_listTile) return;
    const int count = m_lists.size();
    setText(prv_in(m_listTile, "title"), count > 0 ? tr("Lists (%1)").arg(count) : tr("Lists"));
    if (auto* splat = prv_in(m_listTile, "listSplat")) splat->setVisible(prv_group().isListsUpdated());
    auto* none = prv_in(m_listTile, "noListContainer");
    auto* itemContainer = prv_in(m_listTile, "listItemContainer");
    auto* listName = prv_in(m_listTile, "listNameLabel");
    auto showNone = [&] {
        if (none) none->setVisible(true);
        if (itemContainer) itemContainer->setVisible(false);
        if (listName) listName->setVisible(false);
    };
    if (count == 0) return showNone();
    const QSharedPointer<pav::GroupListsManager> listsManager = m_services->groupManager()->groupListsManager();
    bool found = false;
    pav::GroupListItem best;
    QString bestList;
    for (int i = 0; i < count; ++i) {
        const pav::GroupList list = m_lists.at(i);
        if (!m_itemCache.contains(list.uri()))
            m_itemCache.insert(list.uri(),
                               iface::ObservableList<pav::GroupListItem>(listsManager->listItems(list.uri()).data()));
        const iface::ObservableList<pav::GroupListItem> items = m_itemCache.value(list.uri());
        // A delete updates its item too: what the list still holds is what the tile tells.
        int newest = -1;
        for (int j = 0; j < items.size(); ++j)
            if (!items.at(j).isDeleted() && (newest < 0 || items.at(newest).lastUpdated() < items.at(j).lastUpdated()))
                newest = j;
        if (newest < 0) continue;
        const pav::GroupListItem item = items.at(newest);
        if (!found || best.lastUpdated() < item.lastUpdated()) {
            found = true;
            best = item;
            bestList = list.name();
        }
    }
    if (!found) return showNone();
    if (none) none->setVisible(false);
    if (itemContainer) itemContainer->setVisible(true);
    if (listName) {
        listName->setVisible(true);
        setText(listName, bestList);
    }
    setText(prv_in(m_listTile, "listItemLabel"), best.itemName());
    if (auto* check = prv_in<wm::rillwork::CheckBox>(m_listTile, "listItemCheckBox"))
        check->setChecked(best.status() == QLatin1String("Completed"));
    setText(prv_in(m_listTile, "dueDateLabel"),
            best.dueDate() == 0 ? tr("No due date")
                                : tr("Due: %1").arg(wm::utility::i18n::CustomDateFormatter(QStringLiteral("MMMEd"))
                                                        .format(QDateTime::fromSecsSinceEpoch(best.dueDate()))));
    LocaleManager::trackLocale();
}

pav::GroupEvent GroupLobbyPane::shownEventAt(const QList<pav::GroupEvent>& events, qint64 now, qint64* nextDelay) {
    if (nextDelay) *nextDelay = -1;
    if (events.isEmpty()) return pav::GroupEvent();
    int shown = -1;
    for (int i = 0; i < events.size(); ++i) {
        const pav::GroupEvent& e = events[i];
        if (e.start() < now && now < e.end() && (shown < 0 || events[shown].start() <= e.start())) shown = i;
    }
    if (shown < 0) {
        shown = 0;
        for (int i = 1; i < events.size(); ++i)
            if (events[i].start() < events[shown].start()) shown = i;
    }
    const pav::GroupEvent& current = events[shown];
    int next = -1;
    for (int i = 0; i < events.size(); ++i) {
        if (events[i].start() <= current.start()) continue;
        if (next < 0 || events[i].start() < events[next].start()) next = i;
    }
    if (next >= 0 && events[next].start() < current.end() && nextDelay) *nextDelay = events[next].start() - now;
    return current;
}

int GroupLobbyPane::timerInterval(qint64 delaySeconds) {
    if (delaySeconds <= 0) return 0;
    if (delaySeconds > INT_MAX / 1000) return INT_MAX;
    return int(delaySeconds * 1000);
}

void GroupLobbyPane::prv_updateEventTile() {
    m_eventTimer.stop();
    if (!m_eventTile) return;
    const int count = m_events.size();
    setText(prv_in(m_eventTile, "title"), count > 0 ? tr("Events (%1)").arg(count) : tr("Events"));
    if (auto* none = prv_in(m_eventTile, "noEventContainer")) none->setVisible(count == 0);
    if (auto* next = prv_in(m_eventTile, "nextEventContainer")) next->setVisible(count >= 1);
    if (auto* splat = prv_in(m_eventTile, "eventSplat")) splat->setVisible(prv_group().isCalendarUpdated());
    LocaleManager::trackLocale();
    if (count == 0) {
        m_shownEvent = pav::GroupEvent();
        return;
    }
    QList<pav::GroupEvent> events;
    for (int i = 0; i < count; ++i) events << m_events.at(i);
    const qint64 now = m_clock ? m_clock() : QDateTime::currentSecsSinceEpoch();
    qint64 delay = -1;
    m_shownEvent = shownEventAt(events, now, &delay);
    // Longer delays than a timer takes run the tile again at its largest one, which arms again.
    if (delay >= 0) m_eventTimer.start(timerInterval(delay));

    const pav::GroupEvent& shown = m_shownEvent;
    const QDateTime start = shownTime(shown.start(), shown.allDayEvent());
    const QString date = wm::utility::i18n::CustomDateFormatter(QStringLiteral("MMMMd")).format(start);
    setText(prv_in(m_eventTile, "eventNameTextArea"), shown.subject());
    if (shown.allDayEvent()) {
        setText(prv_in(m_eventTile, "eventTimePeriodTextArea"), tr("All Day"));
    } else {
        const QDateTime end = QDateTime::fromSecsSinceEpoch(shown.end(), Qt::LocalTime);
        const wm::utility::i18n::CustomDateFormatter formatter(start.daysTo(end) < 1 ? QStringLiteral("hm")
                                                                                     : QStringLiteral("MMMd"));
        setText(prv_in(m_eventTile, "eventTimePeriodTextArea"),
                tr("%1-%2").arg(formatter.format(start), formatter.format(end)));
    }
    setText(prv_in(m_eventTile, "eventDateLabel"), date);
    setText(prv_in(m_eventTile, "eventLocationTextArea"), shown.location());
}

void GroupLobbyPane::updateEventTileTimerExpired() { prv_updateEventTile(); }

void GroupLobbyPane::prv_pushConversation(const QString& conversationUri) {
    ProfileBannerForGroup* banner = m_callbacks && m_callbacks->createGroupBanner
                                        ? m_callbacks->createGroupBanner(navigationContext(), groupUri())
                                        : nullptr;
    navigationContext()->push(
        new GroupConversationPane(pageContext(m_services), conversationUri, banner,
                                  m_callbacks ? m_callbacks->conversationCallback : OpenProfileCallback(),
                                  m_callbacks ? m_callbacks->paneOpeners() : ConversationPaneOpeners()),
        true);
}

void GroupLobbyPane::openChatList() {
    PAV_USER_EVENT("openChatList");
    const QSharedPointer<pav::GroupManager> groups = m_services->groupManager();
    groups->clearChatsSplat(groupUri());
    if (m_chats.size() == 1) {
        const QString uri = m_chats.at(0).uri();
        groups->groupConversationManager()->clearSplat(uri);
        prv_pushConversation(uri);
        return;
    }
    auto callbacks = QSharedPointer<GroupPaneCallbacks>::create(
        m_callbacks ? m_callbacks->createGroupBanner : GroupPaneCallbacks::CreateBanner(),
        m_callbacks ? m_callbacks->conversationCallback : OpenProfileCallback(),
        m_callbacks ? m_callbacks->paneOpeners() : ConversationPaneOpeners());
    navigationContext()->push(new GroupChatListPane(pageContext(m_services), groupUri(), callbacks), true);
}

void GroupLobbyPane::openPictures(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("openPictures");
    m_services->groupManager()->clearPicturesSplat(groupUri());
    if (m_callbacks && m_callbacks->openGroupPictures) m_callbacks->openGroupPictures(navigationContext(), groupUri());
}

void GroupLobbyPane::openLists(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("openLists");
    m_services->groupManager()->clearListsSplat(groupUri());
    GroupListsPage::BannerFactory banner;
    if (m_callbacks && m_callbacks->createGroupBanner) {
        auto create = m_callbacks->createGroupBanner;
        banner = [create](SpNavigationContext navigation, QString uri) -> wm::rillwork::Control* {
            return create(std::move(navigation), std::move(uri));
        };
    }
    navigationContext()->push(new GroupListsPage(pageContext(m_services), groupUri(), banner), true);
}

void GroupLobbyPane::openCalendar(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("openCalendar");
    m_services->groupManager()->clearCalendarSplat(groupUri());
    auto callbacks = QSharedPointer<GroupEventListPaneCallbacks>::create();
    if (m_callbacks && m_callbacks->createGroupBanner) {
        auto create = m_callbacks->createGroupBanner;
        callbacks->createGroupBanner = [create](SpNavigationContext navigation, QString uri) -> wm::rillwork::Control* {
            return create(std::move(navigation), std::move(uri));
        };
    }
    navigationContext()->push(new GroupEventListPane(pageContext(m_services), groupUri(), callbacks), true);
}

void GroupLobbyPane::viewGroupProfile() {
    PAV_USER_EVENT("viewGroupProfile");
    if (m_callbacks && m_callbacks->openGroupProfile) m_callbacks->openGroupProfile(navigationContext(), groupUri());
}

void GroupLobbyPane::openGroupSettings() {
    PAV_USER_EVENT("openGroupSettings");
    navigationContext()->push(new GroupSettingsPane(pageContext(m_services), groupUri()), true);
}

void GroupLobbyPane::addEvent() {
    PAV_USER_EVENT("addEvent");
    const QSharedPointer<pav::GroupEventsManager> events = m_services->groupManager()->groupEventsManager();
    pav::createGroupEvent(*events->invokeManager(), prv_group().uri());
}

void GroupLobbyPane::addChat() {
    PAV_USER_EVENT("addChat");
    const QPointer<GroupLobbyPane> self(this);
    GroupAddNewChatSheet::CreatedCallback created{this, [self](const QStringList& uris) {
                                                      if (self) self->proceedToGroupConversationPane(uris);
                                                  }};
    m_chatSheet.reset(new GroupAddNewChatSheet(m_services, activityContext(), groupUri(), created));
    connect(m_chatSheet.data(), &GroupAddNewChatSheet::closed, this, &GroupLobbyPane::onAddChatClosed);
}

void GroupLobbyPane::proceedToGroupConversationPane(QList<QString> uris) {
    if (uris.isEmpty()) return;
    prv_pushConversation(uris.first());
}

void GroupLobbyPane::onAddChatClosed() {
    PAV_USER_EVENT("onAddChatClosed");
    m_chatSheet.reset();
}

void GroupLobbyPane::addList() {
    PAV_USER_EVENT("addList");
    m_listSheet.reset(new GroupAddListSheet(pageContext(m_services),
                                            m_services->groupManager()->groupListsManager()->groupLists(groupUri()),
                                            groupUri(), GroupListDeleteCallback()));
}

void GroupLobbyPane::addPicture() {
    PAV_USER_EVENT("addPicture");
    if (!m_filePicker) {
        m_filePicker = new wm::rillwork::pickers::FilePicker(this);
        m_filePicker->setMode(0);
        m_filePicker->setType(1);
        connect(m_filePicker.data(), &wm::rillwork::pickers::FilePicker::fileSelected, this,
                &GroupLobbyPane::showAddPictureScreen);
    }
    m_filePicker->open();
}

void GroupLobbyPane::showAddPictureScreen(QStringList picturePath) {
    PAV_USER_EVENT("showAddPictureScreen");
    if (picturePath.isEmpty()) return;
    m_pictureSheet.reset(
        new GroupPictureShareInfoSheet(m_services, activityContext(), picturePath.first(), groupUri(), this));
    m_pictureSheet->connectClosed({this, &GroupLobbyPane::onPictureInfoClosed});
}

void GroupLobbyPane::onPictureInfoClosed() {
    PAV_USER_EVENT("onPictureInfoClosed");
    m_pictureSheet.reset();
}

void GroupLobbyPane::inviteMember() {
    PAV_USER_EVENT("inviteMember");
    // 0: the service has not told its limit yet.
    if (m_maxMembers > 0 && m_members.size() >= m_maxMembers) {
        activityContext()->showSystemToast(tr("Max number of members reached"), QUrl(),
                                           wm::system::SystemUiPosition::MiddleCenter, QString(), {},
                                           wm::system::SystemUiModality::Application);
        return;
    }
    // Released from the sheet's own closed(): deleted once that is over.
    if (!m_callbacks || !m_callbacks->openGroupComposeInvite) return;
    QObject* composer = m_callbacks->openGroupComposeInvite(pageContext(m_services),
                                                            {groupUri(), {this, &GroupLobbyPane::onInviteClosed}});
    composer->setParent(this);
    m_inviteSheet.reset(composer, &QObject::deleteLater);
}

void GroupLobbyPane::onInviteClosed() {
    PAV_USER_EVENT("onInviteClosed");
    m_inviteSheet.reset();
}

void GroupLobbyPane::leaveGroup() {
    PAV_USER_EVENT("leaveGroup");
    const pav::Group group = prv_group();
    if (group.isAdmin()) {
        // Released later: its closing may come from a handler of its own document (its Cancel).
        m_leaveDialog.reset(new ConfirmGroupDeleteDialog(m_services, groupUri()), &QObject::deleteLater);
        connect(m_leaveDialog.data(), &ConfirmGroupDeleteDialog::closed, this, &GroupLobbyPane::leaveGroupDialogClosed);
        connect(m_leaveDialog.data(), &ConfirmGroupDeleteDialog::groupDeleted, this, &GroupLobbyPane::onGroupDeleted);
        return;
    }
    const QPointer<GroupLobbyPane> self(this);
    new OkCancelDialog(
        group.name(), tr("Are you sure you want to leave this group?"), tr("Cancel"), tr("Leave"),
        [self] {
            if (self) self->onGroupLeft();
        },
        std::function<void()>(), this);
}

void GroupLobbyPane::leaveGroupDialogClosed() {
    PAV_USER_EVENT("leaveGroupDialogClosed");
    m_leaveDialog.reset();
}

void GroupLobbyPane::onGroupLeft() {
    PAV_USER_EVENT("onGroupLeft");
    if (m_closing) return;
    m_services->groupManager()->leaveGroup(groupUri());
    pro_setDeleted(false);
}

void GroupLobbyPane::onGroupDeleted(bool groupDelete) {
    PAV_USER_EVENT("onGroupDeleted");
    m_closing = true;
    pro_setDeleted(groupDelete);
}

void GroupLobbyPane::handleGroupDeleted() {
    PAV_USER_EVENT("handleGroupDeleted");
    if (m_chatSheet) m_chatSheet->close();
    if (m_leaveDialog) m_leaveDialog->closeAll();
    if (m_inviteSheet) QMetaObject::invokeMethod(m_inviteSheet.data(), "close");
    if (m_filePicker) m_filePicker->close();
    m_closing = true;
}

}  // namespace pavui
