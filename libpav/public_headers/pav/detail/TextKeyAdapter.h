// The common part of adapters whose records read themselves (T::readJson over a copy of the base)
// and whose key is one text member, kept as sent or in lower case.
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

    TextKeyAdapter(const char* keyName, KeyCase keyCase) : m_keyName(keyName), m_keyCase(keyCase) {}

    T fromJson(const iface::JsonReaderAttribute& element, const T& base) const override {
        T record = base;
        record.readJson(element);
        return record;
    }
    // Empty when the element has no such text member.
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override {
        QString key;
        const iface::JsonReaderNode object = element.toNode();
        iface::JsonReaderAttribute(object, m_keyName).read(key);
        return cased(key);
    }
    void writeKey(const QString& key, const Writer& object) const override {
        object->addAttribute(QString::fromLatin1(m_keyName), key);
    }

protected:
    QString cased(const QString& key) const { return m_keyCase == LowerCase ? key.toLower() : key; }
    // A new object at the end of the array; null when the array is read-only.
    static Writer addElement(const Writer& array) { return array->addChild(QString(), JsonWriter::Object); }

private:
    const char* m_keyName;
    KeyCase m_keyCase;
};

}  // namespace pav::detail

#endif
