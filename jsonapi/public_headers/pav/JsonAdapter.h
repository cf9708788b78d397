// Between one record type and its JSON list elements: the record from an element (over a base
// record, so that members the element lacks keep the base's values), the record into an array, the
// record's key, the key of an element without building the record, and the key into a request.
// Adapters are immutable and shared by the collections of one record type. UI thread only.
#ifndef PAV_JSONADAPTER_H
#define PAV_JSONADAPTER_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

template <class T, class K>
class JsonAdapter {
public:
    using Writer = QSharedPointer<JsonWriter>;

    virtual ~JsonAdapter() = default;

    // A copy of the base that takes the value of every member the element holds.
    virtual T fromJson(const iface::JsonReaderAttribute& element, const T& base) const = 0;
    // Appends one object element to the array writer.
    virtual void toJson(const T& record, const Writer& array) const = 0;
    virtual K key(const T& record) const = 0;
    // The element's key member; the adapter's default key when the element has none.
    virtual K keyFromJson(const iface::JsonReaderAttribute& element) const = 0;
    // Adds the key member to an object writer the caller made.
    virtual void writeKey(const K& key, const Writer& object) const = 0;
    // Appends one object holding the key and the members in which changed differs from current;
    // adapters of lists without change requests write nothing.
    virtual void changesToJson(const T& current, const T& changed, const Writer& array) const {
        Q_UNUSED(current);
        Q_UNUSED(changed);
        Q_UNUSED(array);
    }

    // The same operations under their other names; override the ones above.
    K keyOf(const T& record) const { return key(record); }
    void toJsonChanges(const T& current, const T& changed, const Writer& array) const {
        changesToJson(current, changed, array);
    }
};

namespace detail {

// A key member as text or as a number, by the key type.
inline void readKey(const iface::JsonReaderAttribute& member, QString& key) { member.read(key); }
inline void readKey(const iface::JsonReaderAttribute& member, int& key) { member.read(key); }
inline void writeKeyMember(JsonWriter& object, const QString& name, const QString& key) {
    object.addAttribute(name, key);
}
inline void writeKeyMember(JsonWriter& object, const QString& name, int key) { object.addAttribute(name, key); }

// A record's reader, writer and key, found by argument-dependent lookup in the record's namespace.
template <class T>
void readRecord(T& record, const iface::JsonReaderAttribute& element) {
    fromJson(record, element);
}
template <class T>
void writeRecord(const T& record, const QSharedPointer<JsonWriter>& object) {
    toJson(record, object);
}
template <class K, class T>
K keyOfRecord(const T& record) {
    return recordKey(record);
}

}  // namespace detail

// The adapter of a record type that brings `fromJson(T&, element)`, `toJson(const T&, writer)` and
// `recordKey(const T&)` in its own namespace.
template <class T, class K>
class StructJsonAdapter : public JsonAdapter<T, K> {
public:
    using Writer = typename JsonAdapter<T, K>::Writer;

    explicit StructJsonAdapter(const QString& keyName)
        : m_keyName(keyName), m_keyNameUtf8(keyName.toUtf8()), m_defaultKey(detail::keyOfRecord<K>(T())) {}
    static QSharedPointer<JsonAdapter<T, K>> create(const QString& keyName) {
        return QSharedPointer<JsonAdapter<T, K>>(new StructJsonAdapter(keyName));
    }

    T fromJson(const iface::JsonReaderAttribute& element, const T& base) const override {
        T record = base;
        detail::readRecord(record, element);
        return record;
    }
    void toJson(const T& record, const Writer& array) const override {
        if (const Writer object = array->addChild(QString(), JsonWriter::Object)) detail::writeRecord(record, object);
    }
    K key(const T& record) const override { return detail::keyOfRecord<K>(record); }
    K keyFromJson(const iface::JsonReaderAttribute& element) const override {
        K key = m_defaultKey;
        const iface::JsonReaderNode object = element.toNode();
        detail::readKey(iface::JsonReaderAttribute(object, m_keyNameUtf8.constData()), key);
        return key;
    }
    void writeKey(const K& key, const Writer& object) const override {
        detail::writeKeyMember(*object, m_keyName, key);
    }

    const QString& keyName() const { return m_keyName; }
    const K& defaultKey() const { return m_defaultKey; }

private:
    QString m_keyName;
    QByteArray m_keyNameUtf8;
    K m_defaultKey;
};

template <class T>
class BasicJsonAdapter;

// Lists of plain texts, each element the one-member object {keyName: text}.
template <>
class BasicJsonAdapter<QString> : public JsonAdapter<QString, QString> {
public:
    explicit BasicJsonAdapter(const QString& keyName = QStringLiteral("uri"), const QString& defaultKey = QString())
        : m_keyName(keyName), m_keyNameUtf8(keyName.toUtf8()), m_defaultKey(defaultKey) {}
    static QSharedPointer<JsonAdapter<QString, QString>> create() {
        return QSharedPointer<JsonAdapter<QString, QString>>(new BasicJsonAdapter);
    }

    QString fromJson(const iface::JsonReaderAttribute& element, const QString& base) const override {
        QString value = base;
        const iface::JsonReaderNode object = element.toNode();
        iface::JsonReaderAttribute(object, m_keyNameUtf8.constData()).read(value);
        return value;
    }
    void toJson(const QString& value, const Writer& array) const override {
        if (const Writer object = array->addChild(QString(), JsonWriter::Object))
            object->addAttribute(m_keyName, value);
    }
    QString key(const QString& value) const override { return value; }
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override {
        return fromJson(element, m_defaultKey);
    }
    void writeKey(const QString& key, const Writer& object) const override { object->addAttribute(m_keyName, key); }

    const QString& keyName() const { return m_keyName; }

private:
    QString m_keyName;
    QByteArray m_keyNameUtf8;
    QString m_defaultKey;
};

}  // namespace pav

#endif
