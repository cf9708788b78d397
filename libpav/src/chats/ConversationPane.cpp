#include "pavui/chats/ConversationPane.h"

#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "iface/Scheduler.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/AnimatedImageView.h"
#include "pavui/CardInvokerUtil.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/EndChatDialog.h"
#include "pavui/LocaleManager.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/chats/ConferenceBanner.h"
#include "pavui/chats/OneToOneChatBanner.h"
#include "pavui/chats/PingActionItem.h"
#include "pavui/endChat.h"
#include "pavui/notSentText.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextStyle.h"
#include "platform/system/SystemToast.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>

#include <type_traits>

namespace pavui {

namespace {

const char* const st_context = "pavui::ConversationPane";
const int st_typingFirstMs = 5000;
const int st_typingRepeatMs = 30000;
const int st_readMarkDelayMs = 100;
const int st_alignCenter = 1;
const int st_alignFill = 3;
const int st_noMessagesMargin = 40;
// The core keeps and sends at most this many characters of a text.
// Presence answers of the conversation manager.
const int st_present = 0;
const int st_absent = 1;

QString prv_tr(const char* text) { return QCoreApplication::translate(st_context, text); }

QSharedPointer<pav::PAVServices> prv_pav(const QSharedPointer<AllServices>& services) {
    return services ? services->pavServices() : QSharedPointer<pav::PAVServices>();
}

QString prv_chatType(const QStringList& participants) {
    return participants.size() < 2 ? QStringLiteral("1:1") : QStringLiteral("multiPerson");
}

void prv_logFileSent(const QFileInfo& file, bool isPicture, const QStringList& participants) {
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("size_category"), pav_ccl::PAVCcl::sizeCategory(file.size()));
    attributes.add(QStringLiteral("raw_size"), QString::number(file.size()));
    attributes.add(QStringLiteral("file_extension"), file.suffix().toLower());
    attributes.add(QStringLiteral("type"), prv_chatType(participants));
    pav_ccl::PAVCcl(QString()).logCustomEvent(
        isPicture ? QStringLiteral("onPictureSent") : QStringLiteral("onFileSent"), attributes);
}

// Nothing is logged for a chat without participants.
void prv_logMessageSent(const QStringList& participants) {
    if (participants.size() > 1) {
        pav_ccl::PAVCcl(QString()).logEvent(pav_ccl::PAVCcl::Custom, QStringLiteral("onMessageSent"),
                                            QStringLiteral("type"), QStringLiteral("multiPerson"));
    } else if (participants.size() == 1) {
        pav_ccl::PAVCclEventAttributes attributes;
        attributes.add(QStringLiteral("type"), QStringLiteral("1:1"));
        if (!participants.first().isEmpty())
            attributes.add(QStringLiteral("contact"), pav_ccl::PAVCcl::anonymisedId(participants.first()));
        pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onMessageSent"), attributes);
    }
}

}  // namespace

ConversationPane* ConversationPane::create(const PageContext& context, OpenProfileCallback viewProfile,
                                           ConversationPaneOpeners openers, const QString& conversationUri,
                                           bool showToastList, bool inVideoCall, ClockFactory clocks) {
    return new ConversationPane(context, std::move(viewProfile), std::move(openers), conversationUri, showToastList,
                                inVideoCall, std::move(clocks));
}

ConversationPane* ConversationPane::createDefault(const PageContext& context, OpenProfileCallback viewProfile,
                                                  ConversationPaneOpeners openers, const QString& conversationUri) {
    return create(context, std::move(viewProfile), std::move(openers), conversationUri, true, false);
}

NavigationCallbacks::ConversationPage ConversationPane::opener(OpenProfileCallback viewProfile,
                                                               ConversationPaneOpeners openers) {
    // Made anew for each pane rather than holding itself, which would never be freed.
    return [viewProfile, openers](const PageContext& context, const ConversationPageParams& params) -> Activity* {
        ConversationPaneOpeners own = openers;
        own.conversationPage = opener(viewProfile, openers);
        return createDefault(context, viewProfile, std::move(own), params.conversationUri);
    };
}

