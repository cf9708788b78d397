#include "pavcore/core/data/Uri.h"

#include "pavcore/core/data/exceptions.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/string/Print.h"

#include <cerrno>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace pav::data {

namespace {

char const prefix[] = "pavpim://";
std::string::size_type const prefixLength = sizeof(prefix) - 1;

struct TypeInfo {
    Uri::Type::type type;
    char const* name;
    char const* word;
};

TypeInfo const types[] = {
    {Uri::Type::Unknown, "Unknown", ""},
    {Uri::Type::User, "User", "user/id"},
    {Uri::Type::UserRegId, "UserRegId", "user/regid"},
    {Uri::Type::Conversation, "Conversation", "conversation"},
    {Uri::Type::DownloadInvitation, "DownloadInvitation", "platform/download"},
    {Uri::Type::Application, "Application", "app/pcid"},
    {Uri::Type::ProfileAppBoxItem, "ProfileAppBoxItem", "profile/item"},
    {Uri::Type::ContactAppBoxItem, "ContactAppBoxItem", "contact/item"},
    {Uri::Type::ProfileAppBox, "ProfileAppBox", "profile/box"},
    {Uri::Type::ContactAppBox, "ContactAppBox", "contact/box"},
    {Uri::Type::ChannelExternal, "ChannelExternal", "channel/ex"},
    {Uri::Type::ChannelInternal, "ChannelInternal", "channel/id"},
    {Uri::Type::CoreStream, "CoreStream", "stream/core"},
};

TypeInfo const* findType(Uri::Type::type type) {
    for (auto const& info : types) {
        if (info.type == type) {
            return &info;
        }
    }
    return nullptr;
}

std::string typeName(Uri::Type::type type) {
    std::ostringstream out;
    out << type;
    return out.str();
}

}  // namespace

Uri::Uri() : m_type(Type::Unknown) {}

Uri::Uri(Type::type type, std::string const& value) : m_type(type), m_value(value) { prv_buildText(); }

Uri::Uri(Type::type type, long long value) : m_type(type), m_value(std::to_string(value)) { prv_buildText(); }

Uri::Uri(std::string const& text, Type::type expected) : Uri(parse(text)) {
    if (m_type != expected) {
        throw invalid_uri(m_text, "incorrect type, expected=" + typeName(expected) + ", received=" + typeName(m_type));
    }
}

Uri::Uri(orv::json::parser::Object const& object, std::string const& key, Type::type expected) : Uri() {
    std::string text;
    try {
        text = object.get(key).asString();
    } catch (orv::json::parser::exception const& e) {
        throw invalid_uri(std::string(), std::string("can't parse uri from json: ") + e.what());
    }
    *this = Uri(text, expected);
}

Uri Uri::fromJson(orv::json::parser::Value const& value) {
    auto const& scalar = value.asScalar();
    std::istringstream in(scalar.text());
    Uri uri;
    char rest = 0;
    if (!(in >> uri) || (in >> rest)) {
        scalar.conversionError();
    }
    return uri;
}

Uri Uri::parse(std::string const& text) {
    if (text.size() < 12 || text.compare(0, prefixLength, prefix) != 0) {
        throw invalid_uri(text, "expected at least 12 characters and 'pavpim://' prefix");
    }
    auto const slash = text.rfind('/');
    if (slash == prefixLength - 1) {
        throw invalid_uri(text, "couldn't find '/' between type and value");
    }
    std::string const word = text.substr(prefixLength, slash - prefixLength);
    TypeInfo const* found = nullptr;
    for (auto const& info : types) {
        if (info.type != Type::Unknown && word == info.word) {
            found = &info;
            break;
        }
    }
    if (!found) {
        throw invalid_uri(text, "unknown type=" + word);
    }
    if (slash + 1 == text.size()) {
        throw invalid_uri(text, "value is empty");
    }
    return Uri(found->type, text.substr(slash + 1));
}

long long Uri::intValue() const {
    auto const invalid = [this] { return invalid_uri(m_text, "invalid integer value for type=" + typeName(m_type)); };
    // strtoll alone would accept leading blanks and a bare sign.
    std::string::size_type digits = 0;
    if (!m_value.empty() && (m_value[0] == '+' || m_value[0] == '-')) {
        digits = 1;
    }
    if (digits == m_value.size()) {
        throw invalid();
    }
    for (auto i = digits; i < m_value.size(); ++i) {
        if (m_value[i] < '0' || m_value[i] > '9') {
            throw invalid();
        }
    }
    errno = 0;
    long long const result = std::strtoll(m_value.c_str(), nullptr, 10);
    if (errno == ERANGE) {
        throw invalid();
    }
    return result;
}

long long Uri::pcid() const {
    if (m_type != Type::Application) {
        throw invalid_uri(m_text,
                          "invalid type=" + typeName(m_type) + " for pcid, must be " + typeName(Type::Application));
    }
    return intValue();
}

void Uri::prv_buildText() {
    TypeInfo const* info = findType(m_type);
    char const* word = info ? info->word : "";
    // One allocation: every loaded record builds a few of these.
    m_text.clear();
    m_text.reserve(std::char_traits<char>::length(prefix) + std::char_traits<char>::length(word) + 1 + m_value.size());
    m_text += prefix;
    m_text += word;
    m_text += '/';
    m_text += m_value;
}

std::ostream& operator<<(std::ostream& out, Uri const& uri) { return out << uri.text(); }

std::ostream& operator<<(std::ostream& out, Uri::Type::type type) {
    TypeInfo const* info = findType(type);
    if (!info) {
        return orv::string::printEnumCode(out, type);
    }
    return out << info->name;
}

std::istream& operator>>(std::istream& in, Uri& uri) {
    std::string word;
    if (!(in >> word)) {
        return in;
    }
    try {
        uri = Uri::parse(word);
    } catch (invalid_uri const&) {
        in.setstate(std::ios::failbit);
    }
    return in;
}

}  // namespace pav::data
