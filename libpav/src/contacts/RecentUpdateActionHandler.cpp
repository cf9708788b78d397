#include "pavui/contacts/RecentUpdateActionHandler.h"

#include "pav/Contact.h"
#include "pav/ContactManager.h"
#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/LocaleManager.h"
#include "pavui/contacts/SectionDataModel.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {
namespace {}  // namespace

RecentUpdateActionHandler::RecentUpdateActionHandler(HighlightingListItem* item, const PageContext& context,
                                                     NavigationCallbacks callbacks)
    : RowActionHandler(item),
      m_item(item),
      m_activityContext(context.activity),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_callbacks(std::move(callbacks)) {
    setObjectName(QStringLiteral("actionHandler"));
}

RecentUpdateActionHandler::~RecentUpdateActionHandler() = default;

void RecentUpdateActionHandler::setUserUri(const QString& userUri) { m_userUri = userUri; }

void RecentUpdateActionHandler::setRow(const Section<UpdatesElement>& row) {
    m_row = row;
    m_rowModel = row.model;
}

void RecentUpdateActionHandler::clearRow() {
    m_row = Section<UpdatesElement>();
    m_rowModel = nullptr;
}

void RecentUpdateActionHandler::showExpandControl() {
    const bool expanded = m_rowModel && m_row.model->isExpanded(m_row);
    m_item->setExpandable(!expanded, m_rowModel && m_row.items.size() > 1);
}

void RecentUpdateActionHandler::writeTitles() {
    LocaleManager::trackLocale();
    if (m_item->actionSetCount() == 0) return;
    const QString name = m_services->pavServices()->contactManager()->contact(m_userUri).name();
    m_item->actionSetAt(0)->setTitle(name);
    const auto title = [this](const char* objectName, const QString& text) {
        if (auto* action = m_item->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(objectName)))
            action->setTitle(text);
    };
    title("openChatAction", tr("Open Chat"));
    title("viewProfileAction", tr("View PAV Profile"));
    title("hideUpdatesAction", tr("Hide Updates"));
}

void RecentUpdateActionHandler::handleViewProfileClicked() {
    PAV_USER_EVENT("viewProfileClicked");
    if (m_callbacks.viewProfile)
        m_callbacks.viewProfile(PageContext{m_navigationContext, m_activityContext, m_services},
                                ViewProfileParams(m_userUri, true));
}

void RecentUpdateActionHandler::handleOpenChat() {
    PAV_USER_EVENT("openChat");
    const pav::Conversation conversation =
        m_services->pavServices()->conversationManager()->conversationWithContact(m_userUri);
    if (!m_callbacks.conversationPage) return;
    m_navigationContext->push(
        m_callbacks.conversationPage(PageContext{m_navigationContext, m_activityContext, m_services},
                                     {conversation.conversationUri()}),
        true);
}

void RecentUpdateActionHandler::handleHideUpdates() {
    PAV_USER_EVENT("hideUpdates");
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    const QString name = contacts->contact(m_userUri).name();
    m_hiddenUri = m_userUri;
    m_activityContext->showSystemToast(
        tr("Updates hidden for %1").arg(name), QUrl(), wm::system::SystemUiPosition::BottomCenter, tr("Undo"),
        {this, &RecentUpdateActionHandler::handleUndoHideUpdate}, wm::system::SystemUiModality::Application);
    contacts->blockRecentUpdates(m_hiddenUri);
}

void RecentUpdateActionHandler::handleUndoHideUpdate(wm::system::SystemUiResult::Type type) {
    PAV_USER_EVENT("undoHideUpdate");
    if (type != wm::system::SystemUiResult::ButtonSelection || m_hiddenUri.isEmpty()) return;
    m_services->pavServices()->contactManager()->unblockRecentUpdates(m_hiddenUri);
    m_hiddenUri.clear();
}

void RecentUpdateActionHandler::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    pro_buildMenu({
        {"openChatAction", "file:///usr/share/icons/ic_start_pav_chat.png", &RecentUpdateActionHandler::handleOpenChat},
        {"viewProfileAction", "asset:///images/ic_profile_pav.png",
         &RecentUpdateActionHandler::handleViewProfileClicked},
        {"hideUpdatesAction", "asset:///images/ic_ignore_user.png", &RecentUpdateActionHandler::handleHideUpdates,
         Action::Delete},
    });
    updateTitles();
}

void RecentUpdateActionHandler::handleExpandCollapseTapped() {
    if (!m_rowModel) return;
    if (m_row.model->isExpanded(m_row))
        m_row.model->collapse(m_row);
    else
        m_row.model->expand(m_row);
    showExpandControl();
}

}  // namespace pavui
