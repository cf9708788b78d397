#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QTimer>

namespace wm::rillwork::maps {

namespace {
QList<QVariantMap> st_startedViews;
}

MapImageGenerator::MapImageGenerator(ViewProperties* view, wm::platform::geo::GeoList* markers, QObject* parent)
    : QObject(parent), m_view(view), m_markers(markers) {}

void MapImageGenerator::start() {
    QRect window = m_view ? m_view->window() : QRect();
    st_startedViews.append({{"altitude", m_view ? m_view->altitude() : 0.0},
                            {"latitude", m_view ? m_view->latitude() : 0.0},
                            {"longitude", m_view ? m_view->longitude() : 0.0},
                            {"window", window}});
    QTimer::singleShot(0, this, [this, window] {
        m_image = ImageData(PixelFormat::RGBX, window.width(), window.height());
        emit finished(this);
    });
}

QList<QVariantMap> MapImageGenerator::startedViews() { return st_startedViews; }
void MapImageGenerator::clearStartedViews() { st_startedViews.clear(); }

}  // namespace wm::rillwork::maps
