#include "pav/Location.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Location::Fields;
using F = detail::Field<D>;
const F st_id[] = {F::textField("id", &D::id)};
// The members after "id", in their order.
const F st_place[] = {
    F::textField("uiId", &D::uiId),
    F::textField("latitude", &D::latitude),
    F::textField("longitude", &D::longitude),
    F::textField("altitude", &D::altitude),
    F::textField("horizontalAccuracy", &D::horizontalAccuracy),
    F::textField("name", &D::name),
    F::textField("country", &D::country),
    F::textField("state", &D::state),
    F::textField("city", &D::city),
    F::textField("street", &D::street),
    F::textField("postalCode", &D::postalCode),
};

}  // namespace

Location::Location(const QString& id, const QString& uiId, const QString& latitude, const QString& longitude,
                   const QString& altitude, const QString& horizontalAccuracy, const QString& name,
                   const QString& country, const QString& state, const QString& city, const QString& street,
                   const QString& postalCode) {
    D& d = editFields();
    d.id = id;
    d.uiId = uiId;
    d.latitude = latitude;
    d.longitude = longitude;
    d.altitude = altitude;
    d.horizontalAccuracy = horizontalAccuracy;
    d.name = name;
    d.country = country;
    d.state = state;
    d.city = city;
    d.street = street;
    d.postalCode = postalCode;
}

void Location::readJson(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_id);
    detail::readFields(editFields(), element, st_place);
}

void Location::writeJson(const QSharedPointer<JsonWriter>& object) const {
    detail::writeFields(fields(), *object, st_id);
    writeSharedPlace(*object);
}

void Location::writeSharedPlace(JsonWriter& object) const { detail::writeFields(fields(), object, st_place); }

bool Location::operator==(const Location& other) const {
    return sharesData(other) ||
           (detail::fieldsEqual(*m_d, *other.m_d, st_id) && detail::fieldsEqual(*m_d, *other.m_d, st_place));
}

}  // namespace pav
