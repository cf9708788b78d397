#include "pav/Contact.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Contact::Fields;
using F = detail::Field<D>;

const F st_fields[] = {
    F::textField("uri", &D::uri),
    F::textField("avatarHash", &D::avatarHash),
    F::listField("pins", &D::pins),
    F::textField("displayName", &D::displayName),
    F::textField("nickname", &D::nickname),
    F::textField("emailAddress", &D::emailAddress),
    F::flagField("showBusy", &D::showBusy),
    F::textField("currentStatus", &D::currentStatus),
    F::textField("personalMessage", &D::personalMessage),
    F::textField("personalMessageTpaUri", &D::personalMessageTpaUri),
    F::decimalField("personalMessageTimestamp", &D::personalMessageTimestamp),
    F::textField("nowPlayingMessage", &D::nowPlayingMessage),
    F::flagField("showLocationTimezone", &D::showLocationTimezone),
    F::textField("location", &D::location),
    F::textField("timezone", &D::timezone),
    F::flagField("blockRecentUpdates", &D::blockRecentUpdates),
    F::textField("ecoid", &D::ecoid),
    F::numberField("maxVcardSize", &D::maxVcardSize),
    F::listField("installedApps", &D::installedApps, F::Never),
};

}  // namespace

Contact::Contact(const QString& uri, const QString& emailAddress, const QString& displayName, const QString& nickname,
                 const QString& currentStatus, const QString& personalMessage, bool showBusy,
                 qint64 personalMessageTimestamp, const QString& nowPlayingMessage, bool showLocationTimezone,
                 const QString& location, const QString& timezone, bool blockRecentUpdates, const QString& pin,
                 const QStringList& installedApps, const QString& ecoid, int maxVcardSize) {
    D& d = *m_d;
    d.uri = uri;
    d.emailAddress = emailAddress;
    d.displayName = displayName;
    d.nickname = nickname;
    d.currentStatus = currentStatus;
    d.personalMessage = personalMessage;
    d.showBusy = showBusy;
    d.personalMessageTimestamp = personalMessageTimestamp;
    d.nowPlayingMessage = nowPlayingMessage;
    d.showLocationTimezone = showLocationTimezone;
    d.location = location;
    d.timezone = timezone;
    d.blockRecentUpdates = blockRecentUpdates;
    d.pins = QStringList{pin};
    d.installedApps = installedApps;
    d.ecoid = ecoid;
    d.maxVcardSize = maxVcardSize;
}

QString Contact::name() const {
    if (!m_d->nickname.isEmpty()) return m_d->nickname;
    // The core names a contact without a name by its PIN, as it was typed or received: any case.
    if (!m_d->displayName.isEmpty())
        return m_d->pins.contains(m_d->displayName, Qt::CaseInsensitive) ? m_d->displayName.toUpper()
                                                                         : m_d->displayName;
    const QString first = pin();
    return first.isEmpty() ? m_d->emailAddress : first.toUpper();
}

bool Contact::named() const {
    return !m_d->nickname.isEmpty() ||
           (!m_d->displayName.isEmpty() && !m_d->pins.contains(m_d->displayName, Qt::CaseInsensitive));
}

bool Contact::operator==(const Contact& other) const {
    return sharesData(other) ||
           (m_d->placeholder == other.m_d->placeholder && detail::fieldsEqual(*m_d, *other.m_d, st_fields));
}

void fromJson(Contact& record, const iface::JsonReaderAttribute& element) {
    D& data = record.editFields();
    detail::readFields(data, element, st_fields);
    const iface::JsonReaderNode object = element.toNode();
    QString pin;
    if (!iface::JsonReaderAttribute(object, "pins").isArray() && iface::JsonReaderAttribute(object, "pin").read(pin))
        data.pins = QStringList{pin};
    data.placeholder = false;
}

void toJson(const Contact& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

QDebug operator<<(QDebug debug, const Contact& contact) {
    debug << "{ Contact: \n"
          << "\t\turi:  " << contact.uri() << "\n"
          << "\t\tname: " << contact.name() << "\n"
          << "\t\tblockUpdates: " << (contact.blockRecentUpdates() ? "true" : "false") << "\n"
          << "\t\tnickname: " << contact.nickname() << "\n"
          << "\t\tinstalledApps: " << contact.installedApps() << "\n";
    return debug;
}

}  // namespace pav
