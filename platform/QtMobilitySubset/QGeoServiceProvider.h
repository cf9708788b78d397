// Geocoding: providers (none unless a test names some), a search manager whose replies finish
// on the next turn with the scripted places or error. Nothing reaches a network.
#ifndef QTMOBILITYSUBSET_QGEOSERVICEPROVIDER_H
#define QTMOBILITYSUBSET_QGEOSERVICEPROVIDER_H

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <limits>

namespace QtMobilitySubset {

class QGeoCoordinate {
public:
    QGeoCoordinate() = default;
    QGeoCoordinate(double latitude, double longitude) : m_latitude(latitude), m_longitude(longitude) {}
    bool isValid() const { return m_latitude >= -90 && m_latitude <= 90 && m_longitude >= -180 && m_longitude <= 180; }
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    QGeoCoordinate(double latitude, double longitude, double altitude)
        : m_latitude(latitude), m_longitude(longitude), m_altitude(altitude) {}
    // NaN when not given.
    double altitude() const { return m_altitude; }

private:
    double m_latitude = std::numeric_limits<double>::quiet_NaN();
    double m_longitude = std::numeric_limits<double>::quiet_NaN();
    double m_altitude = std::numeric_limits<double>::quiet_NaN();
};

class QGeoAddress {
public:
    QString country() const { return m_country; }
    void setCountry(QString const& country) { m_country = country; }
    QString state() const { return m_state; }
    void setState(QString const& state) { m_state = state; }
    QString city() const { return m_city; }
    void setCity(QString const& city) { m_city = city; }
    QString street() const { return m_street; }
    void setStreet(QString const& street) { m_street = street; }
    QString postcode() const { return m_postcode; }
    void setPostcode(QString const& postcode) { m_postcode = postcode; }
    bool isEmpty() const { return (m_country + m_state + m_city + m_street + m_postcode).isEmpty(); }

private:
    QString m_country, m_state, m_city, m_street, m_postcode;
};

class QGeoPlace {
public:
    QGeoCoordinate coordinate() const { return m_coordinate; }
    void setCoordinate(QGeoCoordinate const& coordinate) { m_coordinate = coordinate; }
    QGeoAddress address() const { return m_address; }
    void setAddress(QGeoAddress const& address) { m_address = address; }

private:
    QGeoCoordinate m_coordinate;
    QGeoAddress m_address;
};

class QGeoSearchReply : public QObject {
    Q_OBJECT
public:
    enum Error {
        NoError = 0,
        EngineNotSetError = 1,
        CommunicationError = 2,
        ParseError = 3,
        UnsupportedOptionError = 4,
        CombinationError = 5,
        UnknownError = 6
    };

    explicit QGeoSearchReply(QObject* parent = nullptr) : QObject(parent) {}
    bool isFinished() const { return m_finished; }
    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    QList<QGeoPlace> places() const { return m_places; }

signals:
    void finished();
    void error(QtMobilitySubset::QGeoSearchReply::Error error, const QString& errorString);

private:
    friend class QGeoSearchManager;
    bool m_finished = false;
    Error m_error = NoError;
    QString m_errorString;
    QList<QGeoPlace> m_places;
};

class QGeoSearchManager : public QObject {
    Q_OBJECT
public:
    explicit QGeoSearchManager(QObject* parent = nullptr) : QObject(parent) {}
    // The caller owns the reply; it finishes on the next turn.
    QGeoSearchReply* geocode(QGeoAddress const& address);

    // Test hooks: what the next geocode answers; the addresses asked for.
    static void setNextPlaces(QList<QGeoPlace> const& places);
    static void setNextError(int error, QString const& text);
    static QList<QGeoAddress> requests();

signals:
    void finished(QtMobilitySubset::QGeoSearchReply* reply);
};

class QGeoServiceProvider {
public:
    explicit QGeoServiceProvider(QString const& providerName, QVariantMap const& parameters = QVariantMap());
    ~QGeoServiceProvider();
    QGeoServiceProvider(QGeoServiceProvider const&) = delete;
    QGeoServiceProvider& operator=(QGeoServiceProvider const&) = delete;

    // Empty unless a test sets some.
    static QStringList availableServiceProviders();
    static void setAvailableServiceProviders(QStringList const& providers);
    // Null for a provider that is not available.
    QGeoSearchManager* searchManager() const { return m_manager; }

private:
    QGeoSearchManager* m_manager = nullptr;
};

}  // namespace QtMobilitySubset

#endif
