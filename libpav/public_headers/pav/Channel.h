// A channel of the list "channel", implicitly shared (copied on write). Its times travel as decimal
// text of milliseconds and are held in seconds; the location travels as an object written only
// when it says something.
#ifndef PAV_CHANNEL_H
#define PAV_CHANNEL_H

#include "iface/JsonReaderAttribute.h"
#include "pav/ChannelCreationStatus.h"
#include "pav/JsonWriter.h"
#include "pav/Location.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace pav {

// The fields in writing order; the status as its number, times in seconds.
struct ChannelFields : QSharedData {
    QString pin;
    int status = ChannelCreationStatus::Unknown;
    QString mostRecentError;
    QString uri;
    bool isOwner = false;
    bool isSubscriber = false;
    QString ownerUri;
    QString displayName;
    QString description;
    QString additionalInfo;
    QString defaultInvitationMessage;
    Location location;
    qint64 creationTime = 0;
    qint64 lastModificationTime = 0;
    int subscriberCount = 0;
    int invitationsSent = 0;
    int invitationsAccepted = 0;
    bool chatEnabled = false;
    QString imagePath;
    QString welcomeMessage;
    QString customStatus;
    QString phoneNumber;
    QString contactEmailAddress;
    QString webAddress;
    bool showMap = false;
    bool moderationOn = false;
    bool badge = false;
    bool commentsEnabled = false;
    bool hasNewPost = false;
    bool isNewPushedChannel = false;
};

class Channel : public detail::SharedRecord<ChannelFields> {
public:
    using Fields = ChannelFields;

    const QString& uri() const { return m_d->uri; }
    // The display name, or the PIN when it is empty; never the URI.
    QString name() const { return m_d->displayName.isEmpty() ? m_d->pin : m_d->displayName; }
    QString imagePath() const { return m_d->imagePath; }
    ChannelCreationStatus::Type status() const { return ChannelCreationStatus::Type(m_d->status); }

    // Every field.
    bool operator==(const Channel& other) const;
    bool operator!=(const Channel& other) const { return !(*this == other); }
};

void fromJson(Channel& record, const iface::JsonReaderAttribute& element);
void toJson(const Channel& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const Channel& record) { return record.uri(); }

}  // namespace pav

Q_DECLARE_METATYPE(pav::Channel)

#endif
