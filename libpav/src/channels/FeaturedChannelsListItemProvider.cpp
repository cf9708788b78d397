#include "pavui/channels/FeaturedChannelsListItemProvider.h"

#include "pav/Channel.h"
#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/channels/FeaturedChannelContainer.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Layouts.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/QmlDocument.h"
#include "platform/wm/device/DeviceInfo.h"

namespace pavui {

namespace {

using namespace wm::rillwork;

// The room the channel's name keeps below its picture in a tile.
const int st_nameRoom = 44;

void prv_size(Control* control, int width, int height) {
    control->setPreferredWidth(width);
    control->setPreferredHeight(height);
}

// A tile of that side: the picture takes what the name below it leaves.
void prv_sizeTile(Control* tile, int side) {
    prv_size(tile, side, side);
    if (auto* image = tile->findChild<ImageView*>(QStringLiteral("image"))) {
        image->setMaxWidth(side - st_nameRoom);
        image->setMaxHeight(side - st_nameRoom);
    }
}

}  // namespace

int FeaturedChannelsListItemProvider::largeTileSize() {
    static const int st_large = wm::device::DisplayInfo().pixelSize().width() / 2;
    return st_large;
}

int FeaturedChannelsListItemProvider::smallTileSize() { return largeTileSize() / 2; }

FeaturedChannelsListItemProvider::FeaturedChannelsListItemProvider(QSharedPointer<AllServices> services)
    : m_services(std::move(services)) {}

void FeaturedChannelsListItemProvider::setup(ListView* listView, QSharedPointer<AllServices> services) {
    if (!listView) return;
    const int width = largeTileSize() + 4 * smallTileSize();
    listView->setPreferredWidth(width);
    listView->setMinWidth(width);
    listView->setMaxWidth(width);
    ListLayout* oldLayout = listView->layout();
    ListItemProvider* oldProvider = listView->listItemProvider();
    auto* layout = new FlowListLayout;
    layout->setHeaderMode(0);
    listView->setLayout(layout);
    listView->setListItemProvider(new FeaturedChannelsListItemProvider(std::move(services)));
    if (oldLayout != layout) delete oldLayout;
    delete oldProvider;
}

void FeaturedChannelsListItemProvider::layoutTile(Container* cell, int index) {
    Control* tile = cell ? cell->at(0) : nullptr;
    if (!tile) return;
    // A recycled cell may come with the double-height layout of its last position.
    Layout* stack = cell->layout();
    const int large = largeTileSize();
    const int small = smallTileSize();
    const int r = index % 10;
    const int q = r <= 4 ? index % 5 - 1 : index % 5;
    if (stack && (r == 0 || r == 9 || q < 2)) {
        cell->setLayout(nullptr);
        delete stack;
        stack = nullptr;
    }
    if (r == 0 || r == 9) {
        prv_size(cell, large, large);
        cell->setTranslationX(r == 0 ? 0 : -large);
        prv_sizeTile(tile, large);
        return;
    }
    prv_sizeTile(tile, small);
    if (q < 2) {
        prv_size(cell, small, small);
        cell->setTranslationX(0);
        return;
    }
    prv_size(cell, small, large);
    if (!stack) {
        auto* bottomUp = new StackLayout;
        bottomUp->setOrientation(LayoutOrientation::BottomToTop);
        cell->setLayout(bottomUp);
    }
    cell->setTranslationX(small * (q % 2 - q));
}

VisualNode* FeaturedChannelsListItemProvider::createItem(ListView*, const QString&) {
    auto* cell = new FeaturedChannelContainer(m_services);
    QmlDocument* document = QmlDocumentMgr::createDocument(QStringLiteral("DiscoverChannelItem.qml"), cell);
    if (!document || document->hasErrors()) {
        PAV_LOG(pav::LogFilter::Warning) << "FeaturedChannelsListItemProvider: the tile document did not load";
        delete cell;
        return nullptr;
    }
    auto* root = document->createRootObject<Container>();
    if (!root) {
        delete cell;
        return nullptr;
    }
    cell->setObjectName(QStringLiteral("wrapperContainer"));
    cell->add(root);
    return cell;
}

void FeaturedChannelsListItemProvider::updateItem(ListView*, VisualNode* item, const QString&,
                                                  const QVariantList& indexPath, const QVariant& data) {
    auto* cell = qobject_cast<FeaturedChannelContainer*>(item);
    Control* tile = cell ? cell->at(0) : nullptr;
    if (!tile || indexPath.isEmpty()) return;
    const pav::Channel channel = data.value<pav::Channel>();
    tile->setProperty("labelText", channel.fields().displayName);
    cell->show(channel.uri(), tile->findChild<ImageView*>(QStringLiteral("image")));
    layoutTile(cell, indexPath.first().toInt());
}

}  // namespace pavui
