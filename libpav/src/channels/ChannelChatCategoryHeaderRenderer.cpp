#include "pavui/channels/ChannelChatCategoryHeaderRenderer.h"

#include "iface/ObservableMonitor.h"
#include "pavui/LocaleManager.h"
#include "platform/rillwork/ListItems.h"

namespace pavui {

ChannelChatCategoryHeaderRenderer::ChannelChatCategoryHeaderRenderer(wm::rillwork::Header* header)
    : RowRenderer(header), m_monitor(pro_monitor([this] { updateTitle(); })) {
    setObjectName(QStringLiteral("renderer"));
}

void ChannelChatCategoryHeaderRenderer::setKey(const QString& key) {
    m_key = key;
    m_monitor->evaluate();
}

void ChannelChatCategoryHeaderRenderer::updateTitle() {
    LocaleManager::trackLocale();
    if (auto* header = qobject_cast<wm::rillwork::Header*>(parent()))
        header->setTitle(m_key == QLatin1String("Inactive") ? tr("Inactive") : tr("Active"));
}

}  // namespace pavui
