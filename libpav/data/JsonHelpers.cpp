#include "pav/JsonHelpers.h"

#include "pav/detail/RecordFields.h"

namespace pav {

bool readJsonStringList(const iface::JsonReaderAttribute& member, QStringList& out) {
    if (!member.isArray()) return false;
    const iface::JsonReaderNode array = member.toNode();
    QStringList texts;
    const int n = array.length();
    texts.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString text;
        iface::JsonReaderAttribute(array, i).read(text);
        texts.append(text);
    }
    out = texts;
    return true;
}

void writeJsonStringList(JsonWriter& writer, const QString& name, const QStringList& texts) {
    const QSharedPointer<JsonWriter> array = writer.addChild(name, JsonWriter::Array);
    if (!array) return;
    for (const QString& text : texts) array->addAttribute(QString(), text);
}

void writeJsonStringList(const QSharedPointer<JsonWriter>& writer, const QString& name, const QStringList& texts) {
    writeJsonStringList(*writer, name, texts);
}

bool readJsonNumberText(const iface::JsonReaderAttribute& member, qint64& out) {
    QString text;
    qint64 value = 0;
    if (!member.read(text) || !detail::parseDecimal(text, &value)) return false;
    out = value;
    return true;
}

}  // namespace pav
