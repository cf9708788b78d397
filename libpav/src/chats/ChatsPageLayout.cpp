#include "pavui/chats/ChatsPageLayout.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/EndChatDialog.h"
#include "pavui/LocaleManager.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiControls.h"
#include "pavui/UiServices.h"
#include "pavui/chats/BroadcastMessageSheet.h"
#include "pavui/chats/ChatEndings.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/createImageView.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextStyle.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

const char* const st_optionValues[] = {"all", "pav", "channel", "group"};

using Slot = void (ChatsPageLayout::*)();

SystemShortcut* prv_systemShortcut(int type, ChatsPageLayout* receiver, Slot slot) {
    auto* shortcut = new SystemShortcut;
    shortcut->setType(type);
    QObject::connect(shortcut, &SystemShortcut::triggered, receiver, slot);
    return shortcut;
}

ActionItem* prv_action(const char* name, const char* image, ChatsPageLayout* receiver, Slot slot) {
    auto* action = new ActionItem;
    action->setObjectName(QLatin1String(name));
    action->setImageSource(QUrl(QLatin1String(image)));
    QObject::connect(action, &ActionItem::triggered, receiver, slot);
    return action;
}

}  // namespace

ChatsPageLayout::ChatsPageLayout(QSharedPointer<ChatListItemContext> itemContext, QObject* parent)
    : QObject(parent), m_itemContext(std::move(itemContext)) {
    const QSharedPointer<AllServices> services = m_itemContext->services();
    UiServices* ui = services ? services->uiServices().data() : nullptr;
    m_page = new Page;

    m_inviteShortcut = new Shortcut;
    connect(m_inviteShortcut, &Shortcut::triggered, this, &ChatsPageLayout::handleInviteActionClicked);
    m_page->addShortcut(prv_systemShortcut(0xF050, this, &ChatsPageLayout::handleShortcutScrollTop));
    m_page->addShortcut(prv_systemShortcut(0xF232, this, &ChatsPageLayout::handleShortcutScrollTop));
    m_page->addShortcut(prv_systemShortcut(0xF233, this, &ChatsPageLayout::handleShortcutScrollBottom));
    m_page->addShortcut(prv_systemShortcut(0xF057, this, &ChatsPageLayout::handleShortcutScrollBottom));

    m_dropDown = new DropDown;
    m_dropDown->setObjectName(QStringLiteral("dropDown"));
    m_dropDown->setHorizontalAlignment(HorizontalAlignment::Fill);
    m_dropDown->setVerticalAlignment(VerticalAlignment::Fill);
    for (const char* value : st_optionValues) {
        auto* option = new Option;
        option->setValue(QLatin1String(value));
        m_dropDown->add(option);
    }
    m_dropDownContainer = UiControls::createFillContainer();
    m_dropDownContainer->setVerticalAlignment(VerticalAlignment::Top);
    m_dropDownContainer->add(m_dropDown);
    if (ui) {
        m_dropDownContainer->setBackground(QVariant::fromValue(ui->uiStyleManager()->backgroundColor()));
        const float padding = float(ui->uiLayoutManager()->defaultPadding());
        m_dropDownContainer->setLeftPadding(padding);
        m_dropDownContainer->setRightPadding(padding);
        m_dropDownContainer->setTopPadding(padding);
        m_dropDownContainer->setBottomPadding(padding);
    }
    Container* header = UiControls::createFillContainer();
    Container* dock = UiControls::createDockContainer(QString());
    dock->add(m_dropDownContainer);
    header->add(dock);
    header->add(UiControls::createDivider(ui ? ui->uiStyleManager()->separatorColor() : Color()));
    // Under the drop-down, when its choice leaves no chat to list.
    m_noMatchLabel = UiControls::createLabel(QStringLiteral("noMatchLabel"));
    m_noMatchLabel->setMultiline(true);
    m_noMatchLabel->setTextFormat(TextFormat::Plain);
    m_noMatchLabel->textStyle()->setTextAlign(1);
    m_noMatchLabel->setHorizontalAlignment(HorizontalAlignment::Center);
    m_noMatchLabel->setTopMargin(40);
    if (ui) m_noMatchLabel->textStyle()->setColor(ui->uiStyleManager()->primaryTextColor());
    m_noMatchLabel->setVisible(false);
    header->add(m_noMatchLabel);

    m_listView = new ListView;
    m_listView->setObjectName(QStringLiteral("listView"));
    m_listView->setHorizontalAlignment(HorizontalAlignment::Fill);
    m_listView->setVerticalAlignment(VerticalAlignment::Fill);
    m_listView->setLeadingVisual(header);
    m_listView->setMultiSelectAction(new MultiSelectActionItem);
    m_listView->setVisible(false);
    connect(m_listView, &ListView::selectionChanged, this, &ChatsPageLayout::onListItemSelection);
    connect(m_listView->multiSelectHandler(), &MultiSelectHandler::activeChanged, this,
            &ChatsPageLayout::multiSelectModeChanged);
    m_endings = new ChatEndings(m_listView, this);

    ImageView* emptyImage = createImageView(QStringLiteral("asset:///images/emptyTabs/no_chats_guy.png"));
    m_emptyLabel = UiControls::createLabel(QStringLiteral("emptyLabel"));
    m_emptyLabel->setMultiline(true);
    m_emptyLabel->setTextFormat(TextFormat::Plain);
    m_emptyLabel->textStyle()->setTextAlign(1);
    m_emptyLabel->setHorizontalAlignment(HorizontalAlignment::Center);
    if (ui) m_emptyLabel->textStyle()->setColor(ui->uiStyleManager()->primaryTextColor());
    auto* emptyContent = new Container;
    emptyContent->add(emptyImage);
    emptyContent->add(m_emptyLabel);
    m_emptyContainer = new Container;
    m_emptyContainer->setObjectName(QStringLiteral("emptyContainer"));
    m_emptyContainer->setLeftPadding(80);
    m_emptyContainer->setRightPadding(80);
    m_emptyContainer->setBottomPadding(30);
    m_emptyContainer->setHorizontalAlignment(HorizontalAlignment::Center);
    m_emptyContainer->setVerticalAlignment(VerticalAlignment::Center);
    m_emptyContainer->add(emptyContent);
    m_emptyContainer->setVisible(false);

    m_listContainer = UiControls::createDockContainer(QStringLiteral("listDropShadowContainer"));
    auto* quota = new StackLayoutProperties;
    quota->setSpaceQuota(1.0f);
    m_listContainer->setLayoutProperties(quota);
    m_listContainer->add(m_listView);
    m_listContainer->add(m_emptyContainer);
    Container* stack = UiControls::createFillContainer();
    stack->setObjectName(QStringLiteral("stackContainer"));
    stack->add(m_listContainer);
    m_page->setContent(stack);

    m_inviteAction = prv_action("inviteAction", "file:///usr/share/icons/ic_invite_to_pav.png", this,
                                &ChatsPageLayout::handleInviteActionClicked);
    m_inviteAction->addShortcut(m_inviteShortcut);
    m_multiChatAction = prv_action("multiChatAction", "asset:///images/MainScreen/overflow/multichat.png", this,
                                   &ChatsPageLayout::handleMultipersonChatClicked);
    m_broadcastAction = prv_action("broadcastAction", "asset:///images/MainScreen/overflow/broadcast.png", this,
                                   &ChatsPageLayout::handleBroadcastActionClicked);
    m_startChatAction = prv_action("startChatAction", "file:///usr/share/icons/ic_start_pav_chat.png", this,
                                   &ChatsPageLayout::handleStartChatActionClicked);
    auto* startShortcut = new SystemShortcut;
    startShortcut->setType(0xF220);
    m_startChatAction->addShortcut(startShortcut);
    for (ActionItem* action : {m_inviteAction, m_multiChatAction, m_broadcastAction, m_startChatAction})
        m_page->addAction(action);

    iface::ObservableMonitor::create([this] { prv_retranslate(); }, this, QString(), false)->evaluate();
}

