#include "pavui/ChannelPostCommentListItemProvider.h"

#include "pavui/ChannelPostCommentActionHandler.h"
#include "pavui/ChannelPostCommentListItem.h"
#include "pavui/ChannelPostCommentRenderer.h"

namespace pavui {

ChannelPostCommentListItemProvider::ChannelPostCommentListItemProvider(QSharedPointer<AllServices> services,
                                                                       SpNavigationContext navigationContext,
                                                                       SpActivityContext activityContext,
                                                                       QObject* parent)
    : ListItemProvider(parent),
      m_services(std::move(services)),
      m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)) {}

wm::rillwork::VisualNode* ChannelPostCommentListItemProvider::createItem(wm::rillwork::ListView*, QString const&) {
    auto* item = new ChannelPostCommentListItem;
    auto* renderer = new ChannelPostCommentRenderer(item, m_services);
    auto* handler = new ChannelPostCommentActionHandler(item, m_services, m_navigationContext, m_activityContext);
    handler->setObjectName(QStringLiteral("channelPostCommentHandler"));
    item->setUpdateFunction([renderer](const QVariant& value) { renderer->render(value); });
    return item;
}

void ChannelPostCommentListItemProvider::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* node,
                                                    QString const&, QVariantList const&, QVariant const& data) {
    auto* item = qobject_cast<ChannelPostCommentListItem*>(node);
    if (!item) return;
    item->setData(data);
    if (auto* handler = item->findChild<ChannelPostCommentActionHandler*>(QStringLiteral("channelPostCommentHandler"),
                                                                          Qt::FindDirectChildrenOnly))
        handler->setData(data);
}

}  // namespace pavui
