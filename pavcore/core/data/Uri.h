// Typed reference to a record: "pavpim://" + path word + "/" + value.
#ifndef PAV_DATA_URI_H
#define PAV_DATA_URI_H

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::json::parser {
class Object;
class Value;
}  // namespace orv::json::parser

namespace pav::data {

class Uri {
public:
    struct Type {
        enum type : std::int32_t {
            Unknown = 0,
            User = 1,
            UserRegId = 2,
            Conversation = 3,
            DownloadInvitation = 4,
            Application = 5,
            ProfileAppBoxItem = 6,
            ContactAppBoxItem = 7,
            ProfileAppBox = 8,
            ContactAppBox = 9,
            ChannelExternal = 10,
            ChannelInternal = 11,
            CoreStream = 12,
        };
    };

    Uri();
    // The value is taken as it is, unchecked.
    Uri(Type::type type, std::string const& value);
    Uri(Type::type type, long long value);
    // Parses the text; throws invalid_uri when it is malformed or of another type.
    Uri(std::string const& text, Type::type expected);
    // Parses the string member key of a UI request; a missing or non-string member throws
    // invalid_uri with the JSON error's text.
    Uri(orv::json::parser::Object const& object, std::string const& key, Type::type expected);

    Type::type type() const { return m_type; }
    std::string const& value() const { return m_value; }
    std::string const& text() const { return m_text; }

    // The value as a signed 64-bit decimal; throws invalid_uri.
    long long intValue() const;
    // The value of an Application Uri; throws invalid_uri for any other type.
    long long pcid() const;

    // Parses a text of any type; throws invalid_uri.
    static Uri parse(std::string const& text);
    // A JSON scalar whose whole text is a Uri of any type; throws orv::json::parser::wrong_type.
    static Uri fromJson(orv::json::parser::Value const& value);

    bool operator==(Uri const& other) const { return m_text == other.m_text; }
    bool operator!=(Uri const& other) const { return m_text != other.m_text; }
    bool operator<(Uri const& other) const { return m_text < other.m_text; }

private:
    void prv_buildText();

    Type::type m_type;
    std::string m_value;
    std::string m_text;
};

std::ostream& operator<<(std::ostream& out, Uri const& uri);
std::ostream& operator<<(std::ostream& out, Uri::Type::type type);
// Reads one word; a malformed one sets failbit and leaves uri unchanged.
std::istream& operator>>(std::istream& in, Uri& uri);

}  // namespace pav::data

#endif
