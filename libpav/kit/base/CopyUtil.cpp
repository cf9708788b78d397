#include "pavui/CopyUtil.h"

#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/Message.h"
#include "pavui/LocaleManager.h"
#include "pavui/MessageTexts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Control.h"
#include "platform/system/Clipboard.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QCoreApplication>

namespace pavui {

namespace {

const char* const st_copyAction = "copyMessageAction";
const char* const st_resendAction = "resendMessageAction";

QString prv_tr(const char* text) { return QCoreApplication::translate("QObject", text); }

wm::rillwork::ActionItem* prv_action(const char* name, const char* image, wm::rillwork::Control* control,
                                     const char* slot) {
    auto* action = new wm::rillwork::ActionItem;
    action->setObjectName(QLatin1String(name));
    action->setImageSource(QUrl(QLatin1String(image)));
    QObject::connect(action, SIGNAL(triggered()), control, slot);
    return action;
}

void prv_title(wm::rillwork::Control* control, const char* name, const char* title) {
    if (auto* action = control->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(name)))
        action->setTitle(prv_tr(title));
}

}  // namespace

void CopyUtil::copyToClipboard(const QString& text) {
    wm::system::Clipboard clipboard;
    clipboard.clear();
    clipboard.insert(QStringLiteral("text/plain"), text.toUtf8());
}

void CopyUtil::copyMessage(const QString& text) { copyAndSay(text, prv_tr("Message Copied")); }

void CopyUtil::copyAndSay(const QString& text, const QString& said) {
    copyToClipboard(text);
    // The application's, so that one still shown when the application ends goes with it.
    auto* toast = new wm::system::SystemToast(QCoreApplication::instance());
    toast->setPosition(wm::system::SystemUiPosition::MiddleCenter);
    toast->setBody(said);
    toast->setModality(wm::system::SystemUiModality::Application);
    QObject::connect(toast, &wm::system::SystemUiBase::finished, toast, &QObject::deleteLater);
    toast->show();
}

QString CopyUtil::messageText(const pav::Message& message) {
    return message.type() == pav::MessageType::Ping ? MessageTexts::pingText() : message.text();
}

void CopyUtil::setupActions(const QString& headerText, const pav::Message& message, wm::rillwork::Control* control) {
    if (!control) return;
    if (control->actionSetCount() == 0) {
        auto* set = new wm::rillwork::ActionSet;
        set->add(prv_action(st_copyAction, "asset:///images/ic_copy.png", control, SLOT(onCopyMessageClicked())));
        control->addActionSet(set);
    }
    wm::rillwork::ActionSet* set = control->actionSetAt(0);
    if (message.status() != pav::MessageStatus::Failed) {
        if (set->count() == 2) {
            wm::rillwork::AbstractActionItem* resend = set->at(1);
            set->remove(resend);
            delete resend;
        }
    } else if (set->count() == 1) {
        set->add(prv_action(st_resendAction, "asset:///images/MainScreen/ConversationPane/ConversationPaneSend.png",
                            control, SLOT(onResendMessageClicked())));
    }
    set->setTitle(headerText);
    set->setSubtitle(message.text());
    retranslateActions(control);
}

void CopyUtil::retranslateActions(wm::rillwork::Control* control) {
    if (control && control->actionSetCount() > 0) {
        prv_title(control, st_copyAction, QT_TRANSLATE_NOOP("QObject", "Copy Message"));
        prv_title(control, st_resendAction, QT_TRANSLATE_NOOP("QObject", "Resend"));
    }
    LocaleManager::trackLocale();
}

void CopyUtil::copyMessageClicked(const pav::Message& message) {
    PAV_USER_EVENT("copyMessageClicked");
    copyMessage(messageText(message));
}

void CopyUtil::resendMessage(const pav::Message& message, pav::ConversationManager& conversations) {
    PAV_USER_EVENT("resendMessageClicked");
    conversations.resendTextMessage(message.conversationUri(), message.messageId().id());
}

}  // namespace pavui
