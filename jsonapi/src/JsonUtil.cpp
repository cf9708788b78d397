#include "pav/JsonUtil.h"

namespace pav::JsonUtil {

QSharedPointer<JsonWriter> addArray(const QSharedPointer<JsonWriter>& parent, const char* name) {
    return parent->addChild(QString::fromUtf8(name), JsonWriter::Array);
}

QSharedPointer<JsonWriter> addObject(const QSharedPointer<JsonWriter>& parent, const char* name) {
    return parent->addChild(QString::fromUtf8(name), JsonWriter::Object);
}

void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, const QString& value) {
    writer->addAttribute(QString::fromUtf8(name), value);
}

void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, const char* value) {
    writer->addAttribute(QString::fromUtf8(name), value);
}

void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, int value) {
    writer->addAttribute(QString::fromUtf8(name), value);
}

void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, bool value) {
    writer->addAttribute(QString::fromUtf8(name), value);
}

}  // namespace pav::JsonUtil
