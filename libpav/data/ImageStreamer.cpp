#include "pav/ImageStreamer.h"

#include "pav/Log.h"

namespace pav {

ImageStreamer::ImageStreamer(QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue, Request request,
                             Version version)
    : m_stream(std::move(stream)),
      m_cache([this](const QString& key) { return createObservable(key); }),
      m_converter(&ImageStreamer::createImageFromBytes),
      m_request(std::move(request)),
      m_version(std::move(version)),
      m_queue(std::move(queue)) {}

ImageStreamer::~ImageStreamer() = default;

ImageStreamer::ImagePtr ImageStreamer::image(const QString& key) {
    const QExplicitlySharedDataPointer<Observable> observable = m_cache.get(key);
    iface::ObservableTracker::noteRead(observable.data());
    return observable->value();
}

QExplicitlySharedDataPointer<ImageStreamer::Observable> ImageStreamer::createObservable(const QString& key) {
    const Request request = m_request;
    const Version version = m_version;
    return QExplicitlySharedDataPointer<Observable>(new Observable(
        m_stream, m_queue, m_converter, [request, key] { return request(key); },
        [version, key] { return version(key); }, ImagePtr()));
}

ImageStreamer::ImagePtr ImageStreamer::createImageFromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        PAV_LOG(LogFilter::Warning) << "createImage, empty byte array";
        return ImagePtr();
    }
    return ImagePtr(new wm::rillwork::Image(bytes));
}

}  // namespace pav