ConversationPane* ConversationPane::createAndPush(const PageContext& context, OpenProfileCallback viewProfile,
                                                  ConversationPaneOpeners openers, const QString& conversationUri) {
    ConversationPane* pane = createDefault(context, std::move(viewProfile), std::move(openers), conversationUri);
    if (context.navigation) context.navigation->push(pane, true, false);
    return pane;
}

QString ConversationPane::transferDirectory(const QString& conversationUri) {
    return conversationTransferDirectory(conversationUri);
}

template <class ItemClass>
ItemClass* ConversationPane::createActionItem(const char* objectName, const char* image,
                                              void (ConversationPane::*slot)()) {
    ItemClass* item = nullptr;
    if constexpr (std::is_same_v<ItemClass, PingActionItem>)
        item = new PingActionItem(&m_offBar, m_clocks ? m_clocks() : QSharedPointer<iface::Scheduler>());
    else
        item = new ItemClass(&m_offBar);
    item->setObjectName(QLatin1String(objectName));
    if (image) item->setImageSource(QUrl(QLatin1String(image)));
    connect(item, &ItemClass::triggered, this, &ConversationPane::handleActionTriggered);
    connect(item, &ItemClass::triggered, this, slot);
    return item;
}

ConversationPane::ConversationPane(const PageContext& context, OpenProfileCallback viewProfile,
                                   ConversationPaneOpeners openers, const QString& conversationUri, bool showToastList,
                                   bool inVideoCall, ClockFactory clocks)
    : BaseConversationPane(context, std::move(viewProfile), showToastList, std::move(openers)),
      m_conversationUri(conversationUri),
      inVideoCall(inVideoCall),
      m_clocks(std::move(clocks)) {
    m_typingTimer = m_clocks ? m_clocks() : iface::createTimerScheduler();
    m_endChatDialog = new EndChatDialog(this);

    wm::rillwork::Container* messageList = buildPage();
    createActions();
    if (m_typingTimer) m_typingTimer->connectTimeout(this, &ConversationPane::timerCallback);
    buildBubbleList(messageList);
    buildInputArea(messageList);
    addShortcuts();
    m_cardInvoker = new CardInvokerUtil;
    m_cardInvoker->setParent(this);

    setupActions(false);
    leaveVoiceNoteMode();
    watchConversation();
    restoreDraft();
    connectTouches();
}

wm::rillwork::Container* ConversationPane::buildPage() {
    m_backAction = new wm::rillwork::ActionItem(this);
    connect(m_backAction, &wm::rillwork::ActionItem::triggered, this, &ConversationPane::handleBackTriggered);
    m_page = new wm::rillwork::Page;
    m_page->setResizeBehavior(0);
    auto* root = new wm::rillwork::Container;
    root->setLayout(new wm::rillwork::DockLayout);
    if (m_services && m_services->uiServices())
        root->setBackground(
            QVariant::fromValue(m_services->uiServices()->uiStyleManager()->conversationBackgroundColor()));
    m_stackContainer = new wm::rillwork::Container;
    m_stackContainer->setObjectName(QStringLiteral("stackContainer"));
    m_stackContainer->setLayout(new wm::rillwork::StackLayout);
    root->add(m_stackContainer);
    auto* messageList = new wm::rillwork::Container;
    messageList->setObjectName(QStringLiteral("messageList"));
    messageList->setHorizontalAlignment(st_alignFill);
    messageList->setVerticalAlignment(st_alignFill);
    auto* quota = new wm::rillwork::StackLayoutProperties;
    quota->setSpaceQuota(1.0f);
    messageList->setLayoutProperties(quota);
    m_stackContainer->add(messageList);
    m_page->setContent(root);
    m_page->setNavigationBackButton(m_backAction);
    setParent(m_page);
    return messageList;
}

