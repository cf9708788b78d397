#include "pavui/groups/GroupConversationPane.h"

#include "iface/ComputedMap.h"
#include "iface/ObservableMonitor.h"
#include "iface/RunUntilTrue.h"
#include "iface/Scheduler.h"
#include "pav/GroupContactManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pav/RequestRefusals.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AccountServiceHelper.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UIStyleManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/GroupBubbleList.h"
#include "pavui/groups/DeleteGroupChatDialog.h"
#include "pavui/groups/GroupChatHistorySheet.h"
#include "pavui/notSentText.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/system/InvokeManager.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QTimer>

#include <functional>

namespace pavui {
namespace {

// The "Chat cleared" toast's end: "Undo" shows the hidden messages again, any other end clears the
// chat at the service.
class SystemToastHandler : public QObject {
    Q_OBJECT
public:
    SystemToastHandler(QString conversationUri, GroupConversationPane::VisibleMessages::Handle visibleMessages,
                       QSharedPointer<pav::GroupConversationManager> conversations)
        : m_conversationUri(std::move(conversationUri)),
          m_visibleMessages(std::move(visibleMessages)),
          m_conversations(std::move(conversations)) {}

public slots:
    void handleToastResult(wm::system::SystemUiResult::Type type) {
        if (type == wm::system::SystemUiResult::ButtonSelection)
            m_visibleMessages->showAll();
        else
            m_conversations->clearConversation(m_conversationUri);
        deleteLater();
    }

private:
    QString m_conversationUri;
    GroupConversationPane::VisibleMessages::Handle m_visibleMessages;
    QSharedPointer<pav::GroupConversationManager> m_conversations;
};

}  // namespace

GroupConversationPane::GroupConversationPane(const PageContext& context, QString conversationUri,
                                             ProfileBannerForGroup* banner, OpenProfileCallback callback,
                                             ConversationPaneOpeners openers,
                                             QSharedPointer<iface::Scheduler> typingClock)
    : BaseConversationPane(context, std::move(callback), true, std::move(openers)),
      m_groupManager(context.services->groupManager()),
      m_uiServices(context.services->uiServices()),
      m_conversations(m_groupManager->groupConversationManager()),
      m_conversationUri(std::move(conversationUri)),
      m_visibleMessages(new VisibleMessages(m_conversations->messages(m_conversationUri))),
      m_typingTimer(typingClock ? std::move(typingClock) : iface::createTimerScheduler()),
      m_banner(banner) {
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupConversationPane.qml"));
    if (!m_page) m_page = new wm::rillwork::Page;
    m_pageGuard = m_page;
    if (auto* root = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("rootContainer")))
        if (m_uiServices && m_uiServices->uiStyleManager())
            root->setBackground(QVariant::fromValue(m_uiServices->uiStyleManager()->conversationBackgroundColor()));
    if (auto* container = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("container")))
        if (m_banner) container->insert(-1, m_banner);
    // Chat and typing names are the members' own texts.
    if (auto* description =
            m_banner ? m_banner->findChild<wm::rillwork::Label*>(QStringLiteral("description")) : nullptr)
        description->setTextFormat(wm::rillwork::TextFormat::Plain);

    const QSharedPointer<pav::GroupContactManager> contacts = m_groupManager->groupContactManager();
    const auto senders = iface::ComputedMap<pav::Message, pav::GroupContact>::create(
        [contacts](const pav::Message& message) { return contacts->groupContact(message.senderUri()); });
    auto* listContainer = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("listViewContainer"));
    m_bubbleList = new GroupBubbleList(GroupBubbleList::Messages(m_visibleMessages.data()), senders, m_services);
    if (listContainer)
        listContainer->add(m_bubbleList);
    else
        m_bubbleList->setParent(m_page);

    const std::pair<const char*, void (GroupConversationPane::*)()> actions[] = {
        {"sendMessage", &GroupConversationPane::onSendClicked},
        {"clearChat", &GroupConversationPane::clearChat},
        {"copyChat", &GroupConversationPane::copyChat},
        {"emailChat", &GroupConversationPane::emailChat},
        {"messageHistory", &GroupConversationPane::showMessageHistory}};
    for (const auto& action : actions)
        if (wm::rillwork::AbstractActionItem* item = prv_action(action.first))
            connect(item, &wm::rillwork::AbstractActionItem::triggered, this, action.second);

    m_stackContainer = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("stackContainer"));
    initToasts(m_conversationUri);
    initInputArea(m_bubbleList);
    if (m_inputArea) {
        if (m_stackContainer)
            m_stackContainer->insert(0, m_inputArea);
        else
            m_inputArea->setParent(m_page);
    }
    if (m_input) {
        m_input->setMax(textBounds::groupText);
        m_input->setText(m_conversations->pendingText(m_conversationUri), false);
        auto* tap = new wm::rillwork::TapHandler(m_input);
        m_input->addGestureHandler(tap);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &GroupConversationPane::handleTextInputTapped);
    }
    prv_enableSend(m_input ? m_input->text() : QString());
    const QSharedPointer<pav::GroupConversationManager> chats = m_conversations;
    const QString chat = m_conversationUri;
    pro_followDraft([chats, chat] { return chats->conversationState(chat); },
                    [this](const QString& text) {
                        setText(text);
                        prv_enableSend(text);
                    });

    m_typingTimer->connectTimeout(this, &GroupConversationPane::timerCallback);

    const QSharedPointer<pav::GroupConversationManager> conversations = m_conversations;
    const QString uri = m_conversationUri;
    new iface::RunUntilTrue([conversations, uri] { return conversations->clearSplatIfUpdated(uri); }, this);
    iface::ObservableMonitor::create([this] { prv_refreshTypingBanner(); }, this, QString(), true);
    iface::ObservableMonitor::create([this] { prv_refreshConversationState(); }, this, QString(), true);
    iface::ObservableMonitor::create([this] { prv_refreshChatActions(); }, this, QString(), true);
    iface::ObservableMonitor::create(
        [this] {
            if (!m_conversations->conversationState(m_conversationUri).notSent().isEmpty())
                QTimer::singleShot(0, this, &GroupConversationPane::prv_tellNotSent);
        },
        this, QString(), true);

    if (wm::rillwork::Control* content = m_page->content())
        connect(content, &wm::rillwork::VisualNode::touch, this, &GroupConversationPane::onTouch);
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        connect(pav->groupRefusals().data(), &pav::RequestRefusals::requestFailed, this,
                &GroupConversationPane::onRequestFailed);
}

