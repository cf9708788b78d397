// The channel owner's profile, the value of the global "channelOwnerProfile"; the address travels
// as the object "address".
#ifndef PAV_CHANNELOWNERPROFILE_H
#define PAV_CHANNELOWNERPROFILE_H

#include "iface/JsonReaderAttribute.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

struct ChannelOwnerProfileFields : QSharedData {
    QString name;
    QString businessName;
    QString emailAddress;
    QString secondaryEmailAddress;
    QString phoneNumber;
    QString street;
    QString city;
    QString region;
    QString postalCode;
    QString country;
};

class ChannelOwnerProfile : public detail::SharedRecord<ChannelOwnerProfileFields> {
public:
    using Fields = ChannelOwnerProfileFields;

    const QString& name() const { return m_d->name; }
    const QString& businessName() const { return m_d->businessName; }
    const QString& emailAddress() const { return m_d->emailAddress; }
    const QString& secondaryEmailAddress() const { return m_d->secondaryEmailAddress; }
    const QString& phoneNumber() const { return m_d->phoneNumber; }
    const QString& street() const { return m_d->street; }
    const QString& city() const { return m_d->city; }
    const QString& region() const { return m_d->region; }
    const QString& postalCode() const { return m_d->postalCode; }
    const QString& country() const { return m_d->country; }

    bool operator==(const ChannelOwnerProfile& other) const;
    bool operator!=(const ChannelOwnerProfile& other) const { return !(*this == other); }
};

void fromJson(ChannelOwnerProfile& record, const iface::JsonReaderAttribute& element);
void toJson(const ChannelOwnerProfile& record, const QSharedPointer<JsonWriter>& object);

}  // namespace pav

// A global's value can hold one.
Q_DECLARE_METATYPE(pav::ChannelOwnerProfile)

#endif
