// A failed unsubscription from a channel: why, and the cookie of the request.
#ifndef PAV_CHANNELUNSUBSCRIBEERROR_H
#define PAV_CHANNELUNSUBSCRIBEERROR_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/UnsubscribeError.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelUnsubscribeErrorFields : QSharedData {
    int error = UnsubscribeError::Unknown;
    QString cookie;
};

class ChannelUnsubscribeError : public detail::SharedRecord<ChannelUnsubscribeErrorFields> {
public:
    using Fields = ChannelUnsubscribeErrorFields;

    UnsubscribeError::Type error() const { return UnsubscribeError::Type(m_d->error); }
    const QString& cookie() const { return m_d->cookie; }

    bool operator==(const ChannelUnsubscribeError& other) const;
    bool operator!=(const ChannelUnsubscribeError& other) const { return !(*this == other); }
};

void fromJson(ChannelUnsubscribeError& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelUnsubscribeError& record, const QSharedPointer<JsonWriter>& object);

}  // namespace pav

#endif
