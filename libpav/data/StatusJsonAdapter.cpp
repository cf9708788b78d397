#include "pav/StatusJsonAdapter.h"

namespace pav {

StatusType StatusJsonAdapter::fromJson(const iface::JsonReaderAttribute& element, const StatusType& base) const {
    StatusType record = base;
    record.readJson(element);
    return record;
}

void StatusJsonAdapter::toJson(const StatusType& record, const Writer& array) const {
    if (const Writer object = array->addChild(QString(), JsonWriter::Object)) record.writeJson(*object);
}

int StatusJsonAdapter::keyFromJson(const iface::JsonReaderAttribute& element) const {
    int key = 0;
    const iface::JsonReaderNode object = element.toNode();
    iface::JsonReaderAttribute(object, "id").read(key);
    return key;
}

void StatusJsonAdapter::writeKey(const int& key, const Writer& object) const {
    object->addAttribute(QStringLiteral("id"), key);
}

void StatusJsonAdapter::changesToJson(const StatusType& current, const StatusType& changed, const Writer& array) const {
    const Writer object = array->addChild(QString(), JsonWriter::Object);
    if (!object) return;
    writeKey(changed.id(), object);
    if (changed.status() != current.status()) object->addAttribute(QStringLiteral("status"), changed.status());
    if (changed.showBusy() != current.showBusy()) object->addAttribute(QStringLiteral("showBusy"), changed.showBusy());
}

}  // namespace pav
