#include "pavui/channels/ChannelListItemManager.h"

#include "pavui/AllServices.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelPickerListItemRenderer.h"
#include "platform/rillwork/ListView.h"

namespace pavui {

namespace {
bool isHeader(const QString& type) { return type == QLatin1String("header") || type == QLatin1String("headeritem"); }
}  // namespace

ChannelListItemManager::ChannelListItemManager(QSharedPointer<AllServices> services)
    : m_services(std::move(services)) {}

wm::rillwork::VisualNode* ChannelListItemManager::createItem(wm::rillwork::ListView*, const QString& type) {
    if (isHeader(type)) return new wm::rillwork::Header;
    const QSharedPointer<UiServices> ui = m_services ? m_services->uiServices() : QSharedPointer<UiServices>();
    auto* row =
        new HighlightingListItem(ui ? ui->uiLayoutManager() : nullptr, ui ? ui->uiStyleManager() : nullptr, true);
    new ChannelPickerListItemRenderer(m_services, row);
    return row;
}

void ChannelListItemManager::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item, const QString& type,
                                        const QVariantList&, const QVariant& data) {
    if (isHeader(type)) {
        if (auto* header = qobject_cast<wm::rillwork::Header*>(item)) header->setTitle(data.toString());
        return;
    }
    if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
}

}  // namespace pavui
