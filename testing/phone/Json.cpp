#include "testing/phone/Json.h"

#include "runtime/json/escape.h"

namespace pav::testing::phone {

Json::Json(char const* text) : Json(std::string_view(text)) {}

Json::Json(std::string_view text) { orv::json::writeString(m_text, text); }

Json Json::object(std::initializer_list<Member> members) { return object(std::vector<Member>(members)); }

Json Json::object(std::vector<Member> const& members) {
    Json out;
    out.m_text = "{";
    for (Member const& member : members) {
        if (out.m_text.size() > 1) out.m_text += ',';
        orv::json::writeString(out.m_text, member.first);
        out.m_text += ':';
        out.m_text += member.second.m_text;
    }
    out.m_text += '}';
    return out;
}

Json Json::array(std::initializer_list<Json> elements) { return array(std::vector<Json>(elements)); }

Json Json::array(std::vector<Json> const& elements) {
    Json out;
    out.m_text = "[";
    for (Json const& element : elements) {
        if (out.m_text.size() > 1) out.m_text += ',';
        out.m_text += element.m_text;
    }
    out.m_text += ']';
    return out;
}

Json Json::raw(std::string text) {
    Json out;
    out.m_text = std::move(text);
    return out;
}

std::string request(std::string_view name, std::initializer_list<Json::Member> members) {
    return Json::object({{name, Json::object(members)}}).text();
}

std::string request(std::string_view name) { return Json::object({{name, nullptr}}).text(); }

std::string wmidCredentials(std::string const& pin) {
    return request("wmidCredentials", {{"ecoId", "eco-" + pin}, {"token", "token"}, {"pin", pin}});
}

}  // namespace pav::testing::phone