void ConversationPane::createActions() {
    m_attachAction = createActionItem<wm::rillwork::ActionItem>(
        "attach", "asset:///images/MainScreen/ConversationPane/ConversationPaneAttach.png",
        &ConversationPane::showAttachItemsPane);
    m_pingAction = createActionItem<PingActionItem>(
        "sendPing", "asset:///images/MainScreen/ConversationPane/ConversationPanePing.png", &ConversationPane::ping);
    m_sendAction = createActionItem<wm::rillwork::ActionItem>(
        "sendMessage", "asset:///images/MainScreen/ConversationPane/ConversationPaneSend.png",
        &ConversationPane::onSendClicked);
    m_inviteOthersAction = createActionItem<wm::rillwork::ActionItem>(
        "inviteOthers", "asset:///images/MainScreen/NavigationBar/invites.png", &ConversationPane::inviteOthers);
    m_copyChatAction = createActionItem<wm::rillwork::ActionItem>("copyChat", "asset:///images/ic_copy.png",
                                                                  &ConversationPane::copyChat);
    m_emailChatAction = createActionItem<wm::rillwork::ActionItem>(
        "emailChat", "asset:///images/MainScreen/overflow/email.png", &ConversationPane::emailChat);
    m_endChatAction = createActionItem<wm::rillwork::DeleteActionItem>("endChat", nullptr, &ConversationPane::endChat);
    m_sendVoiceNoteAction = createActionItem<wm::rillwork::ActionItem>(
        "sendVoiceNote", "asset:///images/MainScreen/ConversationPane/voiceNote/Send.png",
        &ConversationPane::sendVoiceNote);
    m_reRecordVoiceNoteAction = createActionItem<wm::rillwork::ActionItem>(
        "reRecordVoiceNote", "asset:///images/MainScreen/ConversationPane/voiceNote/Re-record.png",
        &ConversationPane::rerecordVoiceNote);
    m_quitVoiceNoteModeAction = createActionItem<wm::rillwork::ActionItem>(
        "quitVoiceNoteMode", "asset:///images/MainScreen/ConversationPane/voiceNote/Cancel.png",
        &ConversationPane::quitVoiceNoteMode);
}

void ConversationPane::buildBubbleList(wm::rillwork::Container* messageList) {
    connect(m_stackContainer, &wm::rillwork::Container::controlReplaced, this,
            [this](wm::rillwork::Control* newControl, wm::rillwork::Control* oldControl) {
                onControlReplaced(oldControl, newControl);
            });
    m_noMessagesLabel = new wm::rillwork::Label;
    m_noMessagesLabel->setObjectName(QStringLiteral("noMessagesLabel"));
    m_noMessagesLabel->setMultiline(true);
    m_noMessagesLabel->setHorizontalAlignment(st_alignCenter);
    m_noMessagesLabel->setTopMargin(st_noMessagesMargin);
    m_noMessagesLabel->setLeftMargin(st_noMessagesMargin);
    m_noMessagesLabel->setRightMargin(st_noMessagesMargin);
    m_noMessagesLabel->textStyle()->setTextAlign(st_alignCenter);
    m_noMessagesLabel->setVisible(false);
    messageList->add(m_noMessagesLabel);
    m_bubbleList = new BubbleList(m_conversationUri, m_services, messageList);
    messageList->add(m_bubbleList);
    connect(m_bubbleList, &BubbleList::bubbleListControlUserAction, this,
            &ConversationPane::onBubbleListControlUserAction);
}

