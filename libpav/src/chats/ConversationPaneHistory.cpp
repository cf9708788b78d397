// The conversation pane's "Copy Chat" and "Email Chat": each waits for the chat's text through a
// request that holds the full message window until the text is done or the pane goes.
#include "pavui/chats/ConversationPane.h"

#include "pav/Conversation.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AccountServiceHelper.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/CopyUtil.h"
#include "pavui/chats/ChatHistory.h"
#include "pavui/chats/ChatHistoryRequest.h"
#include "platform/system/LocaleHandler.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::ConversationPane", text); }
}  // namespace

void ConversationPane::copyChat() {
    chatHistoryTimer().start();
    PAV_USER_EVENT("copyChat");
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    const QPointer<ConversationPane> self(this);
    new ChatHistoryRequest(
        pav, m_conversationUri,
        [self](const QString& text) {
            CopyUtil::copyToClipboard(text);
            PAV_LOG(pav::LogFilter::Info) << "Chat copied. Elapsed time = " << chatHistoryTimer().elapsed();
            if (self && self->activityContext())
                self->activityContext()->showSystemToast(prv_tr("Chat Copied"), QUrl(),
                                                         wm::system::SystemUiPosition::MiddleCenter);
        },
        this);
}

void ConversationPane::emailChat() {
    PAV_USER_EVENT("emailChat");
    const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr;
    if (!pav) return;
    const QPointer<ConversationPane> self(this);
    new ChatHistoryRequest(
        pav, m_conversationUri,
        [self](const QString& text) {
            if (!self) return;
            if (!AccountServiceHelper::hasDefaultAccount()) {
                if (self->activityContext())
                    self->activityContext()->showSystemToast(prv_tr("Email accounts haven't been added yet."), QUrl(),
                                                             wm::system::SystemUiPosition::TopCenter);
                return;
            }
            const QSharedPointer<pav::PAVServices> services = self->m_services->pavServices();
            const QString subject =
                ChatHistory::emailSubject(self->conversation(), *services->contactManager(),
                                          wm::system::LocaleHandler(wm::system::LocaleType::Language).locale());
            ChatHistory::compose(subject, text);
        },
        this);
}

QElapsedTimer& ConversationPane::chatHistoryTimer() {
    static QElapsedTimer st_timer;
    return st_timer;
}

}  // namespace pavui
