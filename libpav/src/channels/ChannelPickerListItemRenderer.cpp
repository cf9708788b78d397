#include "pavui/channels/ChannelPickerListItemRenderer.h"

#include "pav/Channel.h"
#include "pavui/HighlightingListItem.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QUrl>

namespace pavui {

ChannelPickerListItemRenderer::ChannelPickerListItemRenderer(QSharedPointer<AllServices> services,
                                                             HighlightingListItem* item)
    : QObject(item), m_services(std::move(services)), m_item(item) {
    if (item) item->setAvatar([this](const QVariant& data) { render(data); });
}

void ChannelPickerListItemRenderer::render(const QVariant& data) {
    if (!m_item) return;
    const pav::Channel channel = data.value<pav::Channel>();
    m_item->setTitle(channel.fields().displayName);
    m_item->setDescription(channel.fields().description, false);
    const QString path = channel.imagePath();
    if (!path.isEmpty())
        m_item->setImage(
            wm::rillwork::Image(path.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(path) : QUrl(path)));
}

}  // namespace pavui