void ConversationPane::buildInputArea(wm::rillwork::Container* messageList) {
    initToasts(m_conversationUri);
    initInputArea(messageList);
    if (!m_inputArea) return;
    if (m_input) m_input->setMax(textBounds::chatText);
    m_stackContainer->add(m_inputArea);
    if (auto* cancel = m_inputArea->findChild<wm::rillwork::ImageButton*>(QStringLiteral("cancelFileTransfer")))
        connect(cancel, &wm::rillwork::ImageButton::clicked, this, &ConversationPane::cancelTransfer);
    m_attachButton = m_inputArea->findChild<wm::rillwork::ImageButton*>(QStringLiteral("attachButton"));
    if (m_attachButton)
        connect(m_attachButton, &wm::rillwork::ImageButton::clicked, this, &ConversationPane::showAttachItemsPane);
    m_fileTransferContainer = m_inputArea->findChild<wm::rillwork::Container*>(QStringLiteral("fileTransferContainer"));
    if (auto* icon = m_inputArea->findChild<wm::rillwork::ImageView*>(QStringLiteral("fileTransferIcon"))) {
        auto* tap = new wm::rillwork::TapHandler(icon);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &ConversationPane::handleFileTransferIconTapped);
        icon->addGestureHandler(tap);
    }
}

void ConversationPane::addShortcuts() {
    m_editShortcut = new wm::rillwork::SystemShortcut(wm::rillwork::SystemShortcuts::Edit);
    m_page->addShortcut(m_editShortcut);
    auto* reply = new wm::rillwork::SystemShortcut(wm::rillwork::SystemShortcuts::Reply);
    m_page->addShortcut(reply);
    if (m_input) connect(reply, &wm::rillwork::SystemShortcut::triggered, m_input, &SmartTextArea::requestFocus);
}

void ConversationPane::watchConversation() {
    new iface::ObservableMonitor([this] { retranslate(); }, this, QStringLiteral("ConversationPane::retranslate"));
    new iface::ObservableMonitor([this] { prv_showWhetherEmpty(); }, this,
                                 QStringLiteral("ConversationPane::showWhetherEmpty"));
    new iface::ObservableMonitor([this] { updateActionsForChannel(); }, this,
                                 QStringLiteral("ConversationPane::updateActionsForChannel"));
    new iface::RunUntilTrue([this] { return closeIfConversationGone(); }, this,
                            QStringLiteral("ConversationPane::closeIfConversationGone"));
    new iface::ObservableMonitor(
        [this] {
            const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
            if (pav && !pav->conversationManager()->conversationState(m_conversationUri).notSent().isEmpty())
                QTimer::singleShot(0, this, &ConversationPane::prv_tellNotSent);
        },
        this, QStringLiteral("ConversationPane::tellNotSent"));
    QTimer::singleShot(st_readMarkDelayMs, this, &ConversationPane::markMessagesAsRead);
}

void ConversationPane::restoreDraft() {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav) return;
    const QString uri = m_conversationUri;
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    // Words given back while the chat was closed are the field's from now on; their refusal is
    // still to be told.
    pav::ConversationState state = conversations->conversationState(uri);
    const QString draft = state.unsentText();
    if (draft != state.draft()) {
        state.setUnsentText(draft);
        conversations->setConversationState(uri, state);
    }
    prv_setText(draft, draft.isEmpty());
    if (m_sendAction) m_sendAction->setEnabled(!draft.isEmpty());
    pro_followDraft([conversations, uri] { return conversations->conversationState(uri); },
                    [this](const QString& text) {
                        prv_setText(text, text.isEmpty());
                        updateSendAction();
                    });
}

void ConversationPane::connectTouches() {
    if (m_page->content())
        connect(m_page->content(), &wm::rillwork::VisualNode::touch, this, &ConversationPane::onTouch);
    if (m_input) {
        auto* tap = new wm::rillwork::TapHandler(m_input);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &ConversationPane::handleTextInputTapped);
        m_input->addGestureHandler(tap);
    }
    if (wm::rillwork::ListView* list = m_bubbleList->listView())
        connect(list, &wm::rillwork::VisualNode::touch, this, &ConversationPane::onListViewTouched);
    if (wm::rillwork::ListScrollStateHandler* scroll = m_bubbleList->scrollStateHandler())
        connect(scroll, &wm::rillwork::ListScrollStateHandler::scrollingChanged, this,
                &ConversationPane::onScrollingChanged);
}

