// Tiles of the featured channels: each a channel picture with its name, laid out so that every ten
// tiles show as two rows of a large tile and a 2 × 2 block of small ones, the second row mirrored.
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
    // The large tile is half the display's width, the small one half of that.
    static int largeTileSize();
    static int smallTileSize();

    explicit FeaturedChannelsListItemProvider(QSharedPointer<AllServices> services);

    // Width, flow layout without headers and a new provider for the list view.
    static void setup(wm::rillwork::ListView* listView, QSharedPointer<AllServices> services);
    // Sizes and shifts the cell and its tile (its first child) for the item's position.
    static void layoutTile(wm::rillwork::Container* cell, int index);

    wm::rillwork::VisualNode* createItem(wm::rillwork::ListView* list, const QString& type) override;
    void updateItem(wm::rillwork::ListView* list, wm::rillwork::VisualNode* item, const QString& type,
                    const QVariantList& indexPath, const QVariant& data) override;

private:
    QSharedPointer<AllServices> m_services;
};

}  // namespace pavui

#endif
