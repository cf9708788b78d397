#include "pav/ChannelOwnerProfile.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = ChannelOwnerProfile::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("name", &D::name),
    F::textField("businessName", &D::businessName),
    F::textField("emailAddress", &D::emailAddress),
    F::textField("secondaryEmailAddress", &D::secondaryEmailAddress),
    F::textField("phoneNumber", &D::phoneNumber),
};
// Members of "address".
const F st_address[] = {
    F::textField("street", &D::street),   F::textField("city", &D::city),
    F::textField("region", &D::region),   F::textField("postalCode", &D::postalCode),
    F::textField("country", &D::country),
};

}  // namespace

bool ChannelOwnerProfile::operator==(const ChannelOwnerProfile& other) const {
    return sharesData(other) ||
           (detail::fieldsEqual(*m_d, *other.m_d, st_fields) && detail::fieldsEqual(*m_d, *other.m_d, st_address));
}

void fromJson(ChannelOwnerProfile& record, const iface::JsonReaderAttribute& element) {
    D& data = record.editFields();
    detail::readFields(data, element, st_fields);
    const iface::JsonReaderNode object = element.toNode();
    // An element without "address" keeps the address.
    detail::readFields(data, iface::JsonReaderAttribute(object, "address"), st_address);
}

void toJson(const ChannelOwnerProfile& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
    if (const QSharedPointer<JsonWriter> address = object->addChild(QStringLiteral("address"), JsonWriter::Object))
        detail::writeFields(record.fields(), *address, st_address);
}

}  // namespace pav
