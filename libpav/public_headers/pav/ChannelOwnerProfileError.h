// A failure to get the channel-owner profile: why, and the cookie of the request.
#ifndef PAV_CHANNELOWNERPROFILEERROR_H
#define PAV_CHANNELOWNERPROFILEERROR_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/OwnerProfileError.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelOwnerProfileErrorFields : QSharedData {
    int error = OwnerProfileError::Unknown;
    QString cookie;
};

class ChannelOwnerProfileError : public detail::SharedRecord<ChannelOwnerProfileErrorFields> {
public:
    using Fields = ChannelOwnerProfileErrorFields;

    OwnerProfileError::Type error() const { return OwnerProfileError::Type(m_d->error); }
    const QString& cookie() const { return m_d->cookie; }

    bool operator==(const ChannelOwnerProfileError& other) const;
    bool operator!=(const ChannelOwnerProfileError& other) const { return !(*this == other); }
};

void fromJson(ChannelOwnerProfileError& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelOwnerProfileError& record, const QSharedPointer<JsonWriter>& object);

}  // namespace pav

#endif
