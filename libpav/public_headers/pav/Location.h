// A place shared in a chat or held by a channel: twelve texts, numbers among them kept as the text
// they travel as. Implicitly shared (copied on write).
#ifndef PAV_LOCATION_H
#define PAV_LOCATION_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

// Empty, not null, by default.
struct LocationFields : QSharedData {
    QString id{QStringLiteral("")};
    QString uiId{QStringLiteral("")};
    QString latitude{QStringLiteral("")};
    QString longitude{QStringLiteral("")};
    QString altitude{QStringLiteral("")};
    QString horizontalAccuracy{QStringLiteral("")};
    QString name{QStringLiteral("")};
    QString country{QStringLiteral("")};
    QString state{QStringLiteral("")};
    QString city{QStringLiteral("")};
    QString street{QStringLiteral("")};
    QString postalCode{QStringLiteral("")};
};

class Location : public detail::SharedRecord<LocationFields> {
public:
    using Fields = LocationFields;

    Location() = default;
    Location(const QString& id, const QString& uiId, const QString& latitude, const QString& longitude,
             const QString& altitude, const QString& horizontalAccuracy, const QString& name, const QString& country,
             const QString& state, const QString& city, const QString& street, const QString& postalCode);
    Location(const Location&) = default;
    Location& operator=(const Location&) = default;
    virtual ~Location() = default;

    const QString& id() const { return m_d->id; }
    const QString& uiId() const { return m_d->uiId; }
    const QString& latitude() const { return m_d->latitude; }
    const QString& longitude() const { return m_d->longitude; }
    const QString& altitude() const { return m_d->altitude; }
    const QString& horizontalAccuracy() const { return m_d->horizontalAccuracy; }
    const QString& name() const { return m_d->name; }
    const QString& country() const { return m_d->country; }
    const QString& state() const { return m_d->state; }
    const QString& city() const { return m_d->city; }
    const QString& street() const { return m_d->street; }
    const QString& postalCode() const { return m_d->postalCode; }

    void setId(const QString& id) { m_d->id = id; }
    void setUiId(const QString& uiId) { m_d->uiId = uiId; }
    void setLatitude(const QString& latitude) { m_d->latitude = latitude; }
    void setLongitude(const QString& longitude) { m_d->longitude = longitude; }
    void setAltitude(const QString& altitude) { m_d->altitude = altitude; }
    void setHorizontalAccuracy(const QString& accuracy) { m_d->horizontalAccuracy = accuracy; }
    void setName(const QString& name) { m_d->name = name; }
    void setCountry(const QString& country) { m_d->country = country; }
    void setState(const QString& state) { m_d->state = state; }
    void setCity(const QString& city) { m_d->city = city; }
    void setStreet(const QString& street) { m_d->street = street; }
    void setPostalCode(const QString& postalCode) { m_d->postalCode = postalCode; }

    // The twelve members, each when present as a string.
    void readJson(const iface::JsonReaderAttribute& element);
    // All twelve members as strings.
    void writeJson(const QSharedPointer<JsonWriter>& object) const;
    // All but "id" (a place the UI shares has none yet).
    void writeSharedPlace(JsonWriter& object) const;

    bool operator==(const Location& other) const;
    bool operator!=(const Location& other) const { return !(*this == other); }
};

inline void fromJson(Location& record, const iface::JsonReaderAttribute& element) { record.readJson(element); }
// As a list element: the shared place.
inline void toJson(const Location& record, const QSharedPointer<JsonWriter>& object) {
    record.writeSharedPlace(*object);
}
inline QString recordKey(const Location& record) { return record.id(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::Location)

#endif
