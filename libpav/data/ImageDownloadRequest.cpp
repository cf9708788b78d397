#include "pav/ImageDownloadRequest.h"

#include "pav/Log.h"
#include "pav/qstringHash.h"

#include <QtNetwork/QNetworkReply>

namespace pav {

namespace {

const QString st_sizeSegment = QStringLiteral("/img_size/");
const QString st_cloudDownload = QStringLiteral("FlashGetFile");

QString transformed(const QUrl& url, int width) {
    QString text = url.toString();
    if (width <= 0) return text;
    const QString size = QString::number(width);
    if (text.contains(st_sizeSegment)) text.replace(st_sizeSegment, QLatin1Char('/') + size + QLatin1Char('/'));
    if (text.contains(st_cloudDownload)) {
        // The wide screens get pictures twice as high as wide.
        const int height = width == 720 || width == 768 ? width * 2 : width;
        text += QStringLiteral("&transform=pavc_picture&outputMaxWidthPixels_t=") + size +
                QStringLiteral("&outputMaxHeightPixels_t=") + QString::number(height) +
                QStringLiteral("&outputQuality_t=50");
    }
    return text;
}

}  // namespace

ImageDownloadRequest::ImageDownloadRequest(const QUrl& url, int width, int height)
    : m_url(url), m_width(width), m_height(height) {}

ImageDownloadRequest::~ImageDownloadRequest() = default;

QString ImageDownloadRequest::urlText(const QUrl& url, int width) {
    PAV_LOG(LogFilter::Info) << "URL:" << url.toString();
    return transformed(url, width);
}

QNetworkRequest ImageDownloadRequest::networkRequest(const QByteArray& authentication) const {
    const QString text = transformed(m_url, m_width);
    QNetworkRequest request{QUrl(text)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (text.contains(st_cloudDownload)) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
        request.setRawHeader("X-Veridia-Svc", "pavchannel");
        request.setRawHeader("X-Veridia-Auth", authentication);
    }
    return request;
}

void ImageDownloadRequest::setUrlFromReply(const QNetworkReply& reply) {
    m_url = reply.url();
    m_width = 0;
    m_height = 0;
}

bool ImageDownloadRequest::operator==(const ImageDownloadRequest& other) const {
    return m_url == other.m_url && m_width == other.m_width && m_height == other.m_height;
}

std::uint32_t ImageDownloadRequest::hash() const { return qstringHash(transformed(m_url, m_width)); }

QByteArray ImageDownloadRequest::defaultAuthentication() {
    return QByteArrayLiteral(R"(<auth type="plumb" id="plumb:5678" token="plumb;5678;okay;31415926535897932"/>)");
}

}  // namespace pav