ConversationPane::~ConversationPane() {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (m_typingTimer && m_typingTimerRunning) {
        m_typingTimer->stop();
        if (pav) pav->conversationManager()->sendTypingNotification(m_conversationUri, false);
    }
}

wm::rillwork::Page* ConversationPane::page() { return m_page; }

pav::Conversation ConversationPane::conversation() const {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    return pav ? pav->conversationManager()->conversation(m_conversationUri) : pav::Conversation();
}

void ConversationPane::setInputText(const QString& text) {
    prv_setText(text, false);
    updateSendAction();
}

void ConversationPane::updateSendAction() {
    const bool hasText = m_input && !m_input->text().trimmed().isEmpty();
    if (m_sendAction) m_sendAction->setEnabled(hasText || m_hasAttachment);
    if (m_attachAction) m_attachAction->setEnabled(!m_hasAttachment);
    if (m_attachButton) m_attachButton->setEnabled(!m_hasAttachment);
}

void ConversationPane::setupActions(bool voiceNoteMode) {
    if (!m_page) return;
    for (int i = m_page->actionCount() - 1; i >= 0; --i) {
        wm::rillwork::AbstractActionItem* action = m_page->actionAt(i);
        m_page->removeAction(action);
        if (action) action->setParent(&m_offBar);
    }
    const int onBar = wm::rillwork::ActionBarPlacement::OnBar;
    const auto add = [this](wm::rillwork::ActionItem* action, int placement) {
        if (action) m_page->addAction(action, placement);
    };
    if (voiceNoteMode) {
        add(m_quitVoiceNoteModeAction, onBar);
        add(m_reRecordVoiceNoteAction, onBar);
        add(m_sendVoiceNoteAction, onBar);
        m_voiceNoteMode = true;
        return;
    }
    if (conversation().isChannel()) {
        add(m_attachAction, onBar);
        add(m_sendAction, onBar);
        m_isChannelLayout = true;
    } else {
        add(m_inviteOthersAction, onBar);
        add(m_attachAction, onBar);
        add(m_sendAction, onBar);
        add(m_pingAction, 0);
        m_isChannelLayout = false;
    }
    add(m_copyChatAction, 0);
    add(m_emailChatAction, 0);
    add(m_endChatAction, 0);
    m_voiceNoteMode = false;
}

void ConversationPane::updateActionsForChannel() {
    // Held while the pane lives, so that ending the chat reads the loaded setting.
    if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services)) pav->globalsManager()->keepChatHistory();
    if (conversation().isChannel() != m_isChannelLayout) setupActions(m_voiceNoteMode);
}

void ConversationPane::prv_showWhetherEmpty() {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav || !m_noMessagesLabel) return;
    const pav::ConversationManager& conversations = *pav->conversationManager();
    // A chat not listed yet (just started) holds none; a listed one none when its range is empty.
    const int presence = conversations.conversationPresence(m_conversationUri);
    const pav::ConversationManager::Range range = conversations.messageIdRange(m_conversationUri);
    m_noMessagesLabel->setVisible(presence == st_absent || (presence == st_present && range.first >= range.second));
}

