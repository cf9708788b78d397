// Opens the system's map at a location: recorded (invocations()) instead of launched.
#ifndef WM_PLATFORM_LOCATIONMAPINVOKER_H
#define WM_PLATFORM_LOCATIONMAPINVOKER_H

#include <QObject>
#include <QVariantMap>

namespace wm::platform {

class LocationMapInvoker : public QObject {
    Q_OBJECT
    Q_PROPERTY(double locationLatitude READ locationLatitude WRITE setLocationLatitude)
    Q_PROPERTY(double locationLongitude READ locationLongitude WRITE setLocationLongitude)
    Q_PROPERTY(QString locationName READ locationName WRITE setLocationName)
    Q_PROPERTY(bool geocodeLocationEnabled READ geocodeLocationEnabled WRITE setGeocodeLocationEnabled)
public:
    explicit LocationMapInvoker(QObject* parent = nullptr) : QObject(parent) {}
    double locationLatitude() const { return m_latitude; }
    void setLocationLatitude(double latitude) { m_latitude = latitude; }
    double locationLongitude() const { return m_longitude; }
    void setLocationLongitude(double longitude) { m_longitude = longitude; }
    QString locationName() const { return m_name; }
    void setLocationName(QString const& name) { m_name = name; }
    bool geocodeLocationEnabled() const { return m_geocode; }
    void setGeocodeLocationEnabled(bool enabled) { m_geocode = enabled; }

    Q_INVOKABLE void go();

    // Test hook: each go() as a map of the four properties, oldest first.
    static QList<QVariantMap> invocations();
    static void clearInvocations();

private:
    double m_latitude = 0;
    double m_longitude = 0;
    QString m_name;
    bool m_geocode = false;
};

}  // namespace wm::platform

#endif
