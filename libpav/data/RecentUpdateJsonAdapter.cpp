#include "pav/RecentUpdateJsonAdapter.h"

namespace pav {

void RecentUpdateJsonAdapter::changesToJson(const RecentUpdate& current, const RecentUpdate& changed,
                                            const Writer& array) const {
    const Writer object = array->addChild(QString(), JsonWriter::Object);
    if (!object) return;
    object->addAttribute(QStringLiteral("id"), current.id());
    if (changed.read() != current.read()) object->addAttribute(QStringLiteral("read"), changed.read());
    const struct {
        const char* name;
        QString (*value)(const RecentUpdate&);
    } texts[] = {
        {"newData", [](const RecentUpdate& r) { return r.newData(); }},
        {"oldData", [](const RecentUpdate& r) { return r.oldData(); }},
        {"tpaUri", [](const RecentUpdate& r) { return r.tpaUri(); }},
        {"timestamp", [](const RecentUpdate& r) { return QString::number(r.timestamp()); }},
        {"type", [](const RecentUpdate& r) { return r.type(); }},
        {"userUri", [](const RecentUpdate& r) { return r.userUri(); }},
    };
    for (const auto& text : texts) {
        const QString value = text.value(changed);
        if (value != text.value(current)) object->addAttribute(QString::fromLatin1(text.name), value);
    }
}

}  // namespace pav