void ConversationPane::retranslate() {
    const pav::Conversation current = conversation();
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    const int presence = pav ? pav->conversationManager()->conversationPresence(current.conversationUri()) : st_absent;
    if (m_backAction) m_backAction->setTitle(prv_tr("Back"));
    if (m_noMessagesLabel) m_noMessagesLabel->setText(prv_tr("No messages yet. What you write below starts the chat."));
    if (m_attachAction) m_attachAction->setTitle(prv_tr("Attach"));
    if (m_pingAction) m_pingAction->setTitle(prv_tr("Ping"));
    if (m_sendAction) m_sendAction->setTitle(prv_tr("Send"));
    if (m_inviteOthersAction) m_inviteOthersAction->setTitle(prv_tr("Invite More"));
    if (m_copyChatAction) m_copyChatAction->setTitle(prv_tr("Copy Chat"));
    if (m_emailChatAction) m_emailChatAction->setTitle(prv_tr("Email Chat"));
    if (m_endChatAction) m_endChatAction->setTitle(current.isConference() ? prv_tr("Leave Chat") : prv_tr("End Chat"));
    if (m_sendVoiceNoteAction) m_sendVoiceNoteAction->setTitle(prv_tr("Send"));
    if (m_reRecordVoiceNoteAction) m_reRecordVoiceNoteAction->setTitle(prv_tr("Re-Record"));
    if (m_quitVoiceNoteModeAction) m_quitVoiceNoteModeAction->setTitle(prv_tr("Cancel"));

    if (!current.conversationUri().isEmpty() && presence == st_present && m_stackContainer) {
        auto* old =
            m_stackContainer->findChild<wm::rillwork::Control*>(QStringLiteral("banner"), Qt::FindDirectChildrenOnly);
        wm::rillwork::Control* banner = nullptr;
        if (current.isChannel()) {
            if (!(old && old == m_channelBanner)) banner = m_channelBanner = pro_createChannelBanner(m_conversationUri);
        } else if (current.isConference()) {
            if (!qobject_cast<ConferenceBanner*>(old))
                banner = new ConferenceBanner(m_conversationUri, pageContext(m_services), m_openProfile);
        } else if (!qobject_cast<OneToOneChatBanner*>(old)) {
            auto* oneToOne =
                new OneToOneChatBanner(m_conversationUri, pageContext(m_services), m_openProfile, inVideoCall);
            connect(oneToOne, &OneToOneChatBanner::videoButtonClickedDuringVideoChat, this,
                    &ConversationPane::onVideoButtonClickedDuringVideoChat);
            if (m_editShortcut)
                connect(m_editShortcut, &wm::rillwork::SystemShortcut::triggered, oneToOne,
                        &OneToOneChatBanner::onEditKeyPressed);
            banner = oneToOne;
        }
        if (banner) {
            banner->setObjectName(QStringLiteral("banner"));
            const int index = old ? m_stackContainer->indexOf(old) : -1;
            if (index >= 0) {
                m_stackContainer->replace(index, banner);
                old->setParent(nullptr);
                delete old;
            } else {
                m_stackContainer->insert(1, banner);
            }
        }
    }
    LocaleManager::trackLocale();
}

void ConversationPane::onSendClicked() {
    PAV_USER_EVENT("onSendClicked");
    const QStringList participants = conversation().participants();
    if (m_fileTransferContainer && m_fileTransferContainer->isVisible() && m_hasAttachment) {
        sendStagedAttachment(participants);
        return;
    }
    const QString text = m_input ? m_input->text() : QString();
    if (text.trimmed().isEmpty()) return;
    sendText(text);
    if (m_bubbleList) m_bubbleList->scrollToEnd(1);
    prv_logMessageSent(participants);
    if (m_input && wm::device::HardwareInfo().isPhysicalKeyboardDevice()) m_input->requestFocus();
}

void ConversationPane::sendStagedAttachment(const QStringList& participants) {
    const QString description = m_input ? m_input->text() : QString();
    if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services))
        pav->transferManager()->sendFileTransfer(m_stagedPath, participants, description);
    m_fileTransferContainer->setVisible(false);
    m_hasAttachment = false;
    updateSendAction();
    prv_clearInput();
    prv_logFileSent(QFileInfo(m_stagedPath), m_stagedIsPicture, participants);
}

void ConversationPane::sendText(const QString& text) {
    if (!text.trimmed().isEmpty()) {
        if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services))
            pav->conversationManager()->sendTextMessage(QStringList(m_conversationUri), text, false);
        if (m_typingArmed && m_typingTimer) {
            m_typingTimer->stop();
            m_typingTimerRunning = false;
        }
    }
    prv_clearInput();
    updateSendAction();
}

