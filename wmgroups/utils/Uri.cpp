#include "wmgroups/utils/Uri.h"

#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/pin.h"

#include <cctype>
#include <istream>
#include <locale>
#include <ostream>
#include <stdexcept>

namespace tuq::utils {

std::string const Uri::tuqPrefix = "tuqpim://";
std::string const Uri::pavPrefix = "pavpim://";
std::string const Uri::typeStr_userPin = "user/pin";
std::string const Uri::typeStr_userContact = "user/contact";
std::string const Uri::typeStr_conversation = "conversation";
std::string const Uri::typeStr_group = "group";
std::string const Uri::typeStr_groupContact = "groupContact";
std::string const Uri::typeStr_groupMember = "groupMember";
std::string const Uri::typeStr_groupPicture = "groupPicture";
std::string const Uri::typeStr_groupList = "groupList";
std::string const Uri::typeStr_userEmail = "user/email";
std::string const Uri::typeStr_groupCalendarAppointment = "groupCalendarAppointment";

namespace {

// Indexed by type; entry 0 is no type.
std::string const* typeText(std::uint32_t type) {
    static std::string const* const texts[] = {
        nullptr,
        &Uri::typeStr_userPin,
        &Uri::typeStr_userContact,
        &Uri::typeStr_conversation,
        &Uri::typeStr_group,
        &Uri::typeStr_groupContact,
        &Uri::typeStr_groupMember,
        &Uri::typeStr_groupPicture,
        &Uri::typeStr_groupList,
        &Uri::typeStr_userEmail,
        &Uri::typeStr_groupCalendarAppointment,
    };
    return type < sizeof texts / sizeof texts[0] ? texts[type] : nullptr;
}

}  // namespace

Uri::Uri(std::uint32_t type, std::string const& value) : m_type(type) { prv_compose(value); }

Uri::Uri(std::string const& pinText) : m_type(userPin) { prv_compose(pinText); }

void Uri::prv_compose(std::string const& value) {
    std::string const* type = typeText(m_type);
    if (!type) {
        m_text.clear();
        throw std::invalid_argument("Invalid URI type!");
    }
    std::string text = (m_type == userPin || m_type == userContact) ? pavPrefix : tuqPrefix;
    text += *type;
    text += '/';
    if (m_type == userPin || m_type == groupContact) {
        std::locale locale;
        for (char c : value) text += std::toupper(c, locale);
    } else {
        text += value;
    }
    m_text = text;
}

std::string Uri::makeGroupContactUri(std::string const& value) { return Uri(groupContact, value).m_text; }

Uri Uri::makeGroupContact(std::string const& value) { return Uri(groupContact, value); }

void Uri::parse(std::string const& text) {
    if (text.size() < 12 ||
        (text.compare(0, tuqPrefix.size(), tuqPrefix) != 0 && text.compare(0, pavPrefix.size(), pavPrefix) != 0)) {
        throw invalid_uri(text, "expected at least 12 characters and tuqpim:// or pavpim:// prefix");
    }
    std::string::size_type slash = text.rfind('/');
    if (slash == 8) throw invalid_uri(text, "couldn't find '/' between type and value");
    std::string const type = text.substr(9, slash - 9);
    std::uint32_t found = none;
    for (std::uint32_t t = userPin; t <= groupCalendarAppointment; ++t) {
        if (*typeText(t) == type) {
            found = t;
            break;
        }
    }
    if (found == none) throw invalid_uri(text, "unknown type=" + type);
    m_type = found;
    std::string const value = text.substr(slash + 1);
    if (value.empty()) throw invalid_uri(text, "value is empty");
    prv_compose(value);
}

std::string Uri::getValue() const {
    std::string::size_type slash = m_text.rfind('/');
    return slash == std::string::npos ? m_text : m_text.substr(slash + 1);
}

orv::pin::Pin Uri::getPin() const { return pin::fromString(getValue()); }

std::uint32_t Uri::getId() const {
    std::string const value = getValue();
    if (value.empty() || value.size() > 10) return 0;
    std::uint64_t id = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return 0;
        id = id * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return id > UINT32_MAX ? 0 : static_cast<std::uint32_t>(id);
}

orv::pin::Pin Uri::pinFromText(std::string const& text) {
    Uri uri;
    try {
        uri.parse(text);
    } catch (invalid_uri const&) {
        return Uri().getPin();
    }
    return uri.getPin();
}

std::ostream& operator<<(std::ostream& out, Uri const& uri) { return out << uri.getText(); }

std::istream& operator>>(std::istream& in, Uri& uri) {
    std::string word;
    if (!(in >> word)) return in;
    try {
        Uri parsed;
        parsed.parse(word);
        uri = parsed;
    } catch (invalid_uri const&) {
        in.setstate(std::ios::failbit);
    }
    return in;
}

}  // namespace tuq::utils
