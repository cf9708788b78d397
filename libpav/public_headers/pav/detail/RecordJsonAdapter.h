// The common shape of the per-type adapters: the record's own reader, writer and key (found by
// argument-dependent lookup, as for StructJsonAdapter), a key member read as text, and a key that
// may be lower-cased or prefixed on the way in.
#ifndef PAV_DETAIL_RECORDJSONADAPTER_H
#define PAV_DETAIL_RECORDJSONADAPTER_H

#include "pav/JsonAdapter.h"

namespace pav::detail {

template <class T>
class RecordJsonAdapter : public JsonAdapter<T, QString> {
public:
    using Writer = typename JsonAdapter<T, QString>::Writer;

    T fromJson(const iface::JsonReaderAttribute& element, const T& base) const override {
        T record = base;
        readRecord(record, element);
        return record;
    }
    void toJson(const T& record, const Writer& array) const override {
        if (const Writer object = array->addChild(QString(), JsonWriter::Object)) writeRecord(record, object);
    }
    QString key(const T& record) const override { return prv_transformed(keyOfRecord<QString>(record)); }
    QString keyFromJson(const iface::JsonReaderAttribute& element) const override {
        QString text;
        const iface::JsonReaderNode object = element.toNode();
        iface::JsonReaderAttribute(object, m_keyName).read(text);
        return m_keyPrefix + prv_transformed(text);
    }
    void writeKey(const QString& key, const Writer& object) const override {
        if (m_writesKey) object->addAttribute(QString::fromLatin1(m_keyName), key);
    }

protected:
    // The key member; lowerCase: both key forms lower-cased; keyPrefix: put before the member's
    // text (the record keeps its key in that form); writesKey: false for lists that never send
    // keys.
    explicit RecordJsonAdapter(const char* keyName, bool lowerCase = false, const char* keyPrefix = "",
                               bool writesKey = true)
        : m_keyName(keyName),
          m_keyPrefix(QString::fromLatin1(keyPrefix)),
          m_lowerCase(lowerCase),
          m_writesKey(writesKey) {}

private:
    QString prv_transformed(const QString& key) const { return m_lowerCase ? key.toLower() : key; }

    const char* m_keyName;
    QString m_keyPrefix;
    bool m_lowerCase;
    bool m_writesKey;
};

}  // namespace pav::detail

#endif
