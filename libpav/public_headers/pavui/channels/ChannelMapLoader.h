// The small map of a channel page: geocodes the channel's address with the first geocoding provider
// and renders a 600 x 240 map around the first place found into the page's map image. A new search
// starts only when the address changes; it aborts the previous one (its reply is deleted, so an
// older address never answers). Without a provider, a place or a usable map the image is hidden or
// shows the no-map picture. UI thread only.
#ifndef PAVUI_CHANNELMAPLOADER_H
#define PAVUI_CHANNELMAPLOADER_H

#include "pav/Location.h"
#include "platform/QtMobilitySubset/QGeoServiceProvider.h"
#include "platform/rillwork/ImageView.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QStringList>

namespace wm::rillwork {
class ImageView;
namespace maps {
class MapImageGenerator;
}
}  // namespace wm::rillwork

namespace pavui {

class ChannelMapLoader : public QObject {
    Q_OBJECT
public:
    // The image view is not owned.
    explicit ChannelMapLoader(wm::rillwork::ImageView* mapImage, QObject* parent = nullptr);
    ~ChannelMapLoader() override;

    // With showMap the location's map is shown (searched again only for a new address); without it
    // the image is hidden and a search under way is dropped.
    void update(const pav::Location& location, bool showMap);

    // The view altitude for a geocoded altitude: kept from 1 to 10000, else 1000.
    static double viewAltitude(double altitude);

    static const char* const noMapImage;

public slots:
    void searchResults();
    void geocodeError(QtMobilitySubset::QGeoSearchReply::Error error, const QString& text);
    void onMapImageGeneratorFinished(wm::rillwork::maps::MapImageGenerator* generator);

private:
    void prv_dropReply();
    void prv_hide();

    QPointer<wm::rillwork::ImageView> m_mapImage;
    QSharedPointer<QtMobilitySubset::QGeoServiceProvider> m_provider;
    QPointer<QtMobilitySubset::QGeoSearchReply> m_reply;
    QSharedPointer<wm::rillwork::maps::MapImageGenerator> m_generator;
    QStringList m_address;
    bool m_searched = false;
};

}  // namespace pavui

#endif
