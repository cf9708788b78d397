// A comment on a channel post, of the comment lists keyed by "id", implicitly shared. Its times
// travel as decimal text of milliseconds and are held in seconds. Larger ids sort first.
#ifndef PAV_CHANNELPOSTCOMMENT_H
#define PAV_CHANNELPOSTCOMMENT_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QHash>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelPostCommentFields : QSharedData {
    QString id;
    QString postId;
    QString content;
    QString userUri;
    QString displayName;
    bool byOwner = false;
    qint64 timePosted = 0;
    qint64 timeUpdated = 0;
};

class ChannelPostComment : public detail::SharedRecord<ChannelPostCommentFields> {
public:
    using Fields = ChannelPostCommentFields;

    // Larger ids (as text) first.
    bool operator<(const ChannelPostComment& other) const { return other.id() < id(); }

    const QString& id() const { return m_d->id; }
    const QString& postId() const { return m_d->postId; }
    const QString& content() const { return m_d->content; }
    const QString& userUri() const { return m_d->userUri; }
    const QString& displayName() const { return m_d->displayName; }
    bool byOwner() const { return m_d->byOwner; }
    ChannelPostComment& setByOwner(bool byOwner) {
        m_d->byOwner = byOwner;
        return *this;
    }
    qint64 timePosted() const { return m_d->timePosted; }
    qint64 timeUpdated() const { return m_d->timeUpdated; }
    ChannelPostComment& setTimeUpdated(qint64 timeUpdated) {
        m_d->timeUpdated = timeUpdated;
        return *this;
    }

    bool operator==(const ChannelPostComment& other) const;
    bool operator!=(const ChannelPostComment& other) const { return !(*this == other); }
};

inline uint qHash(const ChannelPostComment& comment, uint seed = 0) { return qHash(comment.id(), seed); }

void fromJson(ChannelPostComment& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelPostComment& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const ChannelPostComment& record) { return record.id(); }

}  // namespace pav

#endif
