// A channel post the user wrote that the core has not yet published, of the list "pendingPost",
// implicitly shared. The timestamp arrives as milliseconds and is held (and written) in seconds.
#ifndef PAV_PENDINGCHANNELPOST_H
#define PAV_PENDINGCHANNELPOST_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/PostError.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct PendingChannelPostFields : QSharedData {
    QString id;
    QString channelUri;
    QString externalId;
    QString title;
    QString content;
    QString imagePath;
    qint64 timestamp = 0;
    int failureReason = PostError::NotSet;
};

class PendingChannelPost : public detail::SharedRecord<PendingChannelPostFields> {
public:
    using Fields = PendingChannelPostFields;

    PendingChannelPost() = default;
    PendingChannelPost(const QString& id, const QString& externalId, const QString& channelUri, const QString& title,
                       const QString& content, const QString& imagePath, qint64 timestamp,
                       PostError::Type failureReason);

    const QString& id() const { return m_d->id; }
    const QString& externalId() const { return m_d->externalId; }
    const QString& channelUri() const { return m_d->channelUri; }
    const QString& title() const { return m_d->title; }
    const QString& content() const { return m_d->content; }
    const QString& imagePath() const { return m_d->imagePath; }
    qint64 timestamp() const { return m_d->timestamp; }
    PostError::Type failureReason() const { return PostError::Type(m_d->failureReason); }
    // Any reason but NotSet.
    bool isFailed() const { return m_d->failureReason != PostError::NotSet; }

    void setId(const QString& id) { m_d->id = id; }
    void setExternalId(const QString& externalId) { m_d->externalId = externalId; }
    void setChannelUri(const QString& channelUri) { m_d->channelUri = channelUri; }
    void setTitle(const QString& title) { m_d->title = title; }
    void setContent(const QString& content) { m_d->content = content; }
    void setImagePath(const QString& imagePath) { m_d->imagePath = imagePath; }
    void setTimestamp(qint64 timestamp) { m_d->timestamp = timestamp; }
    void setFailureReason(PostError::Type failureReason) { m_d->failureReason = failureReason; }

    bool operator==(const PendingChannelPost& other) const;
    bool operator!=(const PendingChannelPost& other) const { return !(*this == other); }
};

// Texts when present; "timestamp" and "failureReason" only when present and not empty.
void fromJson(PendingChannelPost& record, const iface::JsonReaderAttribute& element);
void toJson(const PendingChannelPost& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const PendingChannelPost& record) { return record.id(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::PendingChannelPost)

#endif
