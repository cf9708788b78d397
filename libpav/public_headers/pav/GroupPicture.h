// A picture of a group ("groupPicture"), implicitly shared.
#ifndef PAV_GROUPPICTURE_H
#define PAV_GROUPPICTURE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct GroupPictureFields : QSharedData {
    QString picturePathThumbnail;
    QString timestamp;
    QString uri;
    QString picturePathFullsize;
    QString caption;
    QString groupContactUri;
    QString lastCommentTimestamp;
    bool favorite = false;
    bool isPictureCommentsUpdated = false;
    bool isPictureUpdated = false;
};

class GroupPicture : public detail::SharedRecord<GroupPictureFields> {
public:
    using Fields = GroupPictureFields;

    const QString& picturePathThumbnail() const { return m_d->picturePathThumbnail; }
    const QString& timestamp() const { return m_d->timestamp; }
    const QString& uri() const { return m_d->uri; }
    const QString& picturePathFullsize() const { return m_d->picturePathFullsize; }
    const QString& caption() const { return m_d->caption; }
    const QString& groupContactUri() const { return m_d->groupContactUri; }
    const QString& lastCommentTimestamp() const { return m_d->lastCommentTimestamp; }
    bool favorite() const { return m_d->favorite; }
    bool isPictureCommentsUpdated() const { return m_d->isPictureCommentsUpdated; }
    bool isPictureUpdated() const { return m_d->isPictureUpdated; }

    bool operator==(const GroupPicture& other) const;
    bool operator!=(const GroupPicture& other) const { return !(*this == other); }
};

void fromJson(GroupPicture& record, const iface::JsonReaderAttribute& element);
void toJson(const GroupPicture& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const GroupPicture& record) { return record.uri(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::GroupPicture)

#endif
