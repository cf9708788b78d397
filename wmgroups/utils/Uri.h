// Typed reference to users, contacts and group objects: scheme + type text + "/" + value.
#ifndef TUQ_UTILS_URI_H
#define TUQ_UTILS_URI_H

#include "runtime/pin/Pin.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tuq::utils {

class Uri {
public:
    enum Type : std::uint32_t {
        none = 0,
        userPin = 1,
        userContact = 2,
        conversation = 3,
        group = 4,
        groupContact = 5,
        groupMember = 6,
        groupPicture = 7,
        groupList = 8,
        userEmail = 9,
        groupCalendarAppointment = 10,
    };

    static std::string const tuqPrefix;
    static std::string const pavPrefix;
    static std::string const typeStr_userPin;
    static std::string const typeStr_userContact;
    static std::string const typeStr_conversation;
    static std::string const typeStr_group;
    static std::string const typeStr_groupContact;
    static std::string const typeStr_groupMember;
    static std::string const typeStr_groupPicture;
    static std::string const typeStr_groupList;
    static std::string const typeStr_userEmail;
    static std::string const typeStr_groupCalendarAppointment;

    Uri() = default;
    // Throws std::invalid_argument "Invalid URI type!" for a type outside 1 to 10.
    Uri(std::uint32_t type, std::string const& value);
    // A user/pin URI.
    explicit Uri(std::string const& pinText);

    static std::string makeGroupContactUri(std::string const& value);
    static Uri makeGroupContact(std::string const& value);
    // Throws invalid_uri; the scheme of the result follows its type.
    void parse(std::string const& text);

    std::string getValue() const;
    orv::pin::Pin getPin() const;
    std::uint32_t getId() const;
    static orv::pin::Pin pinFromText(std::string const& text);

    std::uint32_t getType() const { return m_type; }
    std::string const& getText() const { return m_text; }

private:
    void prv_compose(std::string const& value);

    std::uint32_t m_type = none;
    std::string m_text;
};

std::ostream& operator<<(std::ostream& out, Uri const& uri);
// One word; a text that is no URI sets failbit.
std::istream& operator>>(std::istream& in, Uri& uri);

}  // namespace tuq::utils

#endif
