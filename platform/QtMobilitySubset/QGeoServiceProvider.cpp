#include "platform/QtMobilitySubset/QGeoServiceProvider.h"

#include <QTimer>

namespace QtMobilitySubset {

namespace {

struct Geo {
    QStringList providers;
    QList<QGeoPlace> nextPlaces;
    int nextError = QGeoSearchReply::NoError;
    QString nextErrorText;
    QList<QGeoAddress> requests;
};

Geo& prv_geo() {
    static Geo st_geo;
    return st_geo;
}

}  // namespace

QGeoSearchReply* QGeoSearchManager::geocode(QGeoAddress const& address) {
    Geo& geo = prv_geo();
    geo.requests.append(address);
    auto* reply = new QGeoSearchReply;
    QList<QGeoPlace> places = geo.nextPlaces;
    int failure = geo.nextError;
    QString text = geo.nextErrorText;
    geo.nextPlaces.clear();
    geo.nextError = QGeoSearchReply::NoError;
    geo.nextErrorText.clear();
    QTimer::singleShot(0, reply, [this, reply, places, failure, text] {
        reply->m_finished = true;
        reply->m_places = places;
        reply->m_error = QGeoSearchReply::Error(failure);
        reply->m_errorString = text;
        if (failure != QGeoSearchReply::NoError) emit reply->error(reply->m_error, text);
        emit reply->finished();
        emit finished(reply);
    });
    return reply;
}

void QGeoSearchManager::setNextPlaces(QList<QGeoPlace> const& places) { prv_geo().nextPlaces = places; }

void QGeoSearchManager::setNextError(int error, QString const& text) {
    prv_geo().nextError = error;
    prv_geo().nextErrorText = text;
}

QList<QGeoAddress> QGeoSearchManager::requests() { return prv_geo().requests; }

QGeoServiceProvider::QGeoServiceProvider(QString const& providerName, QVariantMap const&) {
    if (prv_geo().providers.contains(providerName)) m_manager = new QGeoSearchManager;
}

QGeoServiceProvider::~QGeoServiceProvider() { delete m_manager; }

QStringList QGeoServiceProvider::availableServiceProviders() { return prv_geo().providers; }
void QGeoServiceProvider::setAvailableServiceProviders(QStringList const& providers) {
    prv_geo().providers = providers;
}

}  // namespace QtMobilitySubset
