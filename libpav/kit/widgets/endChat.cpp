#include "pavui/endChat.h"

#include "pav/ConversationManager.h"
#include "pav/FileSystemManager.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav_ccl/PAVCcl.h"
#include "pavui/AllServices.h"
#include "pavui/UiServices.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace pavui {

namespace {

// The conversation pane's texts: the toast reads the same from a row as from the pane.
QString prv_tr(const char* text) { return QCoreApplication::translate("pavui::ConversationPane", text); }

}  // namespace

QString conversationTransferDirectory(const QString& conversationUri) {
    const QStringList segments = conversationUri.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : pav::FileSystemManager::sharedTransferDirectory(segments.last());
}

void endChat(const SpActivityContext& activityContext, const QSharedPointer<AllServices>& services,
             const pav::Conversation& conversation) {
    const QSharedPointer<pav::PAVServices> pav = services ? services->pavServices() : nullptr;
    const bool keep = pav ? pav->globalsManager()->keepChatHistory() : true;
    const bool conference = conversation.isConference();
    const char* text =
        keep ? (conference ? "You left the chat" : "Chat ended")
             : (conference ? "You left the chat. All messages deleted." : "Chat ended. All messages deleted.");
    pav_ccl::PAVCcl(QString()).logEvent(pav_ccl::PAVCcl::Custom, QStringLiteral("onChatEnded"), QStringLiteral("type"),
                                        conference ? QStringLiteral("multiPerson") : QStringLiteral("1:1"));
    const QString uri = conversation.conversationUri();
    // Told, and its files gone, once the core has ended it: a core that could not says so itself.
    // What waits holds neither the services nor the page's context, which own the waiting list.
    const auto ended = [context = QWeakPointer<ActivityContext>(activityContext),
                        weak = QWeakPointer<AllServices>(services), keep, text, uri] {
        if (const SpActivityContext activity = context.toStrongRef())
            activity->showSystemToast(prv_tr(text), QUrl(), wm::system::SystemUiPosition::BottomCenter);
        const QSharedPointer<AllServices> services = weak.toStrongRef();
        if (keep || uri.isEmpty() || !services || !services->uiServices()) return;
        const QString folder = conversationTransferDirectory(uri);
        if (!folder.isEmpty()) services->uiServices()->fileSystemManager()->removeDirectory(folder);
    };
    if (!pav || uri.isEmpty()) {
        ended();
        return;
    }
    pav->conversationManager()->removeConversation(uri, ended);
}

}  // namespace pavui
