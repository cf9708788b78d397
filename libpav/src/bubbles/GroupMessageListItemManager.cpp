#include "pavui/bubbles/GroupMessageListItemManager.h"

#include "pavui/AllServices.h"
#include "pavui/bubbles/GroupTextMessage.h"

namespace pavui {

GroupMessageListItemManager::GroupMessageListItemManager(QSharedPointer<AllServices> services, QObject* parent)
    : wm::rillwork::ListItemProvider(parent), m_services(std::move(services)) {}

wm::rillwork::VisualNode* GroupMessageListItemManager::createItem(wm::rillwork::ListView*, const QString&) {
    auto* bubble = new GroupTextMessage(m_services);
    bubble->setTouchPropagationMode(2);
    return bubble;
}

void GroupMessageListItemManager::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* listItem,
                                             const QString&, const QVariantList&, const QVariant& data) {
    if (auto* bubble = qobject_cast<GroupTextMessage*>(listItem))
        bubble->setData(GroupBubbleElement::fromVariant(data));
}

}  // namespace pavui
