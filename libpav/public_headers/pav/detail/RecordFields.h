// A record's JSON form as one table of fields: the reader, the writer and the equality walk it.
// Readers take only members that are present with their JSON type; enumerations travel as the name
// of their value in the meta-enum "Type" of a holder class.
#ifndef PAV_DETAIL_RECORDFIELDS_H
#define PAV_DETAIL_RECORDFIELDS_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonHelpers.h"
#include "pav/JsonWriter.h"

#include <QtCore/QMetaObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav::detail {

// The value of the name in the holder's enumeration "Type"; the fallback for any other name.
int enumValue(const QMetaObject& holder, const QString& name, int fallback);
// The name of the value; empty for a number that is no value of the enumeration.
QString enumName(const QMetaObject& holder, int value);
// The whole text as a base-10 number within range (signed, or unsigned then held in the 64 bits);
// false for anything else.
bool parseDecimal(const QString& text, qint64* value, bool isUnsigned = false);
// Decimal text as a 64-bit number; 0 for text that is not one.
qint64 decimalValue(const QString& text, bool isUnsigned = false);

template <class Data>
struct Field {
    // Text: JSON string. Flag: boolean. Number: number. Name: an enumeration's value by name.
    // Count: a number the core sends as decimal text (its 64-bit counts); a number is taken too.
    // Decimal: a 64-bit number as decimal text; empty text keeps the field, other text that is no
    // number gives 0. DecimalText: the same, and empty text gives 0. NumberText: only text that
    // is a number changes the field. Milliseconds: Decimal of milliseconds, held as seconds.
    // TextList: an array of texts that replaces the list. Custom: the row's own functions.
    enum Kind { Text, Flag, Number, Count, Name, Decimal, DecimalText, NumberText, Milliseconds, TextList, Custom };
    // Written always, never, only when the text is not empty, or lower-cased.
    enum Write { Always, Never, NotEmpty, LowerCase };

    const char* name;
    Kind kind;
    QString Data::*text = nullptr;
    bool Data::*flag = nullptr;
    int Data::*number = nullptr;
    qint64 Data::*decimal = nullptr;
    QStringList Data::*list = nullptr;
    const QMetaObject* names = nullptr;
    int unknown = 0;
    Write write = Always;
    // Decimals: read as unsigned and written so; an absent member sets 0.
    bool isUnsigned = false;
    bool absentIsZero = false;
    void (*readCustom)(Data&, const iface::JsonReaderAttribute&) = nullptr;
    void (*writeCustom)(const Data&, JsonWriter&) = nullptr;
    bool (*equal)(const Data&, const Data&) = nullptr;

    static Field textField(const char* name, QString Data::*member, Write write = Always) {
        Field f{name, Text};
        f.text = member;
        f.write = write;
        return f;
    }
    static Field flagField(const char* name, bool Data::*member, Write write = Always) {
        Field f{name, Flag};
        f.flag = member;
        f.write = write;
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
    static Field decimalField(const char* name, qint64 Data::*member, Kind kind = Decimal, Write write = Always) {
        Field f{name, kind};
        f.decimal = member;
        f.write = write;
        return f;
    }
    // An unsigned decimal that an element without it sets to 0.
    static Field stampField(const char* name, qint64 Data::*member) {
        Field f = decimalField(name, member, DecimalText);
        f.isUnsigned = true;
        f.absentIsZero = true;
        return f;
    }
    static Field listField(const char* name, QStringList Data::*member, Write write = Always) {
        Field f{name, TextList};
        f.list = member;
        f.write = write;
        return f;
    }
    static Field customField(const char* name, void (*read)(Data&, const iface::JsonReaderAttribute&),
                             void (*write)(const Data&, JsonWriter&), bool (*equal)(const Data&, const Data&)) {
        Field f{name, Custom};
        f.readCustom = read;
        f.writeCustom = write;
        f.equal = equal;
        return f;
    }
};

template <class Data>
void readDecimal(Data& data, const iface::JsonReaderAttribute& member, const Field<Data>& field) {
    QString text;
    if (!member.read(text)) {
        if (field.absentIsZero) data.*field.decimal = 0;
        return;
    }
    qint64 value = 0;
    const bool parsed = parseDecimal(text, &value, field.isUnsigned);
    switch (field.kind) {
    case Field<Data>::NumberText:
        if (parsed) data.*field.decimal = value;
        break;
    case Field<Data>::DecimalText: data.*field.decimal = value; break;
    case Field<Data>::Milliseconds:
        if (!text.isEmpty()) data.*field.decimal = value / 1000;
        break;
    default:
        if (!text.isEmpty()) data.*field.decimal = value;
        break;
    }
}

template <class Data>
void readField(Data& data, const iface::JsonReaderAttribute& member, const Field<Data>& field) {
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
    case Field<Data>::DecimalText:
    case Field<Data>::NumberText:
    case Field<Data>::Milliseconds: readDecimal(data, member, field); break;
    case Field<Data>::TextList: readJsonStringList(member, data.*field.list); break;
    case Field<Data>::Custom: field.readCustom(data, member); break;
    }
}

