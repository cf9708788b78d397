// JSON texts of the requests a UI writes, built from values so that quoting and escaping are done
// in one place: request("textMessage", {{"to", Json::array({uri})}, {"text", "hi"}}).
#ifndef PAV_TESTING_PHONE_JSON_H
#define PAV_TESTING_PHONE_JSON_H

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace pav::testing::phone {

class Json {
public:
    using Member = std::pair<std::string_view, Json>;

    Json(std::nullptr_t) : m_text("null") {}
    Json(char const* text);
    Json(std::string_view text);
    Json(std::string const& text) : Json(std::string_view(text)) {}
    Json(bool value) : m_text(value ? "true" : "false") {}
    template <typename T, typename = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    Json(T value) : m_text(std::to_string(value)) {}

    static Json object(std::initializer_list<Member> members);
    static Json object(std::vector<Member> const& members);
    static Json array(std::initializer_list<Json> elements);
    static Json array(std::vector<Json> const& elements);
    // Text that is already JSON.
    static Json raw(std::string text);

    std::string const& text() const { return m_text; }

private:
    Json() = default;
    std::string m_text;
};

// A request as the UI writes it: an object with one member named after the request.
std::string request(std::string_view name, std::initializer_list<Json::Member> members);
// A request without fields: {"name":null}.
std::string request(std::string_view name);
// The UI's "wmidCredentials" for the identity account of the phone with that PIN.
std::string wmidCredentials(std::string const& pin);

}  // namespace pav::testing::phone

#endif