GroupConversationPane::~GroupConversationPane() {
    m_typingTimer->stop();
    m_conversations->clearSplatIfUpdated(m_conversationUri);
    m_conversations->requestMessages(m_conversationUri);
    m_historySheet.reset();
    // A page that was never pushed goes with its pane.
    if (m_pageGuard && parent() != m_pageGuard) delete m_pageGuard.data();
}

wm::rillwork::AbstractActionItem* GroupConversationPane::prv_action(const char* name) const {
    return m_page ? m_page->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(name)) : nullptr;
}

void GroupConversationPane::setText(const QString& text) {
    if (!m_input) {
        PAV_LOG(pav::LogFilter::Warning) << "GroupConversationPane::setText: input not found ";
        return;
    }
    m_input->setText(text, false);
}

void GroupConversationPane::prv_enableSend(const QString& text) {
    if (wm::rillwork::AbstractActionItem* send = prv_action("sendMessage")) send->setEnabled(!text.trimmed().isEmpty());
}

void GroupConversationPane::prv_refreshTypingBanner() {
    const pav::GroupConversation chat = m_conversations->conversation(m_conversationUri);
    if (m_banner) m_banner->setTypingUsers(chat.groupConversationStartedTyping());
}

void GroupConversationPane::prv_refreshConversationState() {
    const pav::GroupConversationManager::ConversationExistence state =
        m_conversations->conversationExistence(m_conversationUri);
    const pav::GroupConversation chat = m_conversations->conversation(m_conversationUri);
    m_groupUri = chat.groupUri();
    m_group = m_groupManager->group(m_groupUri);
    if (state == pav::GroupConversationManager::DoesNotExist) prv_showRemoved();
    if (state != pav::GroupConversationManager::NotLoaded) {
        m_conversationName = chat.name();
        if (!m_conversationName.isEmpty() && m_banner) m_banner->setDescriptionText(m_conversationName);
        const std::pair<const char*, QString> titles[] = {{"sendMessage", tr("Send")},
                                                          {"clearChat", tr("Clear Chat")},
                                                          {"copyChat", tr("Copy Chat")},
                                                          {"emailChat", tr("Email Chat")}};
        for (const auto& title : titles)
            if (wm::rillwork::AbstractActionItem* item = prv_action(title.first)) item->setTitle(title.second);

        const bool wanted = m_group.isAdmin() && chat.canDelete();
        auto* existing = m_page->findChild<wm::rillwork::DeleteActionItem*>(QStringLiteral("deleteChat"));
        if (wanted && !existing) {
            auto* deleteAction = new wm::rillwork::DeleteActionItem;
            deleteAction->setTitle(tr("Delete Chat"));
            deleteAction->setObjectName(QStringLiteral("deleteChat"));
            deleteAction->setImageSource(QUrl(QStringLiteral("asset:///images/bin.png")));
            m_page->addAction(deleteAction);
            connect(deleteAction, &wm::rillwork::DeleteActionItem::triggered, this,
                    &GroupConversationPane::confirmDeleteChat);
        } else if (!wanted && existing) {
            m_page->removeAction(existing);
            delete existing;
        }
    }
    LocaleManager::trackLocale();
}

