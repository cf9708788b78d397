// One streamed image per key (a user URI, a box id) while someone shows it: the image is fetched
// again whenever the key's version changes. UI thread only.
#ifndef PAV_IMAGESTREAMER_H
#define PAV_IMAGESTREAMER_H

#include "iface/WeakReferenceCache.h"
#include "pav/StreamedObservable.h"
#include "platform/rillwork/Image.h"

#include <QtCore/QByteArray>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pav {

class JsonStream;
class StreamQueue;

class ImageStreamer {
public:
    using ImagePtr = QSharedPointer<wm::rillwork::Image>;
    using Observable = StreamedObservable<ImagePtr>;
    using Converter = boost::function<ImagePtr(QByteArray)>;
    // Sends the request for the key's bytes with a fresh stream id of the JSON stream; answers the id.
    using Request = boost::function<QString(QString key)>;
    // The key's version text; empty when the key has no image.
    using Version = boost::function<QString(QString key)>;

    ImageStreamer(QSharedPointer<JsonStream> stream, QSharedPointer<StreamQueue> queue, Request request,
                  Version version);
    virtual ~ImageStreamer();
    ImageStreamer(const ImageStreamer&) = delete;
    ImageStreamer& operator=(const ImageStreamer&) = delete;

    // For observables made from now on.
    void setConverter(Converter converter) { m_converter = std::move(converter); }
    // The key's image, read tracked: a computation that calls this keeps the key's observable.
    ImagePtr image(const QString& key);
    QExplicitlySharedDataPointer<Observable> createObservable(const QString& key);
    // A null pointer (and a log line) for no bytes.
    static ImagePtr createImageFromBytes(const QByteArray& bytes);

private:
    QSharedPointer<JsonStream> m_stream;
    iface::WeakReferenceCache<QString, Observable> m_cache;
    Converter m_converter;
    Request m_request;
    Version m_version;
    QSharedPointer<StreamQueue> m_queue;
};

}  // namespace pav

#endif