void ConversationPane::prv_clearInput() {
    // Armed, so that the field reports the change even when nothing was committed yet.
    prv_setText(QString(), true);
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav) return;
    // The draft only: a refusal not told yet is told still, its words given back.
    pav::ConversationState state = pav->conversationManager()->conversationState(m_conversationUri);
    if (state.draft().isEmpty()) return;
    state.setDraft(QString());
    pav->conversationManager()->setConversationState(m_conversationUri, state);
}

// A text the core did not keep: the user reads why, once, and finds it back in the field to send
// again, before all the field holds now, committed or not (a Ping, which has no words, gives
// nothing back and leaves the field as it is).
void ConversationPane::prv_tellNotSent() {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav) return;
    pav::ConversationState state = pav->conversationManager()->conversationState(m_conversationUri);
    if (state.notSent().isEmpty()) return;
    const QString error = state.notSent();
    const bool ping = state.notSentPing();
    state.setNotSent(QString());
    state.setNotSentPing(false);
    if (m_input) state.setDraft(m_input->text());
    const QString shown = state.unsentText();
    // Stored first: the field commits what it is given.
    state.setUnsentText(shown);
    pav->conversationManager()->setConversationState(m_conversationUri, state);
    if (m_input && m_input->text() != shown) prv_setText(shown, false);
    updateSendAction();
    // At the top: the field under it holds the text given back.
    if (activityContext())
        activityContext()->showSystemToast(notSentText(error, ping), QUrl(), wm::system::SystemUiPosition::TopCenter);
}

void ConversationPane::prv_setText(const QString& text, bool armLimit) {
    if (!m_input) return;
    m_settingText = true;
    m_input->setText(text, armLimit);
    m_settingText = false;
}

void ConversationPane::prv_startTypingTimer(int ms) {
    if (!m_typingTimer) return;
    m_typingTimer->start(ms);
    m_typingTimerRunning = true;
}

void ConversationPane::onTextChanging(const QString& text) {
    Q_UNUSED(text)
    if (!m_settingText && !conversation().isConference()) {
        if (!m_typingTimerRunning) {
            if (m_typingArmed) {
                if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services))
                    pav->conversationManager()->sendTypingNotification(m_conversationUri, true);
                prv_startTypingTimer(st_typingRepeatMs);
            } else {
                prv_startTypingTimer(st_typingFirstMs);
            }
        }
        if (prv_listAtEnd()) prv_markAsRead();
    }
    updateSendAction();
}

void ConversationPane::timerCallback() {
    m_typingTimerRunning = false;
    m_typingArmed = true;
}

void ConversationPane::onTextChanged(const QString& text) {
    PAV_USER_EVENT("textChanged");
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav) return;
    // Words given back and not shown yet stay before it, to be told.
    pav::ConversationState state = pav->conversationManager()->conversationState(m_conversationUri);
    state.setDraft(text);
    pav->conversationManager()->setConversationState(m_conversationUri, state);
}

bool ConversationPane::prv_markAsRead() {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    return pav ? pav->conversationManager()->markRead(m_conversationUri) : true;
}

bool ConversationPane::prv_listAtEnd() const {
    return m_bubbleList && m_bubbleList->scrollStateHandler() && m_bubbleList->scrollStateHandler()->isAtEnd();
}

void ConversationPane::markMessagesAsRead() {
    new iface::RunUntilTrue([this] { return prv_markAsRead(); }, this, QStringLiteral("ConversationPane::markAsRead"));
}

void ConversationPane::handleActionTriggered() { prv_markAsRead(); }

void ConversationPane::handleBackTriggered() {
    prv_markAsRead();
    if (navigationContext()) finish();
}