void GroupConversationPane::prv_refreshChatActions() {
    const bool any = iface::ObservableList<pav::Message>(m_visibleMessages.data()).size() > 0;
    for (const char* name : {"clearChat", "copyChat", "emailChat"})
        if (wm::rillwork::AbstractActionItem* item = prv_action(name)) item->setEnabled(any);
    // Once the messages are in, a chat without one (or one cleared) says so.
    const bool loading = m_conversations->messagesLoading(m_conversationUri);
    if (auto* none = m_page->findChild<wm::rillwork::Label*>(QStringLiteral("noMessagesLabel")))
        none->setVisible(!any && !loading);
}

void GroupConversationPane::prv_showRemoved() {
    auto* container = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("container"));
    auto* label =
        container ? container->findChild<wm::rillwork::Label*>(QStringLiteral("discussionRemovedLabel")) : nullptr;
    if (label) label->setVisible(true);
}

void GroupConversationPane::onTextChanging(const QString& text) {
    PAV_USER_EVENT("textChanging");
    prv_enableSend(text);
    m_conversations->clearSplatIfUpdated(m_conversationUri);
    if (!m_typingNotified) {
        m_typingNotified = true;
        m_typingTimer->start(st_typingDelayMs);
    }
}

void GroupConversationPane::onTextChanged(const QString& text) {
    PAV_USER_EVENT("textChanged");
    prv_enableSend(text);
    // The text only: a refusal not told yet (the field is filled as the page opens) stays to be told.
    pav::ConversationState state = m_conversations->conversationState(m_conversationUri);
    state.setUnsentText(text);
    m_conversations->setConversationState(m_conversationUri, state);
}

void GroupConversationPane::timerCallback() {
    if (m_typingNotified) m_conversations->sendTypingStarted(m_conversationUri);
}

void GroupConversationPane::onTouch(wm::rillwork::TouchEvent* event) {
    if (event && event->isDown()) m_conversations->clearSplatIfUpdated(m_conversationUri);
}

void GroupConversationPane::handleTextInputTapped(wm::rillwork::TapEvent*) {
    if (m_bubbleList) m_bubbleList->scrollToEnd(wm::rillwork::ScrollAnimation::Default);
}

void GroupConversationPane::onSendClicked() {
    PAV_USER_EVENT("sendClicked");
    if (m_conversations->conversationExistence(m_conversationUri) == pav::GroupConversationManager::DoesNotExist) {
        prv_showRemoved();
        if (activityContext())
            activityContext()->showSystemToast(tr("This discussion has been removed"), QUrl(),
                                               wm::system::SystemUiPosition::MiddleCenter);
        return;
    }
    if (!m_input) return;
    const QString text = m_input->text();
    if (text.trimmed().isEmpty()) return;
    m_conversations->sendMessage(m_conversationUri, text);
    m_input->setText(QString(), false);
    // Sent: a text the service refuses comes back on its own, not beside this one.
    m_conversations->setConversationState(m_conversationUri, pav::ConversationState());
    // A text set by the code tells no change: the emptied input offers nothing to send.
    prv_enableSend(QString());
    m_typingTimer->stop();
    m_typingNotified = false;
    if (m_bubbleList) m_bubbleList->scrollToEnd(wm::rillwork::ScrollAnimation::Default);

    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("type"), QStringLiteral("group"));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onMessageSent"), attributes);
}

