// Fills a channel picker row from a channel: its name as title, its description, and its picture
// read from the channel's image path (nothing is downloaded).
#ifndef PAVUI_CHANNELPICKERLISTITEMRENDERER_H
#define PAVUI_CHANNELPICKERLISTITEMRENDERER_H

#include "pavui/HighlightingListItem.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QVariant>

namespace pavui {

class AllServices;
class HighlightingListItem;

class ChannelPickerListItemRenderer : public QObject {
    Q_OBJECT
public:
    // Becomes the item's child and its data handler.
    ChannelPickerListItemRenderer(QSharedPointer<AllServices> services, HighlightingListItem* item);

    void render(const QVariant& data);

private:
    QSharedPointer<AllServices> m_services;
    QPointer<HighlightingListItem> m_item;
};

}  // namespace pavui

#endif
