#include "pavui/chats/ChatListItemActionHandler.h"

#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/ChatsPageElement.h"
#include "pavui/EndChatDialog.h"
#include "pavui/MessageTexts.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rtcservice/QAvailability.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

using wm::rtcservice::AvailabilityIconData;
using wm::rtcservice::QAvailability;

const char* const st_viewProfile = "viewProfileAction";
const char* const st_startVideoChat = "startVideoChatAction";
const char* const st_endChat = "endChatAction";

QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::ChatListItemActionHandler", text); }

AvailabilityIconData prv_iconOf(const QVariant& state) {
    if (state.userType() != pav::metaTypeId<QAvailability::ContactState>())
        return AvailabilityIconData::fromContact(QAvailability::ContactState());
    return AvailabilityIconData::fromContact(state.value<QAvailability::ContactState>());
}

// The title of the video-chat action for an icon type; empty leaves it.
QString prv_videoChatTitle(int type) {
    if (type == 0 || type == 2) return prv_tr("Start Video Chat");
    if (type == 1 || type == 3) return prv_tr("Start Voice Chat");
    return QString();
}

QUrl prv_videoChatImage(int type) {
    switch (type) {
    case 0: return QUrl(QStringLiteral("file:///usr/share/icons/ic_chat_video.png"));
    case 1: return QUrl(QStringLiteral("asset:///images/MainScreen/overflow/voiceChat.png"));
    case 2: return QUrl(QStringLiteral("asset:///images/MainScreen/overflow/videoChat_disabled.png"));
    case 3: return QUrl(QStringLiteral("asset:///images/MainScreen/overflow/voiceChat_disabled.png"));
    default: return QUrl();
    }
}

}  // namespace

ChatListItemActionHandler::ChatListItemActionHandler(wm::rillwork::Control* row,
                                                     QSharedPointer<ChatListItemContext> context)
    : RowActionHandler(row), m_context(std::move(context)), m_endChatDialog(new EndChatDialog(this)) {}

ChatListItemActionHandler::~ChatListItemActionHandler() = default;

void ChatListItemActionHandler::setData(const QVariant& element) {
    const pav::Conversation conversation = chatsPageElementOf(element).conversation();
    if (!(conversation == m_conversation)) m_conversation = conversation;
    m_videoChatMonitor.reset();
    updateTitles();
}

wm::rillwork::ActionItem* ChatListItemActionHandler::prv_action(const char* name) const {
    wm::rillwork::Control* row = pro_row();
    return row ? row->findChild<wm::rillwork::ActionItem*>(QLatin1String(name)) : nullptr;
}

QString ChatListItemActionHandler::prv_partnerUri() const {
    return m_conversation.firstParticipantOtherThan(QString());
}

void ChatListItemActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("handleLongPressEvent");
    wm::rillwork::Control* row = pro_row();
    if (!row) return;
    pro_buildMenu({
        {st_viewProfile, "asset:///images/ic_profile_pav.png", &ChatListItemActionHandler::handleViewProfileClicked},
        {st_endChat, nullptr, &ChatListItemActionHandler::handleEndChat, Action::Delete},
    });
    updateTitles();
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!services || !services->uiServices()) return;
    if (services->uiServices()->videoChatManager()->videoChatEnabled().get()) {
        if (m_videoChatMonitor)
            m_videoChatMonitor->evaluate();
        else
            m_videoChatMonitor =
                iface::ObservableMonitor::createShared([this] { updateVideoChatAction(); }, QString(), false);
        m_videoChatMonitor->evaluate();
    }
}

void ChatListItemActionHandler::prv_removeVideoChatAction() {
    wm::rillwork::ActionItem* action = prv_action(st_startVideoChat);
    wm::rillwork::Control* row = pro_row();
    if (!action || !row) return;
    disconnect(action, &wm::rillwork::AbstractActionItem::triggered, this,
               &ChatListItemActionHandler::handleStartVideoChat);
    if (wm::rillwork::ActionSet* set = row->actionSetAt(0)) set->remove(action);
    action->setParent(nullptr);
    delete action;
}