ChatsPageLayout::~ChatsPageLayout() = default;

void ChatsPageLayout::setHasChats(bool hasChats) {
    m_listView->setVisible(hasChats);
    m_emptyContainer->setVisible(!hasChats);
}

void ChatsPageLayout::listReplaced() { m_endings->listReplaced(); }

void ChatsPageLayout::setNoMatchText(const QString& text) {
    m_noMatchLabel->setText(text);
    m_noMatchLabel->setVisible(!text.isEmpty());
}

QList<ChatsPageElement> ChatsPageLayout::prv_selectedElements() const {
    QList<ChatsPageElement> elements;
    DataModel* model = m_listView->dataModel();
    if (!model) return elements;
    const int count = model->childCount(QVariantList());
    for (const QVariant& entry : m_listView->selectionList()) {
        const QVariantList path = entry.toList();
        if (path.size() != 1) continue;
        bool ok = false;
        const int index = path.first().toInt(&ok);
        if (!ok || index < 0 || index >= count) continue;
        elements << chatsPageElementOf(model->data(path));
    }
    return elements;
}

void ChatsPageLayout::prv_retranslate() {
    m_inviteAction->setTitle(tr("Invite to PAV"));
    m_multiChatAction->setTitle(tr("Start Multiperson Chat"));
    m_broadcastAction->setTitle(tr("Send Broadcast Message"));
    m_startChatAction->setTitle(tr("Start Chat"));
    m_emptyLabel->setText(tr("No current chats."));
    m_dropDown->setTitle(tr("Chats"));
    const QString texts[] = {tr("All"), tr("PAV Chats"), tr("Channel Chats"), tr("Group Chats")};
    for (int i = 0; i < 4 && i < m_dropDown->count(); ++i) m_dropDown->at(i)->setText(texts[i]);
    MultiSelectHandler* handler = m_listView->multiSelectHandler();
    if (handler->isActive()) {
        const int n = m_listView->selectionList().size();
        handler->setStatus(tr("+%n Chats Selected", nullptr, n));
        if (m_endAction) {
            QString title = tr("End Discussions");
            for (const ChatsPageElement& element : prv_selectedElements()) {
                if (element.isGroupConversation()) continue;
                if (element.conversation().isConference())
                    title = tr("Leave Chats");
                else
                    title = n == 1 ? tr("End Chat") : tr("End Chats");
                break;
            }
            m_endAction->setTitle(title);
        }
    }
    m_inviteShortcut->setKey(tr("I"));
    LocaleManager::trackLocale();
}

