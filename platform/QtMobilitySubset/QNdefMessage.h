// NDEF records and messages in their wire format (short and long records, ids; chunked
// records are not read).
#ifndef QTMOBILITYSUBSET_QNDEFMESSAGE_H
#define QTMOBILITYSUBSET_QNDEFMESSAGE_H

#include <QByteArray>
#include <QList>

namespace QtMobilitySubset {

class QNdefRecord {
public:
    enum TypeNameFormat { Empty = 0, NfcRtd = 1, Mime = 2, Uri = 3, ExternalRtd = 4, Unknown = 5 };

    TypeNameFormat typeNameFormat() const { return m_format; }
    void setTypeNameFormat(TypeNameFormat format) { m_format = format; }
    QByteArray type() const { return m_type; }
    void setType(QByteArray const& type) { m_type = type; }
    QByteArray id() const { return m_id; }
    void setId(QByteArray const& id) { m_id = id; }
    QByteArray payload() const { return m_payload; }
    void setPayload(QByteArray const& payload) { m_payload = payload; }
    bool isEmpty() const { return m_format == Empty; }
    bool operator==(QNdefRecord const& o) const {
        return m_format == o.m_format && m_type == o.m_type && m_id == o.m_id && m_payload == o.m_payload;
    }

private:
    TypeNameFormat m_format = Empty;
    QByteArray m_type;
    QByteArray m_id;
    QByteArray m_payload;
};

class QNdefMessage : public QList<QNdefRecord> {
public:
    QNdefMessage() = default;
    explicit QNdefMessage(QNdefRecord const& record) { append(record); }

    QByteArray toByteArray() const;
    // An empty message for bytes that are not a well-formed message.
    static QNdefMessage fromByteArray(QByteArray const& bytes);
};

}  // namespace QtMobilitySubset

#endif