template <class Data, std::size_t N>
void readFields(Data& data, const iface::JsonReaderAttribute& element, const Field<Data> (&fields)[N]) {
    const iface::JsonReaderNode object = element.toNode();
    for (const Field<Data>& field : fields) readField(data, iface::JsonReaderAttribute(object, field.name), field);
}

template <class Data>
QString decimalText(const Data& data, const Field<Data>& field) {
    const qint64 value = data.*field.decimal;
    if (field.kind == Field<Data>::Milliseconds) return QString::number(value * 1000);
    return field.isUnsigned ? QString::number(quint64(value)) : QString::number(value);
}

template <class Data>
void writeField(const Data& data, JsonWriter& object, const Field<Data>& field) {
    const QString name = QString::fromLatin1(field.name);
    switch (field.kind) {
    case Field<Data>::Text:
        if (field.write == Field<Data>::LowerCase)
            object.addAttribute(name, (data.*field.text).toLower());
        else if (field.write != Field<Data>::NotEmpty || !(data.*field.text).isEmpty())
            object.addAttribute(name, data.*field.text);
        break;
    case Field<Data>::Flag: object.addAttribute(name, data.*field.flag); break;
    case Field<Data>::Number:
    case Field<Data>::Count: object.addAttribute(name, data.*field.number); break;
    case Field<Data>::Name: object.addAttribute(name, enumName(*field.names, data.*field.number)); break;
    case Field<Data>::Decimal:
    case Field<Data>::DecimalText:
    case Field<Data>::NumberText:
    case Field<Data>::Milliseconds: object.addAttribute(name, decimalText(data, field)); break;
    case Field<Data>::TextList: writeJsonStringList(object, name, data.*field.list); break;
    case Field<Data>::Custom: field.writeCustom(data, object); break;
    }
}

template <class Data, std::size_t N>
void writeFields(const Data& data, JsonWriter& object, const Field<Data> (&fields)[N]) {
    for (const Field<Data>& field : fields)
        if (field.write != Field<Data>::Never) writeField(data, object, field);
}

template <class Data>
bool fieldEqual(const Data& a, const Data& b, const Field<Data>& field) {
    switch (field.kind) {
    case Field<Data>::Text: return a.*field.text == b.*field.text;
    case Field<Data>::Flag: return a.*field.flag == b.*field.flag;
    case Field<Data>::Number:
    case Field<Data>::Count:
    case Field<Data>::Name: return a.*field.number == b.*field.number;
    case Field<Data>::Decimal:
    case Field<Data>::DecimalText:
    case Field<Data>::NumberText:
    case Field<Data>::Milliseconds: return a.*field.decimal == b.*field.decimal;
    case Field<Data>::TextList: return a.*field.list == b.*field.list;
    case Field<Data>::Custom: return field.equal(a, b);
    }
    return true;
}

template <class Data, std::size_t N>
bool fieldsEqual(const Data& a, const Data& b, const Field<Data> (&fields)[N]) {
    for (const Field<Data>& field : fields)
        if (!fieldEqual(a, b, field)) return false;
    return true;
}

}  // namespace pav::detail

#endif
