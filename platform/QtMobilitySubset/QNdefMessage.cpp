#include "platform/QtMobilitySubset/QNdefMessage.h"

namespace QtMobilitySubset {

namespace {

enum : unsigned char { MB = 0x80, ME = 0x40, CF = 0x20, SR = 0x10, IL = 0x08, TNF = 0x07 };

}  // namespace

QByteArray QNdefMessage::toByteArray() const {
    QByteArray out;
    // An empty message is one empty record.
    QList<QNdefRecord> records = isEmpty() ? QList<QNdefRecord>{QNdefRecord()} : QList<QNdefRecord>(*this);
    for (int i = 0; i < records.size(); ++i) {
        QNdefRecord const& record = records[i];
        bool shortRecord = record.payload().size() < 256;
        unsigned char header = (record.typeNameFormat() & TNF) | (i == 0 ? MB : 0) |
                               (i == records.size() - 1 ? ME : 0) | (shortRecord ? SR : 0) |
                               (record.id().isEmpty() ? 0 : IL);
        out.append(char(header));
        out.append(char(record.type().size()));
        quint32 length = quint32(record.payload().size());
        if (shortRecord) {
            out.append(char(length));
        } else {
            for (int shift = 24; shift >= 0; shift -= 8) out.append(char((length >> shift) & 0xff));
        }
        if (!record.id().isEmpty()) out.append(char(record.id().size()));
        out.append(record.type()).append(record.id()).append(record.payload());
    }
    return out;
}

QNdefMessage QNdefMessage::fromByteArray(QByteArray const& bytes) {
    QNdefMessage message;
    auto const* data = reinterpret_cast<unsigned char const*>(bytes.constData());
    qint64 size = bytes.size();
    qint64 at = 0;
    bool first = true;
    // Every length is checked against what is left before it is used.
    auto take = [&](qint64 n) {
        qint64 start = at;
        at = n < 0 || n > size - at ? -1 : at + n;
        return start;
    };
    while (at >= 0 && at < size) {
        unsigned char header = data[take(1)];
        if (bool(header & MB) != first || (header & CF)) return QNdefMessage();
        first = false;
        if (at < 0 || at >= size) return QNdefMessage();
        int typeLength = data[take(1)];
        qint64 payloadLength = 0;
        if (header & SR) {
            if (at < 0 || at >= size) return QNdefMessage();
            payloadLength = data[take(1)];
        } else {
            qint64 start = take(4);
            if (at < 0) return QNdefMessage();
            payloadLength = qint64(data[start]) << 24 | data[start + 1] << 16 | data[start + 2] << 8 | data[start + 3];
        }
        int idLength = 0;
        if (header & IL) {
            if (at < 0 || at >= size) return QNdefMessage();
            idLength = data[take(1)];
        }
        if (at < 0) return QNdefMessage();
        QNdefRecord record;
        record.setTypeNameFormat(QNdefRecord::TypeNameFormat(header & TNF));
        qint64 typeAt = take(typeLength);
        qint64 idAt = at < 0 ? -1 : take(idLength);
        qint64 payloadAt = at < 0 ? -1 : take(payloadLength);
        if (at < 0) return QNdefMessage();
        record.setType(bytes.mid(int(typeAt), typeLength));
        record.setId(bytes.mid(int(idAt), idLength));
        record.setPayload(bytes.mid(int(payloadAt), int(payloadLength)));
        message.append(record);
        if (header & ME) return at == size ? message : QNdefMessage();
    }
    // No record ended the message.
    return QNdefMessage();
}

}  // namespace QtMobilitySubset
