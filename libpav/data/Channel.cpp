#include "pav/Channel.h"

#include "pav/detail/RecordFields.h"

namespace pav {

namespace {

using D = Channel::Fields;
using F = detail::Field<D>;

// The location's members and fields.
struct Place {
    const char* member;
    QString LocationFields::*field;
};
const Place st_places[] = {{"address", &LocationFields::street},
                           {"city", &LocationFields::city},
                           {"country", &LocationFields::country},
                           {"latitude", &LocationFields::latitude},
                           {"longitude", &LocationFields::longitude}};

// A location object replaces the whole location: what it does not carry becomes empty.
void readLocation(D& data, const iface::JsonReaderAttribute& member) {
    const iface::JsonReaderNode object = member.toNode();
    if (!object.found()) return;
    Location location;
    for (const Place& place : st_places) {
        QString text;
        if (iface::JsonReaderAttribute(object, place.member).read(text) && !text.isEmpty())
            location.editFields().*place.field = text;
    }
    data.location = location;
}

// Written only with a street, city or country, or with both coordinates; the coordinates only
// together.
void writeLocation(const D& data, JsonWriter& object) {
    const LocationFields& l = data.location.fields();
    const bool coordinates = !l.latitude.isEmpty() && !l.longitude.isEmpty();
    if (l.street.isEmpty() && l.city.isEmpty() && l.country.isEmpty() && !coordinates) return;
    const QSharedPointer<JsonWriter> location = object.addChild(QStringLiteral("location"), JsonWriter::Object);
    if (!location) return;
    for (const Place& place : st_places) {
        const bool coordinate = place.field == &LocationFields::latitude || place.field == &LocationFields::longitude;
        const QString& text = l.*place.field;
        if (coordinate ? coordinates : !text.isEmpty()) location->addAttribute(QString::fromLatin1(place.member), text);
    }
}

bool sameLocation(const D& a, const D& b) { return a.location == b.location; }

const F st_fields[] = {
    F::textField("pin", &D::pin),
    F::nameField("status", &D::status, ChannelCreationStatus::staticMetaObject, ChannelCreationStatus::Unknown),
    F::textField("mostRecentError", &D::mostRecentError),
    F::textField("uri", &D::uri),
    F::flagField("isOwner", &D::isOwner),
    F::flagField("isSubscriber", &D::isSubscriber),
    F::textField("ownerUri", &D::ownerUri),
    F::textField("displayName", &D::displayName),
    F::textField("description", &D::description),
    F::textField("additionalInfo", &D::additionalInfo),
    F::textField("defaultInvitationMessage", &D::defaultInvitationMessage),
    F::customField("location", readLocation, writeLocation, sameLocation),
    F::decimalField("creationTime", &D::creationTime, F::Milliseconds),
    F::decimalField("lastModificationTime", &D::lastModificationTime, F::Milliseconds),
    F::numberField("subscriberCount", &D::subscriberCount, F::Count),
    F::numberField("invitationsSent", &D::invitationsSent, F::Count),
    F::numberField("invitationsAccepted", &D::invitationsAccepted, F::Count),
    F::flagField("chatEnabled", &D::chatEnabled),
    F::textField("imagePath", &D::imagePath),
    F::textField("welcomeMessage", &D::welcomeMessage),
    F::textField("customStatus", &D::customStatus),
    F::textField("phoneNumber", &D::phoneNumber),
    F::textField("contactEmailAddress", &D::contactEmailAddress),
    F::textField("webAddress", &D::webAddress),
    F::flagField("showMap", &D::showMap),
    F::flagField("moderationOn", &D::moderationOn),
    F::flagField("badge", &D::badge),
    F::flagField("commentsEnabled", &D::commentsEnabled),
    F::flagField("hasNewPost", &D::hasNewPost),
    F::flagField("isNewPushedChannel", &D::isNewPushedChannel),
};

}  // namespace

bool Channel::operator==(const Channel& other) const {
    return sharesData(other) || detail::fieldsEqual(*m_d, *other.m_d, st_fields);
}

void fromJson(Channel& record, const iface::JsonReaderAttribute& element) {
    detail::readFields(record.editFields(), element, st_fields);
}

void toJson(const Channel& record, const QSharedPointer<JsonWriter>& object) {
    detail::writeFields(record.fields(), *object, st_fields);
}

}  // namespace pav