void ChatsPageLayout::multiSelectModeChanged(bool active) {
    PAV_USER_EVENT(QStringLiteral("multiSelectModeChanged to ") +
                   (active ? QStringLiteral("true") : QStringLiteral("false")));
    MultiSelectHandler* handler = m_listView->multiSelectHandler();
    if (!active || handler->actionCount() > 0) return;
    m_endAction = new DeleteActionItem;
    m_endAction->setObjectName(QStringLiteral("endMultiChats"));
    handler->addAction(m_endAction);
    connect(m_endAction, &DeleteActionItem::triggered, this, &ChatsPageLayout::handleEndMultiChats);
    prv_retranslate();
}

void ChatsPageLayout::onListItemSelection(QVariantList indexPath, bool selected) {
    PAV_USER_EVENT("listItemSelection");
    if (!m_listView->multiSelectHandler()->isActive()) return;
    // The status line of the choosing takes the bottom of the list's view, where its last row is
    // when it shows its end: chosen, that row stays in sight above the line.
    DataModel* model = m_listView->dataModel();
    if (selected && model && indexPath == QVariantList{model->childCount(QVariantList()) - 1})
        m_listView->scrollToPosition(ScrollPosition::End, ScrollAnimation::None);
    if (m_endAction) m_endAction->setEnabled(!m_listView->selectionList().isEmpty());
    prv_retranslate();
}

void ChatsPageLayout::handleEndMultiChats() {
    PAV_USER_EVENT("handleEndMultiChats");
    if (!m_itemContext->services()) return;
    // Every message of the selected chats goes: not before the user says so. What is ended is the
    // selection as it was asked about.
    const QList<ChatsPageElement> elements = prv_selectedElements();
    if (elements.isEmpty()) return;
    EndChatDialog::Ending ending = EndChatDialog::Ending::Discussions;
    for (const ChatsPageElement& element : elements) {
        if (element.isGroupConversation()) continue;
        ending =
            element.conversation().isConference() ? EndChatDialog::Ending::LeaveChats : EndChatDialog::Ending::Chats;
        break;
    }
    if (!m_endChatsDialog) m_endChatsDialog = new EndChatDialog(this);
    // The question is this layout's child: it answers only while the layout lives.
    m_endChatsDialog->ask(ending, elements.size(), m_endAction ? m_endAction->title() : tr("End Chats"),
                          [this, elements] { prv_endChats(elements); });
}

