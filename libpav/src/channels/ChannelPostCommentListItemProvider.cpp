#include "pavui/channels/ChannelPostCommentListItemProvider.h"

#include "pavui/channels/ChannelPostCommentActionHandler.h"
#include "pavui/channels/ChannelPostCommentListItem.h"
#include "pavui/channels/ChannelPostCommentRenderer.h"

namespace pavui {

ChannelPostCommentListItemProvider::ChannelPostCommentListItemProvider(const PageContext& context, QObject* parent)
    : ListItemProvider(parent),
      m_services(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity) {}

wm::rillwork::VisualNode* ChannelPostCommentListItemProvider::createItem(wm::rillwork::ListView*, const QString&) {
    auto* item = new ChannelPostCommentListItem;
    auto* renderer = new ChannelPostCommentRenderer(item, m_services);
    auto* handler =
        new ChannelPostCommentActionHandler(item, PageContext{m_navigationContext, m_activityContext, m_services});
    handler->setObjectName(QStringLiteral("channelPostCommentHandler"));
    item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
    return item;
}

void ChannelPostCommentListItemProvider::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* node,
                                                    const QString&, const QVariantList&, const QVariant& data) {
    auto* item = qobject_cast<ChannelPostCommentListItem*>(node);
    if (!item) return;
    item->setData(data);
    if (auto* handler = item->findChild<ChannelPostCommentActionHandler*>(QStringLiteral("channelPostCommentHandler"),
                                                                          Qt::FindDirectChildrenOnly))
        handler->setData(data);
}

}  // namespace pavui
