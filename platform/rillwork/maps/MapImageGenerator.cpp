#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QTimer>

namespace wm::rillwork::maps {

MapImageGenerator::MapImageGenerator(ViewProperties* view, wm::platform::geo::GeoList* markers, QObject* parent)
    : QObject(parent), m_view(view), m_markers(markers) {}

void MapImageGenerator::start() {
    QRect window = m_view ? m_view->window() : QRect();
    QTimer::singleShot(0, this, [this, window] {
        m_image = ImageData(PixelFormat::RGBX, window.width(), window.height());
        emit finished(this);
    });
}

}  // namespace wm::rillwork::maps
