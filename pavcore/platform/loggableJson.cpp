#include "pavcore/platform/loggableJson.h"

#include "runtime/json/escape.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"

#include <cstring>

namespace pav::platform {

namespace {

// Members whose texts never reach the log.
bool isHidden(std::string const& key) { return key == "value" || key == "uuid"; }

void write(std::string& out, orv::json::parser::Value const& value);

void writeObject(std::string& out, orv::json::parser::Object const& object) {
    out.push_back('{');
    bool first = true;
    for (auto const& member : object) {
        if (!first) out.push_back(',');
        first = false;
        orv::json::writeString(out, member.key);
        out.push_back(':');
        orv::json::parser::Value const& value = *member.value;
        if (isHidden(member.key) && value.isScalar() && value.asScalar().type() == orv::json::parser::Scalar::String) {
            orv::json::writeString(out, "<" + std::to_string(value.asString().size()) + " bytes>");
        } else {
            write(out, value);
        }
    }
    out.push_back('}');
}

void write(std::string& out, orv::json::parser::Value const& value) {
    if (value.isObject()) {
        writeObject(out, value.asObject());
    } else if (value.isArray()) {
        out.push_back('[');
        bool first = true;
        for (orv::json::parser::Value const& element : value.asArray()) {
            if (!first) out.push_back(',');
            first = false;
            write(out, element);
        }
        out.push_back(']');
    } else {
        value.write(out);
    }
}

}  // namespace

std::string loggableJson(orv::json::parser::Value const& value) {
    std::string out;
    write(out, value);
    return out;
}

std::string loggableJson(orv::json::parser::Object const& object) {
    std::string out;
    writeObject(out, object);
    return out;
}

std::string loggableJson(std::string const& text) {
    try {
        return loggableJson(orv::json::parser::Value(text));
    } catch (orv::json::parser::exception const&) {
        return "(" + std::to_string(text.size()) + " bytes)";
    }
}

}  // namespace pav::platform
