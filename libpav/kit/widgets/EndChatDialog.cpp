#include "pavui/EndChatDialog.h"

#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/endChat.h"

#include <QtCore/QCoreApplication>

#include <utility>

namespace pavui {

namespace {

// The conversation pane's texts: the question reads the same from a row as from the pane.
QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::ConversationPane", text); }

}  // namespace

EndChatDialog::EndChatDialog(QObject* parent) : QObject(parent), m_dialog(new wm::system::SystemDialog(this)) {
    connect(m_dialog, &wm::system::SystemDialog::finished, this, &EndChatDialog::onFinished);
}

void EndChatDialog::ask(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
                        const pav::Conversation& conversation) {
    if (m_dialog->isShown()) m_dialog->cancel();
    m_activityContext = activityContext;
    m_services = services;
    m_conversation = conversation;
    m_dialog->setTitle(prv_tr("End chat?"));
    m_dialog->setBody(prv_tr("If you end the chat, all messages will be deleted."));
    m_dialog->confirmButton()->setLabel(prv_tr("End Chat"));
    m_dialog->cancelButton()->setLabel(prv_tr("Cancel"));
    m_dialog->show();
}

void EndChatDialog::onFinished(wm::system::SystemUiResult::Type result) {
    // The question is answered: hold nothing of it past this call.
    const SpActivityContext activityContext = std::exchange(m_activityContext, SpActivityContext());
    const QSharedPointer<AllServices> services = std::exchange(m_services, QSharedPointer<AllServices>());
    const pav::Conversation conversation = std::exchange(m_conversation, pav::Conversation());
    if (result != wm::system::SystemUiResult::ConfirmButtonSelection) return;
    PAV_USER_EVENT("endChatConfirmed");
    endChat(activityContext, services, conversation);
}

}  // namespace pavui