void ChatListItemActionHandler::updateVideoChatAction() {
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!services || !services->uiServices() || !services->pavServices()) return;
    const QSharedPointer<VideoChatManager> videoChat = services->uiServices()->videoChatManager();
    if (!videoChat->videoChatEnabled().get()) {
        prv_removeVideoChatAction();
        return;
    }
    const QString pin = services->pavServices()->contactManager()->contact(prv_partnerUri()).pin();
    if (pin.isEmpty()) return;
    m_videoChatState = videoChat->availability(pin).get();
    const AvailabilityIconData icon = prv_iconOf(m_videoChatState);
    if (!icon.visible()) {
        prv_removeVideoChatAction();
        return;
    }
    wm::rillwork::ActionItem* action = prv_action(st_startVideoChat);
    wm::rillwork::Control* row = pro_row();
    if (!action) {
        wm::rillwork::ActionSet* set = row ? row->actionSetAt(0) : nullptr;
        if (!set) return;
        action = new wm::rillwork::ActionItem(set);
        action->setObjectName(QLatin1String(st_startVideoChat));
        set->insert(1, action);
        connect(action, &wm::rillwork::AbstractActionItem::triggered, this,
                &ChatListItemActionHandler::handleStartVideoChat);
    }
    const QUrl image = prv_videoChatImage(icon.type());
    if (!image.isEmpty()) {
        action->setImageSource(image);
        action->setTitle(prv_videoChatTitle(icon.type()));
    }
}

void ChatListItemActionHandler::writeTitles() {
    wm::rillwork::Control* row = pro_row();
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!row || row->actionSetCount() < 1 || !services || !services->pavServices()) return;
    wm::rillwork::ActionSet* set = row->actionSetAt(0);
    const QString name = services->pavServices()->contactManager()->contact(prv_partnerUri()).name();
    const pav::ConversationManager::Messages messages =
        services->pavServices()->conversationManager()->messages(m_conversation.conversationUri());
    const int count = messages.size();
    if (count > 0) {
        QString summary;
        QUrl icon;
        MessageTexts::messageSummary(summary, icon, services, messages.at(count - 1), name);
        set->setSubtitle(summary);
    }
    set->setTitle(name);
    if (wm::rillwork::ActionItem* endChatAction = prv_action(st_endChat)) endChatAction->setTitle(prv_tr("End Chat"));
    if (wm::rillwork::ActionItem* viewProfile = prv_action(st_viewProfile))
        viewProfile->setTitle(prv_tr("View PAV Profile"));
    if (wm::rillwork::ActionItem* videoChatAction = prv_action(st_startVideoChat)) {
        const QString title = prv_videoChatTitle(prv_iconOf(m_videoChatState).type());
        if (!title.isEmpty()) videoChatAction->setTitle(title);
    }
}

void ChatListItemActionHandler::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type type) {
    if (type != wm::rillwork::ContextMenuVisualState::Hidden) return;
    PAV_USER_EVENT("animatingToHidden");
    m_videoChatMonitor.reset();
}

void ChatListItemActionHandler::handleViewProfileClicked() {
    PAV_USER_EVENT("viewProfileClicked");
    if (m_context && m_context->viewProfile())
        m_context->viewProfile()(
            PageContext{m_context->navigationContext(), m_context->activityContext(), m_context->services()},
            ViewProfileParams(prv_partnerUri(), true));
}

void ChatListItemActionHandler::handleStartVideoChat() {
    PAV_USER_EVENT("ChatListItem::handleStartVideoChat()");
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    if (!services || !services->uiServices() || !services->pavServices()) return;
    const AvailabilityIconData icon = prv_iconOf(m_videoChatState);
    services->uiServices()->videoChatManager()->startCall(
        m_context->activityContext(), services->pavServices()->contactManager()->contact(prv_partnerUri()),
        icon.startCall(), icon.type(), icon.errorMessage());
}

void ChatListItemActionHandler::handleEndChat() {
    PAV_USER_EVENT("handleEndChat");
    if (m_context) m_endChatDialog->ask(m_context->activityContext(), m_context->services(), m_conversation);
}

}  // namespace pavui
