#include "pavui/EndChatDialog.h"

#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/endChat.h"

#include <QtCore/QCoreApplication>

#include <utility>

namespace pavui {

namespace {

// The conversation pane's texts: the question about one chat reads the same from a row as from the pane.
QString prv_paneTr(const char* text) { return QCoreApplication::translate("pavui::ConversationPane", text); }

}  // namespace

EndChatDialog::EndChatDialog(QObject* parent) : QObject(parent), m_dialog(new wm::system::SystemDialog(this)) {
    connect(m_dialog, &wm::system::SystemDialog::finished, this, &EndChatDialog::onFinished);
}

void EndChatDialog::ask(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
                        const pav::Conversation& conversation) {
    prv_show(prv_paneTr("End chat?"), prv_paneTr("If you end the chat, all messages will be deleted."),
             prv_paneTr("End Chat"),
             [activityContext, services, conversation] { endChat(activityContext, services, conversation); });
}

void EndChatDialog::ask(Ending ending, int count, const QString& actionTitle, std::function<void()> onEnd) {
    // One ordinary chat is asked about as its pane asks.
    if (ending == Ending::Chats && count == 1) {
        prv_show(prv_paneTr("End chat?"), prv_paneTr("If you end the chat, all messages will be deleted."), actionTitle,
                 std::move(onEnd));
        return;
    }
    QString title;
    QString body;
    switch (ending) {
    case Ending::Chats:
        title = tr("End %n chat(s)?", nullptr, count);
        body = tr("All messages of the %n selected chat(s) will be deleted.", nullptr, count);
        break;
    case Ending::LeaveChats:
        title = tr("Leave %n chat(s)?", nullptr, count);
        body = tr("All messages of the %n selected chat(s) will be deleted.", nullptr, count);
        break;
    case Ending::Discussions:
        title = tr("End %n discussion(s)?", nullptr, count);
        body = tr("All messages of the %n discussion(s) will be deleted.", nullptr, count);
        break;
    }
    prv_show(title, body, actionTitle, std::move(onEnd));
}

void EndChatDialog::prv_show(const QString& title, const QString& body, const QString& confirm,
                             std::function<void()> onEnd) {
    if (m_dialog->isShown()) m_dialog->cancel();
    m_onEnd = std::move(onEnd);
    m_dialog->setTitle(title);
    m_dialog->setBody(body);
    m_dialog->confirmButton()->setLabel(confirm);
    m_dialog->cancelButton()->setLabel(prv_paneTr("Cancel"));
    m_dialog->show();
}

void EndChatDialog::onFinished(wm::system::SystemUiResult::Type result) {
    // The question is answered: hold nothing of it past this call.
    const std::function<void()> onEnd = std::exchange(m_onEnd, std::function<void()>());
    if (result != wm::system::SystemUiResult::ConfirmButtonSelection || !onEnd) return;
    PAV_USER_EVENT("endChatConfirmed");
    onEnd();
}

}  // namespace pavui
