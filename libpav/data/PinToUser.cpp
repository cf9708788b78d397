#include "pav/PinToUser.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = PinToUser::Fields;
using F = detail::Field<D>;
const F st_fields[] = {F::textField("pin", &D::pin), F::textField("userUri", &D::userUri)};

}  // namespace

PinToUser::PinToUser(const QString& pin, const QString& userUri) {
    m_d->pin = pin;
    m_d->userUri = userUri;
}

void PinToUser::readJson(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_fields);
}

void PinToUser::writeJson(const QSharedPointer<JsonWriter>& object) const {
    detail::writeFields(fields(), *object, st_fields);
}

QSharedPointer<JsonAdapter<PinToUser, QString>> PinToUser::jsonAdapter() {
    return StructJsonAdapter<PinToUser, QString>::create(QStringLiteral("pin"));
}

bool PinToUser::operator==(const PinToUser& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

}  // namespace pav
