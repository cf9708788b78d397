// Rows of the channel picker: a header for the types "header" and "headeritem", else a highlighting
// row with the channel's name, description and picture.
#ifndef PAVUI_CHANNELLISTITEMMANAGER_H
#define PAVUI_CHANNELLISTITEMMANAGER_H

#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace pavui {

class AllServices;

class ChannelListItemManager : public wm::rillwork::ListItemProvider {
public:
    explicit ChannelListItemManager(QSharedPointer<AllServices> services);
    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
