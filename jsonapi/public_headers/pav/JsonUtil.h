// Helpers for callers that hold a shared writer and name members with UTF-8 C texts.
#ifndef PAV_JSONUTIL_H
#define PAV_JSONUTIL_H

#include "pav/JsonWriter.h"

namespace pav::JsonUtil {

QSharedPointer<JsonWriter> addArray(const QSharedPointer<JsonWriter>& parent, const char* name);
QSharedPointer<JsonWriter> addObject(const QSharedPointer<JsonWriter>& parent, const char* name);
void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, const QString& value);
// UTF-8 text; without it a literal would be taken as a bool.
void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, const char* value);
void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, int value);
void addAttribute(const QSharedPointer<JsonWriter>& writer, const char* name, bool value);

}  // namespace pav::JsonUtil

#endif
