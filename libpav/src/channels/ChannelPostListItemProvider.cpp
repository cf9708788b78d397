#include "pavui/channels/ChannelPostListItemProvider.h"

#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/channels/ChannelPostActionHandler.h"
#include "pavui/channels/ChannelPostElement.h"
#include "pavui/channels/ChannelPostListItem.h"
#include "pavui/channels/ChannelPostRenderer.h"
#include "pavui/channels/PendingChannelPostActionHandler.h"
#include "pavui/channels/PendingChannelPostRenderer.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

namespace {

const char st_postType[] = "pav::ChannelPost";
const char st_pendingType[] = "pav::PendingChannelPost";

}  // namespace

ChannelPostListItemProvider::ChannelPostListItemProvider(const PageContext& context, QObject* parent)
    : wm::rillwork::ListItemProvider(parent),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity) {}

QString ChannelPostListItemProvider::itemType(const QVariant& data) {
    return QLatin1String(ChannelPostElement::fromVariant(data).isPending ? st_pendingType : st_postType);
}

wm::rillwork::VisualNode* ChannelPostListItemProvider::createItem(wm::rillwork::ListView*, const QString& type) {
    auto* item = new ChannelPostListItem(m_services->pavServices()->channelManager());
    if (type == QLatin1String(st_postType)) {
        auto* renderer = new ChannelPostRenderer(item, m_services);
        auto* handler =
            new ChannelPostActionHandler(item, PageContext{m_navigationContext, m_activityContext, m_services});
        handler->setObjectName(QStringLiteral("actionHandler"));
        item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
    } else {
        auto* renderer = new PendingChannelPostRenderer(item, m_services);
        auto* handler =
            new PendingChannelPostActionHandler(item, PageContext{m_navigationContext, m_activityContext, m_services});
        handler->setObjectName(QStringLiteral("actionHandler"));
        item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
    }
    return item;
}

void ChannelPostListItemProvider::updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* node,
                                             const QString& type, const QVariantList& indexPath, const QVariant& data) {
    auto* item = qobject_cast<ChannelPostListItem*>(node);
    if (!item) return;
    item->setRowProperty("isLast", isLastIndex(list, indexPath));
    item->setData(data);
    if (type == QLatin1String(st_postType)) {
        if (auto* handler = item->findChild<ChannelPostActionHandler*>(QStringLiteral("actionHandler")))
            handler->setData(data);
    } else if (auto* handler = item->findChild<PendingChannelPostActionHandler*>(QStringLiteral("actionHandler"))) {
        handler->setData(data);
    }
}

}  // namespace pavui
