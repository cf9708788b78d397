// The adapter of the groups service's list "global", keyed by the variable's "name". Each known
// variable reads its members of "value" over the previous value; an element without a "value"
// object, or of an unknown name, leaves the value as it was.
#ifndef PAV_GROUPGLOBALVARSJSONADAPTER_H
#define PAV_GROUPGLOBALVARSJSONADAPTER_H

#include "pav/GlobalVar.h"
#include "pav/JsonAdapter.h"

namespace pav {

class GroupGlobalVarsJsonAdapter : public JsonAdapter<GlobalVar, QString> {
public:
    GlobalVar fromJson(const iface::JsonReaderAttribute& element, const GlobalVar& base) const override;
    // "name" and "value" as text (empty for a map), straight into the writer given.
    void toJson(const GlobalVar& record, const Writer& writer) const override;
    QString key(const GlobalVar& record) const override { return record.name; }
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override;
    void writeKey(const QString& key, const Writer& object) const override;
};

}  // namespace pav

#endif
