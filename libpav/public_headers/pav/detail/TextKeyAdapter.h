// Adapters of records that read and write themselves: T::readJson over a copy of the base, one
// writer function per element, the key one text member kept as sent or in lower case.
#ifndef PAV_DETAIL_TEXTKEYADAPTER_H
#define PAV_DETAIL_TEXTKEYADAPTER_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonAdapter.h"
#include "pav/JsonWriter.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav::detail {

template <class T>
class TextKeyAdapter : public JsonAdapter<T, QString> {
public:
    using Writer = typename JsonAdapter<T, QString>::Writer;
    enum KeyCase { AsSent, LowerCase };

    using KeyOf = const QString& (T::*)() const;
    using Write = void (T::*)(JsonWriter&) const;

    TextKeyAdapter(const char* keyName, KeyCase keyCase, KeyOf keyOf, Write write)
        : m_keyName(keyName), m_keyCase(keyCase), m_keyOf(keyOf), m_write(write) {}

    T fromJson(const iface::JsonReaderAttribute& element, const T& base) const override {
        T record = base;
        record.readJson(element);
        return record;
    }
    void toJson(const T& record, const Writer& array) const override {
        if (const Writer object = array->addChild(QString(), JsonWriter::Object)) (record.*m_write)(*object);
    }
    QString key(const T& record) const override { return prv_cased((record.*m_keyOf)()); }
    // Empty when the element has no such text member.
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override {
        QString key;
        const iface::JsonReaderNode object = element.toNode();
        iface::JsonReaderAttribute(object, m_keyName).read(key);
        return prv_cased(key);
    }
    void writeKey(const QString& key, const Writer& object) const override {
        object->addAttribute(QString::fromLatin1(m_keyName), key);
    }

private:
    QString prv_cased(const QString& key) const { return m_keyCase == LowerCase ? key.toLower() : key; }

    const char* m_keyName;
    KeyCase m_keyCase;
    KeyOf m_keyOf;
    Write m_write;
};

}  // namespace pav::detail

#endif
