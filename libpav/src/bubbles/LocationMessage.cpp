#include "pavui/bubbles/LocationMessage.h"

#include "pav/Location.h"
#include "pav/LocationManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/TimestampManager.h"
#include "pavui/UiServices.h"
#include "pavui/bubbles/bubbleImages.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/platform/geo/GeoLocation.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace pavui {

const char* const LocationMessage::st_noMapImage = "asset:///images/Bubble/NoMapData.png";

namespace {

const int st_relativeTime = 4;
const double st_defaultAltitude = 1000.0;
const double st_highestAltitude = 10000.0;
const double st_lowestAltitude = 1.0;
const int st_mapWidth = 600;
const int st_mapHeight = 240;

QString joinParts(const QStringList& parts) {
    QStringList present;
    for (const QString& part : parts)
        if (!part.isEmpty()) present << part;
    return present.join(QStringLiteral(", "));
}

bool usable(const wm::rillwork::ImageData& data) {
    return data.isValid() && data.width() > 0 && data.height() > 0 && data.bytesPerLine() >= 4 * data.width() &&
           (data.format() == 0 || data.format() == 1);
}

}  // namespace

LocationMessage::LocationMessage(QSharedPointer<AllServices> services)
    : MonitoredBubbleListControl(std::move(services), QStringLiteral("LocationMessageControl.qml")) {
    if (wm::rillwork::Container* root = pro_rootContainer()) {
        m_contact = root->findChild<wm::rillwork::Label*>(QStringLiteral("contact"));
        m_timestamp = root->findChild<wm::rillwork::Label*>(QStringLiteral("timestamp"));
        m_mapImage = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("mapImage"));
        m_background = root->findChild<wm::rillwork::ImageView*>(QStringLiteral("background"));
    }
    if (m_mapImage) {
        auto* tap = new wm::rillwork::TapHandler(m_mapImage);
        connect(tap, &wm::rillwork::TapHandler::tapped, this, &LocationMessage::handleMapImageTapped);
        m_mapImage->addGestureHandler(tap);
    }
}

LocationMessage::~LocationMessage() = default;

void LocationMessage::update() {
    const BubbleElement r = row();
    const pav::Message& message = r.message;
    const bool incoming = message.incoming();
    wm::rillwork::Container* root = pro_rootContainer();
    if (root) root->setProperty("isIncoming", incoming);
    if (m_background)
        m_background->setImage(incoming ? coloredBubbleImage(r.section, r.colorIndex) : bubbleImage(r.section, false));
    if (m_contact) m_contact->setText(r.senderName);
    if (m_timestamp)
        m_timestamp->setText(
            services()->uiServices()->timestampManager()->formatRelativeTime(message.timestamp(), st_relativeTime));

    const QSharedPointer<pav::LocationManager> locations = services()->pavServices()->locationManager();
    const pav::Location location = locations ? locations->location(message.locationId()) : pav::Location();

    prv_showAddress(location);
    if (root)
        root->setProperty("accurateWithinLabel", location.horizontalAccuracy().isEmpty()
                                                     ? QString()
                                                     : tr("Accurate within %1m").arg(location.horizontalAccuracy()));

    if (location.latitude().isEmpty() || location.longitude().isEmpty() || location.horizontalAccuracy().isEmpty())
        return;
    const double longitude = location.longitude().toDouble();
    const double latitude = location.latitude().toDouble();
    if (longitude == m_longitude && latitude == m_latitude) return;
    double altitude = location.altitude().toDouble();
    if (altitude > st_highestAltitude || altitude < st_lowestAltitude) altitude = st_defaultAltitude;
    m_altitude = altitude;
    m_longitude = longitude;
    m_latitude = latitude;
    prv_makeMap();
}

void LocationMessage::prv_showAddress(const pav::Location& location) {
    const QString street = joinParts({location.street(), location.city(), location.state()});
    const QString country = joinParts({location.country(), location.postalCode()});
    m_name = street.isEmpty() ? country : street + QLatin1Char('\n') + country;
    wm::rillwork::Container* root = pro_rootContainer();
    if (!root) return;
    const bool any = !street.isEmpty() || !country.isEmpty();
    root->setProperty("addressLabel", m_name);
    root->setProperty("isAddressVisible", any);
}

void LocationMessage::prv_makeMap() {
    auto* view = new wm::rillwork::maps::ViewProperties;
    view->setAltitude(m_altitude);
    view->setLatitude(m_latitude);
    view->setLongitude(m_longitude);
    view->setWindow(QRect(QPoint(0, 0), QPoint(st_mapWidth - 1, st_mapHeight - 1)));
    auto* places = new wm::platform::geo::GeoList(view);
    auto* place = new wm::platform::geo::GeoLocation(m_latitude, m_longitude, this);
    if (!m_name.isEmpty()) place->setName(m_name);
    places->add(place);

    if (m_generator) disconnect(m_generator.data(), nullptr, this, nullptr);
    m_generator.reset(new wm::rillwork::maps::MapImageGenerator(view, places), [view](QObject* generator) {
        delete generator;
        delete view;
    });
    connect(m_generator.data(), &wm::rillwork::maps::MapImageGenerator::finished, this,
            &LocationMessage::onMapImageGeneratorFinished);
    m_generator->start();
}

void LocationMessage::onMapImageGeneratorFinished(wm::rillwork::maps::MapImageGenerator* generator) {
    if (m_generator)
        disconnect(m_generator.data(), &wm::rillwork::maps::MapImageGenerator::finished, this,
                   &LocationMessage::onMapImageGeneratorFinished);
    if (!m_mapImage || !generator) return;
    const wm::rillwork::ImageData data = generator->imageData();
    if (usable(data)) {
        m_mapImage->setImage(wm::rillwork::Image(data));
        return;
    }
    PAV_LOG(pav::LogFilter::Warning) << "invalid ImageData -> " << data.width() << "x" << data.height() << " format "
                                     << data.format();
    m_mapImage->resetImage();
    m_mapImage->setImageSource(QUrl(QLatin1String(st_noMapImage)));
}

void LocationMessage::handleMapImageTapped(wm::rillwork::TapEvent*) {
    PAV_USER_EVENT("LocationMessage::handleMapImageTapped");
    wm::platform::LocationMapInvoker invoker;
    invoker.setLocationLatitude(m_latitude);
    invoker.setLocationLongitude(m_longitude);
    invoker.setLocationName(m_name);
    invoker.setGeocodeLocationEnabled(true);
    invoker.go();
}

}  // namespace pavui
