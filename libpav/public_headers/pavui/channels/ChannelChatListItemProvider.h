// Rows of the channel chat list: a titled header for "header" items, else a highlighting row drawn
// by a channel chat item.
#ifndef PAVUI_CHANNELCHATLISTITEMPROVIDER_H
#define PAVUI_CHANNELCHATLISTITEMPROVIDER_H

#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class ChatListItemContext;

class ChannelChatListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    explicit ChannelChatListItemProvider(QSharedPointer<ChatListItemContext> context);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<ChatListItemContext> m_context;
};

}  // namespace pavui

#endif
