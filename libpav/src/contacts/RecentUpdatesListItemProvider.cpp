#include "pavui/contacts/RecentUpdatesListItemProvider.h"

#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UiServices.h"
#include "pavui/contacts/GroupTimelineUpdateElementActionHandler.h"
#include "pavui/contacts/GroupTimelineUpdateElementRenderer.h"
#include "pavui/contacts/RecentChannelUpdateActionHandler.h"
#include "pavui/contacts/RecentChannelUpdateRenderer.h"
#include "pavui/contacts/RecentUpdateActionHandler.h"
#include "pavui/contacts/RecentUpdateRenderer.h"
#include "pavui/contacts/RecentUpdateTpaRenderer.h"
#include "pavui/contacts/RecentUpdatesPage.h"

namespace pavui {
namespace {

template <class Renderer>
void prv_bind(HighlightingListItem* item, Renderer* renderer) {
    item->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
}

template <class Handler>
Handler* prv_handler(wm::rillwork::VisualNode* item) {
    return item->findChild<Handler*>(QStringLiteral("actionHandler"), Qt::FindDirectChildrenOnly);
}

}  // namespace

RecentUpdatesListItemProvider::RecentUpdatesListItemProvider(RecentUpdatesPage* page) : m_page(page) {}

wm::rillwork::VisualNode* RecentUpdatesListItemProvider::createItem(wm::rillwork::ListView* list, const QString& type) {
    const QSharedPointer<AllServices> services = m_page->services();
    const QSharedPointer<UiServices> ui = services->uiServices();
    auto* item = new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), false);
    const SpActivityContext activity = m_page->activityContext();
    const SpNavigationContext navigation = m_page->navigationContext();
    const QSharedPointer<ProfileViewCallbacks> callbacks = m_page->callbacks();
    const ProfileViewCallbacks bundle = callbacks ? *callbacks : ProfileViewCallbacks();
    if (type == tpaUpdateKind()) {
        prv_bind(item, new RecentUpdateTpaRenderer(item, services, list));
        new RecentUpdateActionHandler(item, PageContext{navigation, activity, services}, bundle.navigationCallbacks());
    } else if (type == recentUpdateKind()) {
        prv_bind(item, new RecentUpdateRenderer(item, services));
        new RecentUpdateActionHandler(item, PageContext{navigation, activity, services}, bundle.navigationCallbacks());
    } else if (type == channelPostKind()) {
        prv_bind(item, new RecentChannelUpdateRenderer(item, services));
        new RecentChannelUpdateActionHandler(item, PageContext{navigation, activity, services},
                                             bundle.navigationCallbacks(), m_page->pageOpeners());
    } else {
        prv_bind(item, new GroupTimelineUpdateElementRenderer(item, services, ui->timestampManager()));
        new GroupTimelineUpdateElementActionHandler(item, activity, navigation, services->groupManager(),
                                                    bundle.openGroupLobby);
    }
    return item;
}

void RecentUpdatesListItemProvider::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* listItem,
                                               const QString& type, const QVariantList&, const QVariant& data) {
    PAV_LOG(pav::LogFilter::Info) << "Type: " << type << ", Data: " << data.typeName();
    auto* item = qobject_cast<HighlightingListItem*>(listItem);
    if (!item) return;
    const bool isRow = data.userType() == qMetaTypeId<Section<UpdatesElement>>();
    const UpdatesElement element = updatesElementOf(data);
    if (type == tpaUpdateKind() || type == recentUpdateKind()) {
        auto* handler = prv_handler<RecentUpdateActionHandler>(item);
        if (!handler) return;
        if (isRow) {
            connect(item, &HighlightingListItem::expandCollapseTapped, handler,
                    &RecentUpdateActionHandler::handleExpandCollapseTapped, Qt::UniqueConnection);
            handler->setRow(data.value<Section<UpdatesElement>>());
        } else {
            disconnect(item, &HighlightingListItem::expandCollapseTapped, handler,
                       &RecentUpdateActionHandler::handleExpandCollapseTapped);
            handler->clearRow();
        }
        handler->showExpandControl();
        handler->setUserUri(element.recentUpdate.userUri());
        PAV_LOG(pav::LogFilter::Info) << "URI: " << element.recentUpdate.userUri();
        handler->updateTitles();
    } else if (type == channelPostKind()) {
        if (auto* handler = prv_handler<RecentChannelUpdateActionHandler>(item)) {
            handler->setPost(element.channelPost);
            handler->updateTitles();
        }
    } else if (auto* handler = prv_handler<GroupTimelineUpdateElementActionHandler>(item)) {
        handler->setUpdate(element.groupUpdate);
        handler->updateTitles();
    }
    item->updateAvatar(data);
}

}  // namespace pavui
