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
const int st_columns = 3;

}  // namespace

int FeaturedChannelsListItemProvider::tileSize() {
    static const int st_side = wm::device::DisplayInfo().pixelSize().width() / st_columns;
    return st_side;
}

FeaturedChannelsListItemProvider::FeaturedChannelsListItemProvider(QSharedPointer<AllServices> services)
    : m_services(std::move(services)) {}

void FeaturedChannelsListItemProvider::setup(ListView* listView, QSharedPointer<AllServices> services) {
    if (!listView) return;
    const int width = st_columns * tileSize();
    listView->setPreferredWidth(width);
    listView->setMinWidth(width);
    listView->setMaxWidth(width);
    ListLayout* oldLayout = listView->layout();
    ListItemProvider* oldProvider = listView->listItemProvider();
    auto* layout = new GridListLayout;
    layout->setColumnCount(st_columns);
    // Each cell as wide as its picture's side and tall enough for the name below it.
    layout->setCellAspectRatio(float(tileSize()) / float(tileSize() + st_nameRoom));
    layout->setHeaderMode(0);
    listView->setLayout(layout);
    listView->setListItemProvider(new FeaturedChannelsListItemProvider(std::move(services)));
    if (oldLayout != layout) delete oldLayout;
    delete oldProvider;
}

void FeaturedChannelsListItemProvider::layoutTile(Container* cell) {
    Control* tile = cell ? cell->at(0) : nullptr;
    if (!tile) return;
    const int side = tileSize();
    cell->setPreferredWidth(side);
    cell->setPreferredHeight(side + st_nameRoom);
    tile->setPreferredWidth(side);
    tile->setPreferredHeight(side + st_nameRoom);
    if (auto* image = tile->findChild<ImageView*>(QStringLiteral("image"))) {
        image->setMaxWidth(side - st_nameRoom);
        image->setMaxHeight(side - st_nameRoom);
    }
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
    layoutTile(cell);
}

}  // namespace pavui
