// The elements of the core's list "global", keyed by "name": each global the UI knows has its own
// form of "value" (see the table in the source); other globals keep the value they held.
#ifndef PAV_GLOBALVARSJSONADAPTER_H
#define PAV_GLOBALVARSJSONADAPTER_H

#include "pav/Contact.h"
#include "pav/GlobalVar.h"
#include "pav/JsonAdapter.h"

#include <QtCore/QSharedPointer>

namespace pav {

class GlobalVarsJsonAdapter : public JsonAdapter<GlobalVar, QString> {
public:
    GlobalVarsJsonAdapter();

    GlobalVar fromJson(const iface::JsonReaderAttribute& element, const GlobalVar& base) const override;
    // One object: "name", then "value" in the global's form; only "name" for an unknown global.
    void toJson(const GlobalVar& record, const Writer& array) const override;
    QString key(const GlobalVar& record) const override { return record.name; }
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override;
    void writeKey(const QString& key, const Writer& object) const override;

    // The contact a "profile" value is read into.
    const JsonAdapter<Contact, QString>& contactAdapter() const { return *m_contacts; }

private:
    QSharedPointer<JsonAdapter<Contact, QString>> m_contacts;
};

}  // namespace pav

#endif
