// A static map image of a view with markers: headless, the image is blank pixels of the view's
// window size, ready on the next turn.
#ifndef WM_RILLWORK_MAPS_MAPIMAGEGENERATOR_H
#define WM_RILLWORK_MAPS_MAPIMAGEGENERATOR_H

#include "platform/rillwork/Image.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

namespace wm::platform::geo {
class GeoList;
}

namespace wm::rillwork::maps {

class ViewProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(double altitude READ altitude WRITE setAltitude)
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude)
    Q_PROPERTY(QRect window READ window WRITE setWindow)
public:
    explicit ViewProperties(QObject* parent = nullptr) : QObject(parent) {}
    double altitude() const { return m_altitude; }
    void setAltitude(double altitude) { m_altitude = altitude; }
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }
    QRect window() const { return m_window; }
    void setWindow(QRect const& window) { m_window = window; }

private:
    double m_altitude = 0;
    double m_latitude = 0;
    double m_longitude = 0;
    QRect m_window;
};

class MapImageGenerator : public QObject {
    Q_OBJECT
public:
    // Neither argument is owned.
    MapImageGenerator(ViewProperties* view, wm::platform::geo::GeoList* markers, QObject* parent = nullptr);
    void start();
    ImageData imageData() const { return m_image; }
    wm::platform::geo::GeoList* markers() const { return m_markers; }

    // Test hook: the view of each start() ("altitude", "latitude", "longitude", "window"), oldest
    // first.
    static QList<QVariantMap> startedViews();
    static void clearStartedViews();

signals:
    void finished(wm::rillwork::maps::MapImageGenerator* generator);

private:
    QPointer<ViewProperties> m_view;
    wm::platform::geo::GeoList* m_markers;
    ImageData m_image;
};

}  // namespace wm::rillwork::maps

#endif
