#include "pav/Category.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

// The members in writing order.
struct Members {
    bool canDelete;
    int id;
    QString name;
};
using F = detail::Field<Members>;
const F st_fields[] = {F::flagField("canDelete", &Members::canDelete), F::numberField("id", &Members::id),
                       F::textField("name", &Members::name)};

}  // namespace

void fromJson(Category& record, const iface::JsonReaderAttribute& element) {
    Members members{record.m_canDelete, record.m_id, record.m_name};
    detail::readFields(members, element, st_fields);
    record = Category(members.id, members.name, members.canDelete);
}

void toJson(const Category& record, const QSharedPointer<JsonWriter>& object) {
    const Members members{record.canDelete(), record.id(), record.name()};
    detail::writeFields(members, *object, st_fields);
}

}  // namespace pav
