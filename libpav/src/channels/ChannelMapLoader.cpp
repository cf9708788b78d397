#include "pavui/channels/ChannelMapLoader.h"

#include "pav/Log.h"
#include "platform/platform/geo/GeoLocation.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QtCore/QRect>
#include <QtCore/QUrl>

namespace pavui {

namespace {

using QtMobilitySubset::QGeoSearchReply;
using wm::rillwork::maps::MapImageGenerator;

const int st_mapWidth = 600;
const int st_mapHeight = 240;

bool prv_usable(const wm::rillwork::ImageData& data) { return data.isValid() && data.width() > 0 && data.height() > 0; }

}  // namespace

const char* const ChannelMapLoader::noMapImage = "asset:///images/Bubble/NoMapData.png";

ChannelMapLoader::ChannelMapLoader(wm::rillwork::ImageView* mapImage, QObject* parent)
    : QObject(parent), m_mapImage(mapImage) {}

ChannelMapLoader::~ChannelMapLoader() { prv_dropReply(); }

double ChannelMapLoader::viewAltitude(double altitude) {
    return altitude >= 1.0 && altitude <= 10000.0 ? altitude : 1000.0;
}

void ChannelMapLoader::prv_hide() {
    if (m_mapImage) m_mapImage->setVisible(false);
}

void ChannelMapLoader::prv_dropReply() {
    if (!m_reply) return;
    disconnect(m_reply.data(), nullptr, this, nullptr);
    delete m_reply.data();
}

void ChannelMapLoader::update(const pav::Location& location, bool showMap) {
    if (!showMap) {
        prv_dropReply();
        m_searched = false;
        m_address.clear();
        prv_hide();
        return;
    }
    const QStringList address{location.country(), location.state(), location.street(), location.postalCode(),
                              location.city()};
    if (m_searched && address == m_address) return;
    prv_dropReply();
    m_searched = true;
    m_address = address;
    const QStringList providers = QtMobilitySubset::QGeoServiceProvider::availableServiceProviders();
    if (providers.isEmpty()) {
        prv_hide();
        return;
    }
    m_provider.reset(new QtMobilitySubset::QGeoServiceProvider(providers.first()));
    QtMobilitySubset::QGeoSearchManager* manager = m_provider->searchManager();
    if (!manager) {
        prv_hide();
        return;
    }
    QtMobilitySubset::QGeoAddress geoAddress;
    geoAddress.setCountry(location.country());
    geoAddress.setState(location.state());
    geoAddress.setStreet(location.street());
    geoAddress.setPostcode(location.postalCode());
    geoAddress.setCity(location.city());
    m_reply = manager->geocode(geoAddress);
    // The reply outlives its provider's manager.
    m_reply->setParent(nullptr);
    connect(m_reply.data(), &QGeoSearchReply::finished, this, &ChannelMapLoader::searchResults);
    connect(m_reply.data(), qOverload<QGeoSearchReply::Error, const QString&>(&QGeoSearchReply::error), this,
            &ChannelMapLoader::geocodeError);
}

void ChannelMapLoader::searchResults() {
    QGeoSearchReply* reply = qobject_cast<QGeoSearchReply*>(sender());
    if (!reply || reply != m_reply) return;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    const QList<QtMobilitySubset::QGeoPlace> places = reply->places();
    if (places.isEmpty()) {
        prv_hide();
        return;
    }
    const QtMobilitySubset::QGeoCoordinate coordinate = places.first().coordinate();
    auto* view = new wm::rillwork::maps::ViewProperties;
    view->setAltitude(viewAltitude(coordinate.altitude()));
    view->setLatitude(coordinate.latitude());
    view->setLongitude(coordinate.longitude());
    view->setWindow(QRect(QPoint(0, 0), QPoint(st_mapWidth - 1, st_mapHeight - 1)));
    auto* markers = new wm::platform::geo::GeoList(view);
    markers->add(new wm::platform::geo::GeoLocation(coordinate.latitude(), coordinate.longitude()));
    if (m_generator) disconnect(m_generator.data(), nullptr, this, nullptr);
    m_generator.reset(new MapImageGenerator(view, markers), [view](MapImageGenerator* generator) {
        delete generator;
        delete view;
    });
    connect(m_generator.data(), &MapImageGenerator::finished, this, &ChannelMapLoader::onMapImageGeneratorFinished);
    m_generator->start();
}

void ChannelMapLoader::geocodeError(QGeoSearchReply::Error, const QString& text) {
    QGeoSearchReply* reply = qobject_cast<QGeoSearchReply*>(sender());
    if (!reply || reply != m_reply) return;
    m_reply = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    prv_hide();
    PAV_LOG(pav::LogFilter::Warning) << "Error getting place reply: \"" << text << "\"";
}

void ChannelMapLoader::onMapImageGeneratorFinished(MapImageGenerator* generator) {
    if (m_generator) disconnect(m_generator.data(), nullptr, this, nullptr);
    if (!m_mapImage || !generator) return;
    m_mapImage->setVisible(true);
    const wm::rillwork::ImageData data = generator->imageData();
    if (prv_usable(data)) {
        m_mapImage->setImage(wm::rillwork::Image(data));
        return;
    }
    m_mapImage->resetImage();
    m_mapImage->setImageSource(QUrl(QLatin1String(noMapImage)));
}

}  // namespace pavui
