#include "pav/ImageDownloadManager.h"

#include "iface/ObservableTracker.h"

#include <QtCore/QSettings>
#include <QtNetwork/QNetworkAccessManager>

namespace pav {

const char* const ImageDownloadManager::authenticationKey = "pictureCloudAuth";

namespace {

QByteArray authentication() {
    const QSettings settings(QStringLiteral("ORV"), QStringLiteral("PAV"));
    const QVariant value = settings.value(QLatin1String(ImageDownloadManager::authenticationKey));
    return value.isValid() ? value.toString().toUtf8() : ImageDownloadRequest::defaultAuthentication();
}

}  // namespace

ImageDownloadManager::ImageDownloadManager()
    : m_network(new QNetworkAccessManager),
      m_downloader(new ImageDownloader(m_network, authentication())),
      m_cache([this](const ImageDownloadRequest& request) { return createObservable(request); }),
      m_converter(&ImageDownloadManager::imageFromData),
      m_defaultPicture(new ImageTrackerObservableValue(QStringLiteral("asset:///images/Channels/defaultChannel.png"))) {
}

ImageDownloadManager::~ImageDownloadManager() = default;

ImageDownloadManager::ImagePtr ImageDownloadManager::image(const QUrl& url, int width, int height) {
    iface::ObservableTracker::noteRead(m_defaultPicture.data());
    if (url.isEmpty()) return m_defaultPicture->get();
    const QExplicitlySharedDataPointer<Observable> observable = observableFor(ImageDownloadRequest(url, width, height));
    iface::ObservableTracker::noteRead(observable.data());
    const ImagePtr picture = observable->get();
    return picture ? picture : m_defaultPicture->get();
}

QExplicitlySharedDataPointer<ImageDownloadManager::Observable> ImageDownloadManager::observableFor(
    const ImageDownloadRequest& request) {
    return m_cache.get(request);
}

QExplicitlySharedDataPointer<ImageDownloadManager::Observable> ImageDownloadManager::createObservable(
    const ImageDownloadRequest& request) {
    return QExplicitlySharedDataPointer<Observable>(new Observable(request, m_downloader, m_converter, ImagePtr()));
}

ImageDownloadManager::ImagePtr ImageDownloadManager::imageFromData(const QByteArray& bytes) {
    return bytes.isEmpty() ? ImagePtr() : ImagePtr(new wm::rillwork::Image(bytes));
}

}  // namespace pav