void ChatsPageLayout::prv_endChats(const QList<ChatsPageElement>& elements) {
    PAV_USER_EVENT("endMultiChats");
    const QSharedPointer<AllServices> services = m_itemContext->services();
    if (!services) return;
    const QSharedPointer<pav::PAVServices> pav = services->pavServices();
    QStringList uris;
    QStringList removed;
    for (const ChatsPageElement& element : elements) {
        uris << element.uri();
        if (!element.isGroupConversation()) removed << element.uri();
    }
    // Told once the list no longer lists them, not while it still does.
    const QString text = elements.size() < 2 ? tr("You left the chat") : tr("Chats Ended");
    m_endings->add(uris, removed, [context = QWeakPointer<ActivityContext>(m_itemContext->activityContext()), text] {
        if (const SpActivityContext activity = context.toStrongRef())
            activity->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::BottomCenter, QString(), {},
                                      wm::system::SystemUiModality::Application);
    });
    for (const ChatsPageElement& element : elements) {
        if (element.isGroupConversation())
            pav->groupManager()->groupConversationManager()->clearConversation(element.uri());
        else
            pav->conversationManager()->removeConversation(element.uri(), m_endings->removedBy(element.uri()));
    }
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("type"), QStringLiteral("multiChats"));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onChatEnded"), attributes);
    // The chosen chats are gone: so is the choosing.
    m_listView->clearSelection();
    m_listView->multiSelectHandler()->setActive(false);
}

void ChatsPageLayout::handleStartChatActionClicked() {
    PAV_USER_EVENT("handleStartChatActionClicked");
    ContactPickerSingleSheet::openSheet(m_itemContext->services(), this,
                                        &ChatsPageLayout::handleStartChatContactSelected);
}

void ChatsPageLayout::handleStartChatContactSelected(QString uri) {
    PAV_USER_EVENT("handleStartChatContactSelected");
    const QSharedPointer<AllServices> services = m_itemContext->services();
    if (!services || uri.isEmpty()) return;
    prv_openConversation(
        services->pavServices()->conversationManager()->conversationWithContact(uri).conversationUri());
}

void ChatsPageLayout::prv_openConversation(const QString& conversationUri) {
    const SpNavigationContext navigation = m_itemContext->navigationContext();
    if (!navigation || conversationUri.isEmpty()) return;
    navigation->push(ConversationPane::create(
                         PageContext{navigation, m_itemContext->activityContext(), m_itemContext->services()},
                         m_itemContext->viewProfile(), m_itemContext->paneOpeners(), conversationUri, true, false),
                     true, false);
}

void ChatsPageLayout::handleMultipersonChatClicked() {
    PAV_USER_EVENT("handleMultipersonChatClicked");
    const QSharedPointer<AllServices> services = m_itemContext->services();
    auto* picker = new ContactPickerMultiplePage(services, false);
    if (!ContactPickerMultiplePageSheetWrapper::show(picker)) {
        delete picker;
        return;
    }
    picker->connectContactsSelected(this, &ChatsPageLayout::handleMultiChatContactsSelected);
    picker->setup(services->pavServices()->contactManager()->contacts(), {});
}

void ChatsPageLayout::handleMultiChatContactsSelected(QStringList uris) {
    PAV_USER_EVENT("handleMultiChatContactsSelected");
    const QSharedPointer<AllServices> services = m_itemContext->services();
    if (uris.isEmpty() || !services) return;
    const pav::Conversation conversation = services->pavServices()->conversationManager()->startConference(uris);
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("initialContacts"), QString::number(uris.size() + 1));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onMultiPersonChatStart"), attributes);
    prv_openConversation(conversation.conversationUri());
}

void ChatsPageLayout::handleBroadcastActionClicked() {
    PAV_USER_EVENT("broadcastActionClicked");
    new BroadcastMessageSheet(m_itemContext->services(), m_itemContext->activityContext(), QStringList());
}

void ChatsPageLayout::handleInviteActionClicked() {
    PAV_USER_EVENT("inviteActionClicked");
    const QSharedPointer<ChatListItemCallbacks> callbacks = m_itemContext->callbacks();
    if (!callbacks || !callbacks->openComposeInvite) return;
    // Goes when the user closes it.
    wm::rillwork::Sheet* invite = callbacks->openComposeInvite(
        PageContext{m_itemContext->navigationContext(), m_itemContext->activityContext(), m_itemContext->services()},
        {});
    connect(invite, &wm::rillwork::AbstractDialog::closed, invite, &QObject::deleteLater);
}

void ChatsPageLayout::handleShortcutScrollTop() {
    m_listView->scrollToPosition(ScrollPosition::Beginning, ScrollAnimation::None);
}

void ChatsPageLayout::handleShortcutScrollBottom() {
    m_listView->scrollToPosition(ScrollPosition::End, ScrollAnimation::None);
}

void ChatsPageLayout::handleShortcutSearch() {
    handleShortcutScrollTop();
    m_dropDown->setExpanded(true);
}

}  // namespace pavui
