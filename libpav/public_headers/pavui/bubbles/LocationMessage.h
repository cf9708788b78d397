// The bubble of a shared location, both directions: a static map of the place, its address and
// accuracy, the sender and time; a tap opens the place in the map application. Document
// "LocationMessageControl.qml". The address and accuracy are rebuilt on every update; the map is
// made again whenever a coordinate differs from the one shown.
#ifndef PAVUI_LOCATIONMESSAGE_H
#define PAVUI_LOCATIONMESSAGE_H

#include "pavui/bubbles/MonitoredBubbleListControl.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace wm::rillwork {
class ImageView;
class Label;
class TapEvent;
namespace maps {
class MapImageGenerator;
}
}  // namespace wm::rillwork
namespace pav {
class Location;
}

namespace pavui {

class LocationMessage : public MonitoredBubbleListControl {
    Q_OBJECT
public:
    static const char* const st_noMapImage;

    explicit LocationMessage(QSharedPointer<AllServices> services);
    ~LocationMessage() override;

    // The address shown and the place the map was made for (200 before the first map).
    QString name() const { return m_name; }
    double longitude() const { return m_longitude; }
    double latitude() const { return m_latitude; }
    double altitude() const { return m_altitude; }

public slots:
    void handleMapImageTapped(wm::rillwork::TapEvent* tapEvent);
    void onMapImageGeneratorFinished(wm::rillwork::maps::MapImageGenerator* generator);

protected:
    void update() override;

private:
    void prv_showAddress(const pav::Location& location);
    void prv_makeMap();

    QString m_name;
    double m_longitude = 200.0;
    double m_latitude = 200.0;
    double m_altitude = 0.0;
    QSharedPointer<wm::rillwork::maps::MapImageGenerator> m_generator;
    QPointer<wm::rillwork::Label> m_contact;
    QPointer<wm::rillwork::Label> m_timestamp;
    QPointer<wm::rillwork::ImageView> m_mapImage;
    QPointer<wm::rillwork::ImageView> m_background;
};

}  // namespace pavui

#endif
