// A failed comment on a channel post: why, and the cookie of the request.
#ifndef PAV_CHANNELPOSTCOMMENTERROR_H
#define PAV_CHANNELPOSTCOMMENTERROR_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/PostCommentError.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelPostCommentErrorFields : QSharedData {
    int error = PostCommentError::Unknown;
    QString cookie;
};

class ChannelPostCommentError : public detail::SharedRecord<ChannelPostCommentErrorFields> {
public:
    using Fields = ChannelPostCommentErrorFields;

    PostCommentError::Type error() const { return PostCommentError::Type(m_d->error); }
    const QString& cookie() const { return m_d->cookie; }

    bool operator==(const ChannelPostCommentError& other) const;
    bool operator!=(const ChannelPostCommentError& other) const { return !(*this == other); }
};

void fromJson(ChannelPostCommentError& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelPostCommentError& record, const QSharedPointer<JsonWriter>& object);

}  // namespace pav

#endif
