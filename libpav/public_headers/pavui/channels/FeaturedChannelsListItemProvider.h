// Tiles of the featured channels: each a channel picture with its name under it, three tiles of one
// size a row.
#ifndef PAVUI_FEATUREDCHANNELSLISTITEMPROVIDER_H
#define PAVUI_FEATUREDCHANNELSLISTITEMPROVIDER_H

#include "platform/rillwork/ListItems.h"

#include <QtCore/QSharedPointer>

namespace wm::rillwork {
class Container;
class ListView;
}  // namespace wm::rillwork

namespace pavui {

class AllServices;

class FeaturedChannelsListItemProvider : public wm::rillwork::ListItemProvider {
    Q_OBJECT
public:
    // A third of the display's width: a tile's width and its picture's room with the name's.
    static int tileSize();

    explicit FeaturedChannelsListItemProvider(QSharedPointer<AllServices> services);

    // Width, a grid of three columns without headers and a new provider for the list view.
    static void setup(wm::rillwork::ListView* listView, QSharedPointer<AllServices> services);
    // Sizes the cell and its tile (its first child).
    static void layoutTile(wm::rillwork::Container* cell);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
