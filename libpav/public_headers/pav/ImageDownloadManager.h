// Channel pictures fetched over HTTP as observable pictures: the default channel picture at once,
// the real one once it arrived. One download per request while somebody shows it. UI thread only.
#ifndef PAV_IMAGEDOWNLOADMANAGER_H
#define PAV_IMAGEDOWNLOADMANAGER_H

#include "iface/WeakReferenceCache.h"
#include "pav/DownloadObservable.h"
#include "pav/Downloader.h"
#include "pav/ImageDownloadRequest.h"
#include "pav/ImageTrackerObservableValue.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QUrl>

class QNetworkAccessManager;

namespace pav {

class ImageDownloadManager : public QObject {
public:
    using ImagePtr = QSharedPointer<wm::rillwork::Image>;
    using Observable = DownloadObservable<ImageDownloadRequest, ImagePtr>;
    using ImageDownloader = Downloader<ImageDownloadRequest>;

    // Reads the picture cloud's authentication value once from the settings store.
    ImageDownloadManager();
    ~ImageDownloadManager() override;
    ImageDownloadManager(const ImageDownloadManager&) = delete;
    ImageDownloadManager& operator=(const ImageDownloadManager&) = delete;

    // Tracked: the picture, or the default one while there is none.
    ImagePtr image(const QUrl& url, int width, int height);
    QExplicitlySharedDataPointer<Observable> observableFor(const ImageDownloadRequest& request);
    QExplicitlySharedDataPointer<Observable> createObservable(const ImageDownloadRequest& request);
    // A picture of the bytes; null for none.
    static ImagePtr imageFromData(const QByteArray& bytes);
    ImageDownloader& downloader() const { return *m_downloader; }

    // The settings key of the authentication value.
    static const char* const authenticationKey;

private:
    QSharedPointer<QNetworkAccessManager> m_network;
    QSharedPointer<ImageDownloader> m_downloader;
    iface::WeakReferenceCache<ImageDownloadRequest, Observable> m_cache;
    Observable::Converter m_converter;
    QExplicitlySharedDataPointer<ImageTrackerObservableValue> m_defaultPicture;
};

}  // namespace pav

#endif
