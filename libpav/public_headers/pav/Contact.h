// A vazozizur user as the core describes it in the list "user" and the global "profile",
// implicitly shared. A value stays a placeholder until a JSON element has been read into it.
#ifndef PAV_CONTACT_H
#define PAV_CONTACT_H

#include "iface/JsonReaderAttribute.h"
#include "iface/iEqual.h"
#include "pav/JsonWriter.h"
#include "pav/detail/SharedRecord.h"

#include <QtCore/QDebug>
#include <QtCore/QMetaType>
#include <QtCore/QSharedData>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace pav {

struct ContactFields : QSharedData {
    QString emailAddress;
    QString avatarHash;
    QString personalMessage;
    QString personalMessageTpaUri;
    QString currentStatus;
    QString uri;
    QString displayName;
    QString nickname;
    bool showBusy = false;
    qint64 personalMessageTimestamp = 0;
    QStringList installedApps;
    QStringList pins;
    QString nowPlayingMessage;
    bool showLocationTimezone = false;
    QString location;
    QString timezone;
    bool blockRecentUpdates = false;
    QString ecoid;
    int maxVcardSize = 0;
    bool placeholder = true;
};

class Contact : public detail::SharedRecord<ContactFields> {
public:
    using Fields = ContactFields;

    Contact() = default;
    // Still a placeholder: only the reader clears that.
    Contact(const QString& uri, const QString& emailAddress, const QString& displayName, const QString& nickname,
            const QString& currentStatus, const QString& personalMessage, bool showBusy,
            qint64 personalMessageTimestamp, const QString& nowPlayingMessage, bool showLocationTimezone,
            const QString& location, const QString& timezone, bool blockRecentUpdates, const QString& pin,
            const QStringList& installedApps, const QString& ecoid, int maxVcardSize);

    // The first PIN; empty without any.
    QString pin() const { return m_d->pins.isEmpty() ? QString() : m_d->pins.first(); }
    // The nickname, else the display name, else the first PIN in upper case, else the e-mail address.
    // A display name that is one of its PINs reads as the PIN does, in upper case.
    QString name() const;
    // The contact has a name of its own: a nickname, or a display name that is none of its PINs.
    bool named() const;
    bool isPlaceholder() const { return m_d->placeholder; }

    const QString& emailAddress() const { return m_d->emailAddress; }
    Contact& setEmailAddress(const QString& emailAddress) {
        m_d->emailAddress = emailAddress;
        return *this;
    }
    const QString& avatarHash() const { return m_d->avatarHash; }
    Contact& setAvatarHash(const QString& avatarHash) {
        m_d->avatarHash = avatarHash;
        return *this;
    }
    const QString& personalMessage() const { return m_d->personalMessage; }
    Contact& setPersonalMessage(const QString& personalMessage) {
        m_d->personalMessage = personalMessage;
        return *this;
    }
    const QString& personalMessageTpaUri() const { return m_d->personalMessageTpaUri; }
    Contact& setPersonalMessageTpaUri(const QString& personalMessageTpaUri) {
        m_d->personalMessageTpaUri = personalMessageTpaUri;
        return *this;
    }
    const QString& currentStatus() const { return m_d->currentStatus; }
    Contact& setCurrentStatus(const QString& currentStatus) {
        m_d->currentStatus = currentStatus;
        return *this;
    }
    const QString& uri() const { return m_d->uri; }
    Contact& setUri(const QString& uri) {
        m_d->uri = uri;
        return *this;
    }
    const QString& displayName() const { return m_d->displayName; }
    Contact& setDisplayName(const QString& displayName) {
        m_d->displayName = displayName;
        return *this;
    }
    const QString& nickname() const { return m_d->nickname; }
    Contact& setNickname(const QString& nickname) {
        m_d->nickname = nickname;
        return *this;
    }
    bool showBusy() const { return m_d->showBusy; }
    Contact& setShowBusy(bool showBusy) {
        m_d->showBusy = showBusy;
        return *this;
    }
    qint64 personalMessageTimestamp() const { return m_d->personalMessageTimestamp; }
    Contact& setPersonalMessageTimestamp(qint64 personalMessageTimestamp) {
        m_d->personalMessageTimestamp = personalMessageTimestamp;
        return *this;
    }
    const QStringList& installedApps() const { return m_d->installedApps; }
    Contact& setInstalledApps(const QStringList& installedApps) {
        m_d->installedApps = installedApps;
        return *this;
    }
    const QStringList& pins() const { return m_d->pins; }
    Contact& setPins(const QStringList& pins) {
        m_d->pins = pins;
        return *this;
    }
    const QString& nowPlayingMessage() const { return m_d->nowPlayingMessage; }
    Contact& setNowPlayingMessage(const QString& nowPlayingMessage) {
        m_d->nowPlayingMessage = nowPlayingMessage;
        return *this;
    }
    bool showLocationTimezone() const { return m_d->showLocationTimezone; }
    Contact& setShowLocationTimezone(bool showLocationTimezone) {
        m_d->showLocationTimezone = showLocationTimezone;
        return *this;
    }
    const QString& location() const { return m_d->location; }
    Contact& setLocation(const QString& location) {
        m_d->location = location;
        return *this;
    }
    const QString& timezone() const { return m_d->timezone; }
    Contact& setTimezone(const QString& timezone) {
        m_d->timezone = timezone;
        return *this;
    }
    bool blockRecentUpdates() const { return m_d->blockRecentUpdates; }
    Contact& setBlockRecentUpdates(bool blockRecentUpdates) {
        m_d->blockRecentUpdates = blockRecentUpdates;
        return *this;
    }
    const QString& ecoid() const { return m_d->ecoid; }
    Contact& setEcoid(const QString& ecoid) {
        m_d->ecoid = ecoid;
        return *this;
    }
    int maxVcardSize() const { return m_d->maxVcardSize; }
    Contact& setMaxVcardSize(int maxVcardSize) {
        m_d->maxVcardSize = maxVcardSize;
        return *this;
    }

    bool operator==(const Contact& other) const;
    bool operator!=(const Contact& other) const { return !(*this == other); }
};

void fromJson(Contact& record, const iface::JsonReaderAttribute& element);
void toJson(const Contact& record, const QSharedPointer<JsonWriter>& object);
inline QString recordKey(const Contact& record) { return record.uri(); }
// By the URI, so that equal contacts hash alike.
inline std::size_t hash_value(const Contact& record) { return ::hash_value(record.uri()); }
inline uint qHash(const Contact& record, uint seed = 0) { return uint(hash_value(record)) ^ seed; }
// The debug form: uri, shown name, blockUpdates, nickname and installed applications, one a line.
QDebug operator<<(QDebug debug, const Contact& contact);

}  // namespace pav

// A global's value can hold one.
Q_DECLARE_METATYPE(pav::Contact)

#endif
