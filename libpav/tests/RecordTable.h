// Test helper for the record tables: an element read over a base record and written again, every
// written text also handed to Python's json at the program's end.
#ifndef PAV_LIBPAV_TESTS_RECORDTABLE_H
#define PAV_LIBPAV_TESTS_RECORDTABLE_H

#include "jsonapi/tests/JsonText.h"
#include "jsonapi/tests/ListPipe.h"

#include <gtest/gtest.h>

namespace pav::test {

template <class T>
QString writtenRecord(const T& record) {
    const QString text = writtenObject([&](const QSharedPointer<JsonWriter>& w) { toJson(record, w); });
    noteRequestTexts({text});
    return text;
}

// The record read from the element over the record read from the base, written again. Copies
// of the base keep their values: a reader detaches first.
template <class T>
QString readOverBase(const QString& base, const QString& element) {
    T record;
    if (!base.isEmpty()) fromJson(record, JsonText(base).element());
    const T before = record;
    fromJson(record, JsonText(element).element());
    T again;
    if (!base.isEmpty()) fromJson(again, JsonText(base).element());
    EXPECT_EQ(writtenRecord(before), writtenRecord(again));
    return writtenRecord(record);
}

// The record from the element, written and read back: equal.
template <class T>
void expectRoundTrip(const QString& element) {
    T record;
    fromJson(record, JsonText(element).element());
    T again;
    fromJson(again, JsonText(writtenRecord(record)).element());
    EXPECT_TRUE(again == record) << element.toStdString() << " -> " << writtenRecord(record).toStdString();
}

}  // namespace pav::test

#endif
