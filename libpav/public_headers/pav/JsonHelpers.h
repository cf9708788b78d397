// Members that several records share the form of: arrays of texts and numbers sent as decimal text.
#ifndef PAV_JSONHELPERS_H
#define PAV_JSONHELPERS_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"

#include <QtCore/QStringList>

namespace pav {

// When the member is an array: out becomes its texts in order (an element that is no text gives an
// empty entry) and the answer is true. Otherwise out is kept and the answer false.
bool readJsonStringList(const iface::JsonReaderAttribute& member, QStringList& out);
// An array called name holding the texts in order.
void writeJsonStringList(JsonWriter& writer, const QString& name, const QStringList& texts);
void writeJsonStringList(const QSharedPointer<JsonWriter>& writer, const QString& name, const QStringList& texts);
// When the member is a text holding a base-10 signed 64-bit number (the whole text, within range):
// out becomes it and the answer is true. Otherwise out is kept and the answer false.
bool readJsonNumberText(const iface::JsonReaderAttribute& member, qint64& out);

}  // namespace pav

#endif
