// Printed and JSON forms of users and their change types.
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/UserFieldsUpdate.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/json/Object.h"

#include <ostream>

namespace pav::data {

std::string const User::listType = "user";
std::string const User::uriKey = "uri";
std::string const UserFieldsUpdate::listType = "user";

namespace {

char const className[] = "pav::data::User";

void printPins(std::ostream& out, std::set<orv::pin::Pin> const& pins) {
    out << "p=(";
    bool first = true;
    for (auto const& pin : pins) {
        out << (first ? "" : ", ") << pin;
        first = false;
    }
    out << ")";
}

// Writes "label=value" pairs separated by ", ".
class Members {
public:
    explicit Members(std::ostream& out, bool leadingSeparator = false) : m_out(out), m_first(!leadingSeparator) {}
    template <typename T>
    void add(char const* label, T const& value) {
        prv_separate();
        m_out << label << "=" << value;
    }
    template <typename T>
    void addOptional(char const* label, boost::optional<T> const& value) {
        if (value) add(label, *value);
    }
    void addPins(std::set<orv::pin::Pin> const& pins) {
        prv_separate();
        printPins(m_out, pins);
    }

private:
    void prv_separate() {
        if (!m_first) m_out << ", ";
        m_first = false;
    }
    std::ostream& m_out;
    bool m_first;
};

void addPinArray(orv::json::Object& element, std::set<orv::pin::Pin> const& pins) {
    auto array = element.beginArray("pins");
    for (auto const& pin : pins) array.addString(pin.text());
}

}  // namespace

std::int32_t User::maxVcardSize() const {
    return static_cast<std::int32_t>(m_clientVersion >= orv::orv_im::ClientVersion::Version10_0
                                         ? m_database->m_maxWm10VcardSize
                                         : m_database->m_maxWmosVcardSize);
}

void User::writeJson(orv::json::Object& element) const {
    element.addString(uriKey, m_uri.text());
    if (!m_displayName.empty()) element.addString("displayName", m_displayName);
    if (!m_nickname.empty()) element.addString("nickname", m_nickname);
    if (m_email && !m_email->empty()) {
        element.addString("emailAddress", *m_email);
    } else if (!m_emailAddress.empty()) {
        element.addString("emailAddress", m_emailAddress);
    }
    if (m_wmidEcoId) element.addString("ecoid", *m_wmidEcoId);
    if (!m_pins.empty()) addPinArray(element, m_pins);
    element.addOptional("personalMessage", m_personalMessage);
    if (m_personalMessageTpaUri) element.addString("personalMessageTpaUri", m_personalMessageTpaUri->text());
    element.addOptional("personalMessageTimestamp", m_personalMessageTimestamp, true);
    element.addOptional("nowPlayingMessage", m_nowPlayingMessage);
    element.addOptional("avatarHash", m_avatarHash);
    element.addOptional("currentStatus", m_currentStatus);
    if (m_showBusy) element.addBool("showBusy", *m_showBusy);
    if (m_blockRecentUpdates) element.addBool("blockRecentUpdates", *m_blockRecentUpdates);
    if (m_showLocationTimezone) element.addBool("showLocationTimezone", *m_showLocationTimezone);
    element.addOptional("location", m_location);
    element.addOptional("timezone", m_timezone);
    if (!m_channelId) element.add("maxVcardSize", maxVcardSize());
    if (!m_installedApps.empty()) {
        auto array = element.beginArray("installedApps");
        for (auto const& uri : m_installedApps) array.addString(uri.text());
    }
}

UserFieldsUpdate::UserFieldsUpdate(User const& user) : uri(user.uri()) {
    std::uint8_t const changes = user.changes();
    if (changes & User::Change::DisplayName) displayName = user.displayName();
    if (changes & User::Change::Nickname) nickname = user.nickname();
    if (changes & User::Change::Email) emailAddress = user.email() ? *user.email() : user.emailAddress();
    if ((changes & User::Change::WmidEcoId) && user.wmidEcoId()) wmidEcoId = user.wmidEcoId();
    if (changes & User::Change::Pins) pins = user.pins();
    if (changes & User::Change::ClientVersion) maxVcardSize = user.maxVcardSize();
}

void UserFieldsUpdate::writeJson(orv::json::Object& element) const {
    element.addString(User::uriKey, uri.text());
    element.addOptional("displayName", displayName);
    element.addOptional("nickname", nickname);
    element.addOptional("emailAddress", emailAddress);
    element.addOptional("ecoid", wmidEcoId);
    if (pins) addPinArray(element, *pins);
    element.addOptional("maxVcardSize", maxVcardSize);
}

std::ostream& operator<<(std::ostream& out, User const& user) {
    out << className << "[id=" << user.id();
    Members members(out, true);
    members.addOptional("r", user.regId());
    // The account id itself stays out of the log.
    if (user.wmidEcoId()) members.add("b", user.wmidEcoId()->size());
    members.addOptional("e", user.email());
    members.addOptional("n", user.nfcCookie());
    members.addOptional("c", user.channelId());
    if (!user.pins().empty()) members.addPins(user.pins());
    return out << "]";
}

std::ostream& operator<<(std::ostream& out, User const* user) { return out << *user; }

std::ostream& operator<<(std::ostream& out, User::Fields const& fields) {
    out << className << "::Fields[";
    Members members(out);
    members.addOptional("r", fields.regId);
    if (fields.wmidEcoId) members.add("b", fields.wmidEcoId->size());
    members.addOptional("e", fields.email);
    members.addOptional("n", fields.nfcCookie);
    members.addOptional("c", fields.channelId);
    if (!fields.pins.empty()) members.addPins(fields.pins);
    members.addOptional("cv", fields.clientVersion);
    members.addOptional("dn", fields.displayName);
    members.addOptional("nn", fields.nickname);
    members.addOptional("ea", fields.emailAddress);
    members.addOptional("jd", fields.jid);
    if (fields.isIgnored) members.add("ii", *fields.isIgnored ? 1 : 0);
    return out << "]";
}

std::ostream& operator<<(std::ostream& out, UserFieldsUpdate const& update) {
    out << className << "::FieldsUpdate[";
    Members members(out);
    members.addOptional("dn", update.displayName);
    members.addOptional("nn", update.nickname);
    members.addOptional("ea", update.emailAddress);
    if (update.wmidEcoId) members.add("b", update.wmidEcoId->size());
    if (update.pins) members.addPins(*update.pins);
    members.addOptional("mv", update.maxVcardSize);
    return out << "]";
}

std::ostream& operator<<(std::ostream& out, User::Match const& match) {
    return out << className << "::Match[" << (match.exact ? "exact " : "partial ") << (match.create ? "create" : "")
               << "]";
}

}  // namespace pav::data
