// A named point on the map, and a list of them (the markers of a map image).
#ifndef WM_PLATFORM_GEO_GEOLOCATION_H
#define WM_PLATFORM_GEO_GEOLOCATION_H

#include <QList>
#include <QObject>
#include <QPointer>

namespace wm::platform::geo {

class GeoLocation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName)
public:
    GeoLocation(double latitude, double longitude, QObject* parent = nullptr)
        : QObject(parent), m_latitude(latitude), m_longitude(longitude) {}
    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    QString name() const { return m_name; }
    void setName(QString const& name) { m_name = name; }

private:
    double m_latitude;
    double m_longitude;
    QString m_name;
};

class GeoList : public QObject {
    Q_OBJECT
public:
    explicit GeoList(QObject* parent = nullptr) : QObject(parent) {}
    // Takes the location.
    void add(GeoLocation* location) {
        if (!location) return;
        location->setParent(this);
        m_locations.append(location);
    }
    int count() const { return m_locations.size(); }
    GeoLocation* at(int i) const { return m_locations.value(i); }

private:
    QList<GeoLocation*> m_locations;
};

}  // namespace wm::platform::geo

#endif
