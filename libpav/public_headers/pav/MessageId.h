// The key of a chat message: the conversation id, then the message's number in it (decimal text).
#ifndef PAV_MESSAGEID_H
#define PAV_MESSAGEID_H

#include "iface/JsonReaderAttribute.h"
#include "iface/iEqual.h"
#include "pav/JsonWriter.h"

#include <QtCore/QHash>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

#include <cstddef>

namespace pav {

class MessageId {
public:
    MessageId() = default;
    MessageId(const QString& conv, const QString& id) : m_conv(conv), m_id(id) {}

    const QString& conv() const { return m_conv; }
    const QString& id() const { return m_id; }

    // The string members "id" and "conv"; a missing one leaves its part empty.
    static MessageId fromJson(const iface::JsonReaderAttribute& element);
    // "id", then "conv".
    void toJson(const QSharedPointer<JsonWriter>& object) const;

    bool operator==(const MessageId& other) const { return m_conv == other.m_conv && m_id == other.m_id; }
    bool operator!=(const MessageId& other) const { return !(*this == other); }
    // By conversation, then by id.
    bool operator<(const MessageId& other) const {
        return m_conv != other.m_conv ? m_conv < other.m_conv : m_id < other.m_id;
    }

private:
    QString m_conv;
    QString m_id;
};

inline uint qHash(const MessageId& key, uint seed = 0) {
    return ::qHash(key.conv(), seed) ^ (::qHash(key.id(), seed) * 31u);
}
// boost::hash, for the observable maps keyed by messages: the id text alone.
inline std::size_t hash_value(const MessageId& key) { return ::hash_value(key.id()); }

}  // namespace pav

#endif
