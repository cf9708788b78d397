#include "pav/Tpa.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Tpa::Fields;
using F = detail::Field<D>;

// The core writes the id as a JSON number; text is taken too.
void readPcid(D& d, const iface::JsonReaderAttribute& member) {
    long number = 0;
    if (!member.read(d.pcid) && member.read(number)) d.pcid = QString::number(number);
}
void writePcid(const D& d, JsonWriter& object) { object.addAttribute(QStringLiteral("pcid"), d.pcid); }
bool equalPcid(const D& a, const D& b) { return a.pcid == b.pcid; }

const F st_fields[] = {
    F::textField("uri", &D::uri),
    F::customField("pcid", readPcid, writePcid, equalPcid),
    F::flagField("isInternal", &D::isInternal),
    F::textField("gid", &D::gid),
    F::textField("appAuthor", &D::appAuthor),
    F::textField("appIcon", &D::appIcon),
    F::textField("appName", &D::appName),
    F::flagField("ignoreJoin", &D::ignoreJoin),
    F::flagField("ignoreDownload", &D::ignoreDownload),
    F::textField("bazaarlyId", &D::bazaarlyId),
};

}  // namespace

Tpa::Tpa(const QString& uri, const QString& appName, const QString& pcid, const QString& gid, const QString& appAuthor,
         const QString& appIcon, bool ignoreJoin, bool ignoreDownload, const QString& bazaarlyId, bool isInternal) {
    D& d = editFields();
    d.uri = uri;
    d.appName = appName;
    d.pcid = pcid;
    d.gid = gid;
    d.appAuthor = appAuthor;
    d.appIcon = appIcon;
    d.ignoreJoin = ignoreJoin;
    d.ignoreDownload = ignoreDownload;
    d.bazaarlyId = bazaarlyId;
    d.isInternal = isInternal;
}

bool Tpa::operator==(const Tpa& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void Tpa::loadFromJSON(const iface::JsonReaderAttribute& element) {
    detail::readFields(editFields(), element, st_fields);
}

void fromJson(Tpa& record, const iface::JsonReaderAttribute& element) { record.loadFromJSON(element); }

void toJson(const Tpa& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
