#include "pavui/channels/ChannelChatListItemProvider.h"

#include "pavui/AllServices.h"
#include "pavui/ChannelChatListItem.h"
#include "pavui/ChatListItemContext.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UiServices.h"
#include "pavui/channels/ChannelChatCategoryHeaderRenderer.h"

namespace pavui {

namespace {
const QString st_header = QStringLiteral("header");
}  // namespace

ChannelChatListItemProvider::ChannelChatListItemProvider(QSharedPointer<ChatListItemContext> context)
    : m_context(std::move(context)) {}

wm::rillwork::VisualNode* ChannelChatListItemProvider::createItem(wm::rillwork::ListView*, const QString& type) {
    if (type == st_header) {
        auto* header = new wm::rillwork::Header;
        new ChannelChatCategoryHeaderRenderer(header);
        return header;
    }
    const QSharedPointer<AllServices> services = m_context ? m_context->services() : nullptr;
    UiServices* ui = services ? services->uiServices().data() : nullptr;
    auto* row =
        new HighlightingListItem(ui ? ui->uiLayoutManager() : nullptr, ui ? ui->uiStyleManager() : nullptr, true);
    new ChannelChatListItem(m_context, row);
    return row;
}

void ChannelChatListItemProvider::updateItem(wm::rillwork::ListView*, wm::rillwork::VisualNode* item,
                                             const QString& type, const QVariantList&, const QVariant& data) {
    if (!item) return;
    if (type == st_header) {
        if (auto* renderer = item->findChild<ChannelChatCategoryHeaderRenderer*>(QStringLiteral("renderer")))
            renderer->setKey(data.toString());
        return;
    }
    if (auto* chat = item->findChild<ChannelChatListItem*>(QString(), Qt::FindDirectChildrenOnly)) chat->setData(data);
}

}  // namespace pavui
