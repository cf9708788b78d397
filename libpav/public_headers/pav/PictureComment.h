// One comment on a group picture, of the groups service's comment lists, keyed by its message id in
// lower case; implicitly shared.
#ifndef PAV_PICTURECOMMENT_H
#define PAV_PICTURECOMMENT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct PictureCommentFields : QSharedData {
    qint64 timestamp = 0;
    QString message;
    QString commentType;
    QString senderUri;
    QString messageId;
};

class PictureComment : public detail::SharedRecord<PictureCommentFields> {
public:
    using Fields = PictureCommentFields;

    PictureComment() = default;
    PictureComment(const PictureComment&) = default;
    PictureComment& operator=(const PictureComment&) = default;
    virtual ~PictureComment() = default;

    qint64 timestamp() const { return m_d->timestamp; }
    const QString& message() const { return m_d->message; }
    const QString& commentType() const { return m_d->commentType; }
    const QString& senderUri() const { return m_d->senderUri; }
    const QString& messageId() const { return m_d->messageId; }

    // "timestamp" as decimal text (when not empty), "message", "commentType", "senderUri",
    // "messageId", each when present as a string.
    void readJson(const iface::JsonReaderAttribute& element);
    // "message", "commentType", "senderUri", and "messageId" when it is not empty.
    void writeJson(JsonWriter& object) const;

    bool operator==(const PictureComment& other) const;
    bool operator!=(const PictureComment& other) const { return !(*this == other); }
};

inline void fromJson(PictureComment& record, const iface::JsonReaderAttribute& element) { record.readJson(element); }
inline void toJson(const PictureComment& record, const QSharedPointer<JsonWriter>& object) {
    record.writeJson(*object);
}
inline QString recordKey(const PictureComment& record) { return record.messageId(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::PictureComment)

#endif
