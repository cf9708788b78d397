#include "testing/phone/ListEvents.h"

#include "runtime/json/parser/Value.h"

#include <exception>

namespace pav::testing::phone {

namespace {

using orv::json::parser::Object;
using orv::json::parser::Value;

std::string textOf(Value const& value) {
    if (value.isScalar()) return value.asScalar().text();
    if (!value.isArray()) return std::string();
    std::string joined;
    for (Value const& item : value.asArray()) {
        if (!item.isScalar()) continue;
        if (!joined.empty()) joined += ',';
        joined += item.asScalar().text();
    }
    return joined;
}

ListEvent::Element elementOf(Object const& object) {
    ListEvent::Element element;
    for (auto const& member : object) element[member.key] = textOf(*member.value);
    return element;
}

}  // namespace

std::string ListEvent::field(Element const& element, std::string const& name) {
    auto const found = element.find(name);
    return found == element.end() ? std::string() : found->second;
}

ListEvent listEventOf(std::string const& json) {
    ListEvent event;
    try {
        Value const value(json);
        if (!value.isObject() || value.asObject().size() != 1) return event;
        Object::Member const& only = *value.asObject().begin();
        if (!only.value->isObject()) {
            event.kind = only.key;
            return event;
        }
        Object const& inner = only.value->asObject();
        if (auto type = inner.find("type"); type != inner.end()) event.type = textOf(*type->value);
        if (auto id = inner.find("id"); id != inner.end()) event.id = textOf(*id->value);
        if (auto cookie = inner.find("cookie"); cookie != inner.end()) event.cookie = textOf(*cookie->value);
        if (auto last = inner.find("last"); last != inner.end()) event.last = textOf(*last->value) == "true";
        auto const elements = inner.find("elements");
        if (elements != inner.end() && elements->value->isArray()) {
            for (Value const& item : elements->value->asArray())
                if (item.isObject()) event.elements.push_back(elementOf(item.asObject()));
        } else {
            event.elements.push_back(elementOf(inner));
        }
        event.kind = only.key;
    } catch (std::exception const&) {
        event.kind.clear();
    }
    return event;
}

ListEvents::ListEvents(std::string const& runtime, std::string const& path, std::string const& pipe)
    : m_client(runtime, path, pipe) {}

std::vector<ListEvent> ListEvents::take() {
    std::vector<ListEvent> events;
    for (std::string const& reply : m_client.takeReplies()) {
        ListEvent event = listEventOf(reply);
        if (!event.kind.empty()) events.push_back(std::move(event));
    }
    return events;
}

}  // namespace pav::testing::phone
