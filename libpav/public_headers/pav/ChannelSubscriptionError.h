// A failed subscription to a channel: why, and the cookie of the request.
#ifndef PAV_CHANNELSUBSCRIPTIONERROR_H
#define PAV_CHANNELSUBSCRIPTIONERROR_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/SubscriptionError.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelSubscriptionErrorFields : QSharedData {
    int error = SubscriptionError::Unknown;
    QString cookie;
};

class ChannelSubscriptionError : public detail::SharedRecord<ChannelSubscriptionErrorFields> {
public:
    using Fields = ChannelSubscriptionErrorFields;

    ChannelSubscriptionError() = default;
    // A failure of the UI's own: no cookie.
    explicit ChannelSubscriptionError(SubscriptionError::Type error) { m_d->error = error; }

    SubscriptionError::Type error() const { return SubscriptionError::Type(m_d->error); }
    const QString& cookie() const { return m_d->cookie; }

    bool operator==(const ChannelSubscriptionError& other) const;
    bool operator!=(const ChannelSubscriptionError& other) const { return !(*this == other); }
};

void fromJson(ChannelSubscriptionError& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelSubscriptionError& record, const QSharedPointer<JsonWriter>& object);

}  // namespace pav

#endif
