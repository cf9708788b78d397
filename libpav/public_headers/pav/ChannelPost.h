// A post of a channel, of the post lists keyed by "id", implicitly shared. Its times travel as
// decimal text of milliseconds and are held in seconds; its images are kept by ascending width.
// Larger ids sort first.
#ifndef PAV_CHANNELPOST_H
#define PAV_CHANNELPOST_H

#include "iface/JsonReaderAttribute.h"
#include "pav/ChannelPostImage.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelPostFields : QSharedData {
    QString id;
    QString title;
    QString content;
    QList<ChannelPostImage> images;
    qint64 timePosted = 0;
    qint64 timeUpdated = 0;
    int likeCount = 0;
    int readCount = 0;
    int commentCount = 0;
    bool isRead = false;
    QString channelUri;
    bool hyped = false;
};

class ChannelPost : public detail::SharedRecord<ChannelPostFields> {
public:
    using Fields = ChannelPostFields;

    const QString& id() const { return m_d->id; }
    const QString& title() const { return m_d->title; }
    const QString& content() const { return m_d->content; }
    const QList<ChannelPostImage>& images() const { return m_d->images; }
    qint64 timePosted() const { return m_d->timePosted; }
    qint64 timeUpdated() const { return m_d->timeUpdated; }
    int likeCount() const { return m_d->likeCount; }
    int readCount() const { return m_d->readCount; }
    int commentCount() const { return m_d->commentCount; }
    bool isRead() const { return m_d->isRead; }
    const QString& channelUri() const { return m_d->channelUri; }
    bool hyped() const { return m_d->hyped; }

    void setContent(const QString& content) { m_d->content = content; }
    // Kept sorted by ascending width.
    void setImages(const QList<ChannelPostImage>& images);
    void setTimeUpdated(qint64 timeUpdated) { m_d->timeUpdated = timeUpdated; }
    void setChannelUri(const QString& channelUri) { m_d->channelUri = channelUri; }

    // The widest image narrower than size, else the narrowest one; empty without images.
    QString imageUrlForSize(int size) const;
    // Empty without images.
    QString largestImageUrl() const;

    bool operator==(const ChannelPost& other) const;
    bool operator!=(const ChannelPost& other) const { return !(*this == other); }
    // Larger ids (as text) first.
    bool operator<(const ChannelPost& other) const { return other.id() < id(); }
};

inline uint qHash(const ChannelPost& post, uint seed = 0) { return qHash(post.id(), seed); }

void fromJson(ChannelPost& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelPost& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const ChannelPost& record) { return record.id(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::ChannelPost)

#endif