void ConversationPane::onTouch(wm::rillwork::TouchEvent* event) {
    if (!event || !event->isDown()) return;
    if (prv_listAtEnd()) prv_markAsRead();
    if (event->propagationPhase() != wm::rillwork::PropagationPhase::Bubbling || !m_stackContainer) return;
    auto* banner =
        m_stackContainer->findChild<OneToOneChatBanner*>(QStringLiteral("banner"), Qt::FindDirectChildrenOnly);
    if (banner && banner->extraVideoCallButtonsVisible() && !banner->isTouchDownOnVideoButtons())
        banner->dismissExtraVideoCallButtons();
}

void ConversationPane::onListViewTouched(wm::rillwork::TouchEvent* event) {
    m_listTouchMoving = event && event->isMove();
}

void ConversationPane::onScrollingChanged(bool scrolling) {
    if (scrolling && m_listTouchMoving) {
        m_pendingReadMark = true;
        return;
    }
    if (m_pendingReadMark && prv_listAtEnd()) {
        prv_markAsRead();
        m_pendingReadMark = false;
    }
}

void ConversationPane::handleTextInputTapped(wm::rillwork::TapEvent* event) {
    Q_UNUSED(event)
    if (m_bubbleList) m_bubbleList->scrollToEnd(1);
}

void ConversationPane::onVisibilityChanged(bool visible) {
    if (visible) BaseConversationPane::onVisibilityChanged(visible);
    auto* banner = m_stackContainer ? m_stackContainer->findChild<wm::rillwork::Control*>(QStringLiteral("banner"),
                                                                                          Qt::FindDirectChildrenOnly)
                                    : nullptr;
    auto* avatar = banner ? banner->findChild<AnimatedImageView*>() : nullptr;
    if (!avatar) return;
    if (visible)
        avatar->startAnimation();
    else
        avatar->hardStop();
}

void ConversationPane::onVideoButtonClickedDuringVideoChat() {
    if (inVideoCall && navigationContext()) finish();
}

void ConversationPane::ping() {
    PAV_USER_EVENT("ping");
    if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services))
        pav->conversationManager()->sendPing(QStringList(m_conversationUri));
}

void ConversationPane::inviteOthers() {
    PAV_USER_EVENT("inviteOthers");
    auto* picker = new ContactPickerMultiplePage(m_services, false);
    ContactPickerMultiplePageSheetWrapper::show(picker);
    connect(picker, &ContactPickerMultiplePage::contactsSelected, this,
            &ConversationPane::handleInviteOtherContactsSelected);
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    picker->setup(pav ? ContactList(pav->contactManager()->contacts()) : ContactList(), conversation().participants());
}

void ConversationPane::handleInviteOtherContactsSelected(QStringList uris) {
    PAV_USER_EVENT("handleInviteOtherContactsSelected");
    if (uris.isEmpty()) return;
    if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services))
        pav->conversationManager()->inviteToConference(m_conversationUri, uris);
    pav_ccl::PAVCcl(QString()).logEvent(pav_ccl::PAVCcl::Custom, QStringLiteral("onMultiPersonChatStart"),
                                        QStringLiteral("initialContacts"), QString::number(uris.size() + 2));
}

void ConversationPane::clearChat() {
    if (const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services))
        pav->conversationManager()->clearMessageHistory(QStringList(m_conversationUri));
}

void ConversationPane::endChat() {
    PAV_USER_EVENT("endChat");
    if (m_endChatDialog) m_endChatDialog->ask(activityContext(), m_services, conversation());
}

bool ConversationPane::closeIfConversationGone() {
    const QSharedPointer<pav::PAVServices> pav = prv_pav(m_services);
    if (!pav) return true;
    const QSharedPointer<pav::ConversationManager> conversations = pav->conversationManager();
    if (conversations->conversationPresence(m_conversationUri) != st_absent) return false;
    if (conversations->isPendingConversation(m_conversationUri)) return false;
    if (navigationContext()) navigationContext()->performPop(this);
    return true;
}

}  // namespace pavui
