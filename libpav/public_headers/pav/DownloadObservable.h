// The value a download makes: the failure value until the download finished, then what the bytes
// convert to (or the failure value again when it failed). Releasing it stops listening, and the
// last listener gone aborts the download.
#ifndef PAV_DOWNLOADOBSERVABLE_H
#define PAV_DOWNLOADOBSERVABLE_H

#include "iface/ObservableValueImpl.h"
#include "pav/Downloader.h"

#include <QtCore/QByteArray>
#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <boost/function.hpp>

namespace pav {

template <class Request, class Value>
class DownloadObservable : public iface::ObservableValueImpl<Value> {
public:
    using Converter = boost::function<Value(QByteArray)>;

    DownloadObservable(const Request& request, QSharedPointer<Downloader<Request>> downloader, Converter converter,
                       const Value& failureValue)
        : iface::ObservableValueImpl<Value>(failureValue),
          m_key(request.key()),
          m_downloader(std::move(downloader)),
          m_converter(std::move(converter)),
          m_failureValue(failureValue) {
        m_downloader->download(request, this,
                               [this](const QByteArray& bytes, int result) { onDownloadComplete(bytes, result); });
    }
    ~DownloadObservable() override {
        if (!m_key.isEmpty()) m_downloader->release(m_key, this);
    }
    DownloadObservable(const DownloadObservable&) = delete;
    DownloadObservable& operator=(const DownloadObservable&) = delete;

    QString className() const override { return QStringLiteral("DownloadObservable"); }

    void onDownloadComplete(const QByteArray& bytes, int result) {
        const QExplicitlySharedDataPointer<DownloadObservable> hold(this);
        this->setValue(result == DownloadResult::Success ? m_converter(bytes) : m_failureValue);
    }

private:
    QString m_key;
    QSharedPointer<Downloader<Request>> m_downloader;
    Converter m_converter;
    Value m_failureValue;
};

}  // namespace pav

#endif
