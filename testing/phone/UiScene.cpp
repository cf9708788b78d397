#include "testing/phone/UiScene.h"

#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <algorithm>

namespace pav::testing::phone {

namespace {

using orv::json::parser::Array;
using orv::json::parser::Object;
using orv::json::parser::Value;

// The member's text, or empty when it is missing or no text.
std::string text(Object const& object, char const* key) {
    auto const found = object.find(key);
    return found != object.end() && found->value->isScalar() && !found->value->isNull() ? found->value->asString()
                                                                                        : std::string();
}

Array const* array(Object const& object, char const* key) {
    auto const found = object.find(key);
    return found != object.end() && found->value->isArray() ? &found->value->asArray() : nullptr;
}

std::vector<std::string> stringsOf(Array const* values) {
    std::vector<std::string> out;
    if (values)
        for (Value const& value : *values)
            if (value.isScalar() && !value.isNull()) out.push_back(value.asString());
    return out;
}

std::string joined(std::vector<std::string> const& parts) {
    std::string out;
    for (std::string const& part : parts) out += (out.empty() ? "" : " | ") + part;
    return out;
}

}  // namespace

UiScene::UiScene(std::string const& json) {
    try {
        Value const scene(json);
        Object const& top = scene.asObject();
        std::string activeTitle;
        bool active = false;
        if (Array const* tabs = array(top, "tabs"))
            for (Value const& value : *tabs) {
                Object const& entry = value.asObject();
                auto const flag = entry.find("active");
                if (flag == entry.end() || !flag->value->asScalar().asBool()) continue;
                active = true;
                activeTitle = text(entry, "title");
                m_tab = {activeTitle, text(entry, "objectName")};
            }
        Object const* front = nullptr;
        for (char const* kind : {"dialogs", "sheets"}) {
            Array const* open = array(top, kind);
            if (!front && open && !open->empty()) front = &(*open)[open->size() - 1].asObject();
        }
        if (!front)
            if (Array const* panes = array(top, "panes"))
                for (Value const& value : *panes) {
                    Object const& pane = value.asObject();
                    Array const* pages = array(pane, "pages");
                    if (front || (active && text(pane, "tab") != activeTitle) || !pages || pages->empty()) continue;
                    front = &(*pages)[pages->size() - 1].asObject();
                }
        if (front) {
            m_frontClass = text(*front, "class");
            m_frontName = text(*front, "objectName");
            m_texts = stringsOf(array(*front, "texts"));
        }
        if (Array const* lists = array(top, "lists"))
            for (Value const& list : *lists)
                if (Array const* rows = array(list.asObject(), "rows"))
                    for (Value const& row : *rows)
                        m_rows.push_back(stringsOf(row.isArray() ? &row.asArray() : nullptr));
        m_toasts = stringsOf(array(top, "toasts"));
        m_valid = true;
    } catch (orv::json::parser::exception const&) {
        m_tab.clear();
        m_frontClass.clear();
        m_frontName.clear();
        m_texts.clear();
        m_rows.clear();
        m_toasts.clear();
    }
}

bool UiScene::tab(std::string const& name) const { return std::find(m_tab.begin(), m_tab.end(), name) != m_tab.end(); }

bool UiScene::front(std::string const& name) const {
    return m_frontClass.find(name) != std::string::npos || m_frontName.find(name) != std::string::npos;
}

bool UiScene::shows(std::string const& text) const {
    return std::find(m_texts.begin(), m_texts.end(), text) != m_texts.end();
}

bool UiScene::row(std::string const& text) const {
    return std::any_of(m_rows.begin(), m_rows.end(), [&](std::vector<std::string> const& row) {
        return std::find(row.begin(), row.end(), text) != row.end();
    });
}

bool UiScene::toast(std::string const& text) const {
    return std::any_of(m_toasts.begin(), m_toasts.end(),
                       [&](std::string const& toast) { return toast.find(text) != std::string::npos; });
}

std::string UiScene::summary() const {
    if (!m_valid) return "no scene";
    std::string rows;
    for (auto const& row : m_rows) rows += "[" + joined(row) + "] ";
    return "tab " + joined(m_tab) + "; front " + m_frontClass + " \"" + m_frontName + "\" showing [" + joined(m_texts) +
           "]; rows " + rows + "; toasts [" + joined(m_toasts) + "]";
}

}  // namespace pav::testing::phone
