// A record's JSON form as one table of fields: the reader, the writer and the equality walk it.
// Readers take only members that are present with their JSON type; enumerations travel as the name
// of their value in the meta-enum "Type" of a holder class.
#ifndef PAV_DETAIL_RECORDFIELDS_H
#define PAV_DETAIL_RECORDFIELDS_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>

namespace pav::detail {

// The value of the name in the holder's enumeration "Type"; the fallback for any other name.
int enumValue(const QMetaObject& holder, const QString& name, int fallback);
// The name of the value; empty for a number that is no value of the enumeration.
QString enumName(const QMetaObject& holder, int value);
// Decimal text as a 64-bit number; 0 for text that is not one.
qint64 decimalValue(const QString& text);

template <class Data>
struct Field {
    // Text: JSON string. Flag: boolean. Number: number. Name: an enumeration's value by name.
    // Decimal: a 64-bit number as decimal text. Milliseconds: decimal text of milliseconds, held as
    // seconds. Custom: the row's own functions.
    // Count: a number the core sends as decimal text (its 64-bit counts); a number is taken too.
    enum Kind { Text, Flag, Number, Count, Name, Decimal, Milliseconds, Custom };

    const char* name;
    Kind kind;
    QString Data::*text = nullptr;
    bool Data::*flag = nullptr;
    int Data::*number = nullptr;
    qint64 Data::*decimal = nullptr;
    const QMetaObject* names = nullptr;
    int unknown = 0;
    void (*read)(Data&, const iface::JsonReaderAttribute&) = nullptr;
    void (*write)(const Data&, JsonWriter&) = nullptr;
    bool (*equal)(const Data&, const Data&) = nullptr;

    static Field textField(const char* name, QString Data::*member) {
        Field f{name, Text};
        f.text = member;
        return f;
    }
    static Field flagField(const char* name, bool Data::*member) {
        Field f{name, Flag};
        f.flag = member;
        return f;
    }
    static Field numberField(const char* name, int Data::*member, Kind kind = Number) {
        Field f{name, kind};
        f.number = member;
        return f;
    }
    static Field nameField(const char* name, int Data::*member, const QMetaObject& holder, int unknown) {
        Field f{name, Name};
        f.number = member;
        f.names = &holder;
        f.unknown = unknown;
        return f;
    }
    static Field decimalField(const char* name, qint64 Data::*member, Kind kind = Decimal) {
        Field f{name, kind};
        f.decimal = member;
        return f;
    }
    static Field customField(const char* name, void (*read)(Data&, const iface::JsonReaderAttribute&),
                             void (*write)(const Data&, JsonWriter&), bool (*equal)(const Data&, const Data&)) {
        Field f{name, Custom};
        f.read = read;
        f.write = write;
        f.equal = equal;
        return f;
    }
};

template <class Data, std::size_t N>
void readFields(Data& data, const iface::JsonReaderAttribute& element, const Field<Data> (&fields)[N]) {
    const iface::JsonReaderNode object = element.toNode();
    for (const Field<Data>& field : fields) {
        const iface::JsonReaderAttribute member(object, field.name);
        QString text;
        switch (field.kind) {
        case Field<Data>::Text: member.read(data.*field.text); break;
        case Field<Data>::Flag: member.read(data.*field.flag); break;
        case Field<Data>::Number: member.read(data.*field.number); break;
        case Field<Data>::Count:
            if (!member.read(data.*field.number) && member.read(text)) {
                bool ok = false;
                const int value = text.toInt(&ok);
                if (ok) data.*field.number = value;
            }
            break;
        case Field<Data>::Name:
            if (member.read(text)) data.*field.number = enumValue(*field.names, text, field.unknown);
            break;
        case Field<Data>::Decimal:
            if (member.read(text) && !text.isEmpty()) data.*field.decimal = decimalValue(text);
            break;
        case Field<Data>::Milliseconds:
            if (member.read(text) && !text.isEmpty()) data.*field.decimal = decimalValue(text) / 1000;
            break;
        case Field<Data>::Custom: field.read(data, member); break;
        }
    }
}

template <class Data, std::size_t N>
void writeFields(const Data& data, JsonWriter& object, const Field<Data> (&fields)[N]) {
    for (const Field<Data>& field : fields) {
        const QString name = QString::fromLatin1(field.name);
        switch (field.kind) {
        case Field<Data>::Text: object.addAttribute(name, data.*field.text); break;
        case Field<Data>::Flag: object.addAttribute(name, data.*field.flag); break;
        case Field<Data>::Number:
        case Field<Data>::Count: object.addAttribute(name, data.*field.number); break;
        case Field<Data>::Name: object.addAttribute(name, enumName(*field.names, data.*field.number)); break;
        case Field<Data>::Decimal: object.addAttribute(name, QString::number(data.*field.decimal)); break;
        case Field<Data>::Milliseconds: object.addAttribute(name, QString::number(data.*field.decimal * 1000)); break;
        case Field<Data>::Custom: field.write(data, object); break;
        }
    }
}

template <class Data, std::size_t N>
bool fieldsEqual(const Data& a, const Data& b, const Field<Data> (&fields)[N]) {
    for (const Field<Data>& field : fields) {
        bool same = true;
        switch (field.kind) {
        case Field<Data>::Text: same = a.*field.text == b.*field.text; break;
        case Field<Data>::Flag: same = a.*field.flag == b.*field.flag; break;
        case Field<Data>::Number:
        case Field<Data>::Count:
        case Field<Data>::Name: same = a.*field.number == b.*field.number; break;
        case Field<Data>::Decimal:
        case Field<Data>::Milliseconds: same = a.*field.decimal == b.*field.decimal; break;
        case Field<Data>::Custom: same = field.equal(a, b); break;
        }
        if (!same) return false;
    }
    return true;
}

}  // namespace pav::detail

#endif
