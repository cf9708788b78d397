// The adapter of the core's list "status": keyed by the number member "id"; a change carries the
// id and, of the rest, only a changed text or busy flag (never the read-only flag).
#ifndef PAV_STATUSJSONADAPTER_H
#define PAV_STATUSJSONADAPTER_H

#include "pav/JsonAdapter.h"
#include "pav/StatusType.h"

namespace pav {

class StatusJsonAdapter : public JsonAdapter<StatusType, int> {
public:
    static QSharedPointer<JsonAdapter<StatusType, int>> create() {
        return QSharedPointer<JsonAdapter<StatusType, int>>(new StatusJsonAdapter);
    }

    StatusType fromJson(const iface::JsonReaderAttribute& element, const StatusType& base) const override;
    void toJson(const StatusType& record, const Writer& array) const override;
    int key(const StatusType& record) const override { return record.id(); }
    // 0 when the element has no number "id".
    int keyFromJson(const iface::JsonReaderAttribute& element) const override;
    void writeKey(const int& key, const Writer& object) const override;
    void changesToJson(const StatusType& current, const StatusType& changed, const Writer& array) const override;
};

}  // namespace pav

#endif
