#include "pavui/groups/GroupChatListPane.h"

#include "pav/GroupConversationManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/ProfileBannerForGroup.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/groups/DeleteGroupChatDialog.h"
#include "pavui/groups/GroupAddNewChatSheet.h"
#include "pavui/groups/GroupConversationPane.h"
#include "pavui/groups/GroupPaneCallbacks.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"

#include <QtCore/QUrl>

namespace pavui {

GroupChatListPane::GroupChatListPane(const PageContext& context, QString groupUri,
                                     QSharedPointer<GroupPaneCallbacks> callbacks)
    : GroupActivity(context.services->groupManager(), std::move(groupUri), context.navigation, context.activity, false),
      m_groupManager(context.services->groupManager()),
      m_services(context.services),
      m_callbacks(std::move(callbacks)) {
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupChatListPane.qml"));
    if (!m_page) return;
    if (m_callbacks && m_callbacks->createBanner) {
        if (ProfileBannerForGroup* banner = m_callbacks->createBanner(this->navigationContext(), this->groupUri())) {
            if (auto* container = m_page->findChild<wm::rillwork::Container*>(QStringLiteral("container")))
                container->insert(-1, banner);
            else
                banner->setParent(m_page);
        }
    }
    m_rows = std::make_unique<GroupChatRows>(m_groupManager, m_services->uiServices()->timestampManager(),
                                             this->groupUri(), true);
    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"));
    if (m_listView) {
        m_listView->setDataModel(new pav::DataModelAdapter<QVariantMap>(m_rows->rows(), this));
        // deleteChat is declared in the page's QML.
        connect(m_listView, SIGNAL(deleteChat(QString)), this, SLOT(onDeleteChat(QString)));
        connect(m_listView.data(), &wm::rillwork::ListView::triggered, this, &GroupChatListPane::chatSelected);
    }
    if (auto* start = m_page->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("startChat")))
        connect(start, &wm::rillwork::AbstractActionItem::triggered, this, &GroupChatListPane::addChat);
}

GroupChatListPane::~GroupChatListPane() {
    m_addChatSheet.reset();
    // A page that outlives the pane shows nothing of the rows going with it.
    if (m_listView) m_listView->resetDataModel();
    if (m_page && !m_page->parent()) delete m_page.data();
}

void GroupChatListPane::back() { navigationContext()->performPop(this); }

void GroupChatListPane::chatSelected(QVariantList list) {
    PAV_USER_EVENT("chatSelected");
    QVariantMap row;
    if (!m_rows || !m_rows->rowAt(list, &row)) return;
    const QString uri = row.value(QStringLiteral("groupConversationUri")).toString();
    m_groupManager->groupConversationManager()->clearSplat(uri);
    prv_pushChat(uri);
}

void GroupChatListPane::openChat(const QStringList& conversationUris) {
    if (conversationUris.isEmpty()) return;
    prv_pushChat(conversationUris.first());
}

void GroupChatListPane::prv_pushChat(const QString& conversationUri) {
    ProfileBannerForGroup* banner = nullptr;
    if (m_callbacks && m_callbacks->createBanner) banner = m_callbacks->createBanner(navigationContext(), groupUri());
    const OpenProfileCallback callback = m_callbacks ? m_callbacks->conversationCallback : OpenProfileCallback();
    const ConversationPaneOpeners openers = m_callbacks ? m_callbacks->paneOpeners : ConversationPaneOpeners();
    navigationContext()->push(
        new GroupConversationPane(pageContext(m_services), conversationUri, banner, callback, openers), true);
}

void GroupChatListPane::addChat() {
    PAV_USER_EVENT("addChat");
    GroupAddNewChatSheet::CreatedCallback created;
    created.receiver = this;
    created.function = [this](const QStringList& uris) { openChat(uris); };
    m_addChatSheet.reset(new GroupAddNewChatSheet(m_services, activityContext(), groupUri(), created),
                         &QObject::deleteLater);
    connect(m_addChatSheet.data(), &GroupAddNewChatSheet::closed, this, &GroupChatListPane::onAddChatClosed);
}

bool GroupChatListPane::prv_mayDelete(const QString& conversationUri) const {
    const pav::GroupConversation chat = m_groupManager->groupConversationManager()->conversation(conversationUri);
    return !chat.uri().isEmpty() && chat.groupUri() == groupUri() && chat.canDelete() &&
           m_groupManager->isAdmin(groupUri());
}

void GroupChatListPane::onDeleteChat(QString conversationUri) {
    PAV_USER_EVENT("onDeleteChat");
    // Only an administrator deletes, and only a chat that may be deleted; and not before asking, as
    // the chat's own page does, since it goes for every member.
    if (!prv_mayDelete(conversationUri)) {
        PAV_LOG(pav::LogFilter::Warning) << "Not deleting chat " << conversationUri;
        return;
    }
    const QPointer<GroupChatListPane> self(this);
    new DeleteGroupChatDialog(
        [self, conversationUri] {
            if (self) self->prv_deleteChat(conversationUri);
        },
        this);
}

void GroupChatListPane::prv_deleteChat(const QString& conversationUri) {
    PAV_USER_EVENT("deleteChat");
    // The rights may have gone while the question was open.
    if (!prv_mayDelete(conversationUri)) {
        PAV_LOG(pav::LogFilter::Warning) << "Not deleting chat " << conversationUri;
        return;
    }
    m_groupManager->groupConversationManager()->deleteConversation(conversationUri);
    if (activityContext())
        activityContext()->showSystemToast(tr("Chat deleted"), QUrl(), wm::system::SystemUiPosition::MiddleCenter);
}

void GroupChatListPane::onAddChatClosed() { m_addChatSheet.reset(); }

void GroupChatListPane::handleGroupDeleted() {
    if (m_addChatSheet) m_addChatSheet->close();
    m_addChatSheet.reset();
}

}  // namespace pavui
