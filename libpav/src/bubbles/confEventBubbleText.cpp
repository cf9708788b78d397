#include "pavui/bubbles/confEventBubbleText.h"

#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Message.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "platform/rillwork/Container.h"

namespace pavui::confEvent {

namespace {
const int st_shortTime = 1;
}

wm::rillwork::Container* loadDocument(wm::rillwork::CustomControl* bubble, const QString& name) {
    auto* root =
        QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(QStringLiteral("asset:///") + name);
    if (root) bubble->setRoot(root);
    return root;
}

QString escapedName(const AllServices& services, const QString& uri) {
    const QSharedPointer<pav::ContactManager> contacts = services.pavServices()->contactManager();
    return contacts ? contacts->contact(uri).name().toHtmlEscaped() : QString();
}

pav::Conversation conversation(const AllServices& services, const QString& conversationUri) {
    const QSharedPointer<pav::ConversationManager> conversations = services.pavServices()->conversationManager();
    return conversations ? conversations->conversation(conversationUri) : pav::Conversation();
}

bool ownerIsMe(const AllServices& services, const pav::Conversation& conversation) {
    const QSharedPointer<pav::GlobalsManager> globals = services.pavServices()->globalsManager();
    return globals && globals->isMe(conversation.ownerUri()) == pav::GlobalsManager::Me;
}

bool haveManagers(const AllServices& services) {
    return services.pavServices()->conversationManager() && services.pavServices()->contactManager();
}

void setText(wm::rillwork::Container* root, const QString& text) {
    if (root) root->setProperty("inviteMessageValue", text);
}

void setTime(wm::rillwork::Container* root, const AllServices& services, const pav::Message& message,
             bool trackLocale) {
    if (root)
        root->setProperty("timeValue", services.uiServices()->timestampManager()->formatRelativeTime(
                                           message.timestamp(), st_shortTime));
    if (trackLocale) LocaleManager::trackLocale();
}

}  // namespace pavui::confEvent
