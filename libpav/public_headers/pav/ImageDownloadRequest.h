// A picture of the picture cloud at a wanted size: the URL it is fetched from (scaled on the server
// where the URL allows it) and the headers of that fetch.
#ifndef PAV_IMAGEDOWNLOADREQUEST_H
#define PAV_IMAGEDOWNLOADREQUEST_H

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkRequest>

#include <cstdint>

class QNetworkReply;

namespace pav {

class ImageDownloadRequest {
public:
    ImageDownloadRequest() = default;
    // A width of 0 or less leaves the URL as it is; the height only tells requests apart.
    ImageDownloadRequest(const QUrl& url, int width, int height);
    virtual ~ImageDownloadRequest();

    const QUrl& url() const { return m_url; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // The URL as text, "/img_size/" segments replaced by the width and picture-cloud downloads
    // asking for a scaled copy; logs the URL.
    static QString urlText(const QUrl& url, int width);
    // This request's URL text: what downloads are keyed by.
    QString key() const { return urlText(m_url, m_width); }
    // Picture-cloud downloads carry the service and this authentication value.
    QNetworkRequest networkRequest(const QByteArray& authentication) const;
    // The request whose URL the reply has, at width 0.
    void setUrlFromReply(const QNetworkReply& reply);
    bool operator==(const ImageDownloadRequest& other) const;
    bool operator!=(const ImageDownloadRequest& other) const { return !(*this == other); }
    // Over the URL text.
    std::uint32_t hash() const;

    // The authentication value when the settings store names none.
    static QByteArray defaultAuthentication();

private:
    QUrl m_url;
    int m_width = 0;
    int m_height = 0;
};

inline uint qHash(const ImageDownloadRequest& request, uint seed = 0) { return request.hash() ^ seed; }

}  // namespace pav

#endif