// A text the service did not keep: the user reads why, once, and finds it back in the field to
// send again.
void GroupConversationPane::prv_tellNotSent() {
    pav::ConversationState state = m_conversations->conversationState(m_conversationUri);
    // Kept for the page until it can show the toast.
    if (state.notSent().isEmpty() || !activityContext()) return;
    const QString error = state.notSent();
    // What was typed since the send, and not yet committed to the state, follows the text.
    QString text = state.unsentText();
    const QString typed = m_input ? m_input->text() : QString();
    if (!typed.isEmpty() && !text.endsWith(typed)) text = text.isEmpty() ? typed : text + QLatin1Char('\n') + typed;
    state.setUnsentText(text);
    state.setNotSent(QString());
    m_conversations->setConversationState(m_conversationUri, state);
    if (m_input) m_input->setText(text, false);
    prv_enableSend(text);
    // At the top: the field under it holds the text given back.
    activityContext()->showSystemToast(notSentText(error), QUrl(), wm::system::SystemUiPosition::TopCenter);
}

void GroupConversationPane::clearChat() {
    PAV_USER_EVENT("clearChat");
    m_visibleMessages->hideAll();
    auto* handler = new SystemToastHandler(m_conversationUri, m_visibleMessages, m_conversations);
    m_clearToast = handler;
    if (!activityContext()) {
        handler->handleToastResult(wm::system::SystemUiResult::Other);
        return;
    }
    // At the bottom, its Undo at hand, over the input area, which stays in sight.
    activityContext()->showSystemToast(tr("Chat cleared"), QUrl(), wm::system::SystemUiPosition::BottomCenter,
                                       tr("Undo"), {handler, &SystemToastHandler::handleToastResult});
}

void GroupConversationPane::onRequestFailed(const QString& request) {
    // While its toast shows, this page's clear has not gone: the refusal is another's. A clear that
    // was done left nothing hidden.
    if (request != QLatin1String("groupConversationClear") || m_clearToast) return;
    m_visibleMessages->showAll();
}

QString GroupConversationPane::prv_transcript() const {
    return m_bubbleList ? m_bubbleList->conversationText() : QString();
}

void GroupConversationPane::copyChat() {
    PAV_USER_EVENT("copyChat");
    if (activityContext())
        activityContext()->showSystemToast(tr("Chat copied"), QUrl(), wm::system::SystemUiPosition::MiddleCenter);
    CopyUtil::copyToClipboard(prv_transcript());
}

void GroupConversationPane::emailChat() {
    PAV_USER_EVENT("emailChat");
    if (!AccountServiceHelper::hasDefaultAccount()) {
        if (activityContext())
            activityContext()->showSystemToast(tr("Email accounts haven't been added yet."), QUrl(),
                                               wm::system::SystemUiPosition::TopCenter);
        return;
    }
    const QString groupName = m_groupManager->group(m_groupUri).name();
    const QVariantMap mail{{QStringLiteral("subject"), tr("%1's Chat: %2").arg(groupName, m_conversationName)},
                           {QStringLiteral("body"), tr("From Group: %1\n\n").arg(groupName) + prv_transcript()}};
    bool encoded = false;
    const QByteArray data = wm::PpsObject::encode({{QStringLiteral("data"), mail}}, &encoded);
    if (!encoded) {
        PAV_LOG(pav::LogFilter::Warning) << "failed to encode data";
        return;
    }
    wm::system::InvokeRequest request;
    request.setTarget(QStringLiteral("sys.pim.uib.email.hybridcomposer"));
    request.setAction(QStringLiteral("wm.action.COMPOSE"));
    request.setData(data);
    wm::system::InvokeManager invoker;
    delete invoker.invoke(request);
}

void GroupConversationPane::confirmDeleteChat() {
    PAV_USER_EVENT("confirmDeleteChat");
    const QPointer<GroupConversationPane> self(this);
    new DeleteGroupChatDialog(
        [self] {
            if (self) self->deleteChat();
        },
        this);
}

void GroupConversationPane::deleteChat() {
    PAV_USER_EVENT("deleteChat");
    m_conversations->deleteConversation(m_conversationUri);
    if (navigationContext()) navigationContext()->performPop(this);
}

void GroupConversationPane::showMessageHistory() {
    PAV_USER_EVENT("showMessageHistory");
    m_historySheet.reset(new GroupChatHistorySheet(m_conversations, m_groupUri, m_conversationUri));
}

}  // namespace pavui

#include "GroupConversationPane.moc"
