#include "pavcore/core/protocol/buildListMessage.h"

#include "runtime/json/escape.h"
#include "runtime/log/SlogHelper.h"

namespace pav::protocol {

namespace {

char const* const st_tag = "pav::protocol::buildListMessage: ";

void addMember(std::string& text, char const* key, std::string const& value) {
    text.push_back(',');
    orv::json::writeString(text, key);
    text.push_back(':');
    orv::json::writeString(text, value);
}

void addOptional(std::string& text, char const* key, boost::optional<std::string> const& value) {
    if (value) addMember(text, key, *value);
}

// {"name": name, "value":
void openGlobal(std::string const& name, std::string& out) {
    out += "{\"name\":";
    orv::json::writeString(out, name);
    out += ",\"value\":";
}

}  // namespace

ListMessage::type beginListMessage(Texts& texts, ListMessage::type kind, std::string const& listType,
                                   SendArgs const& args) {
    texts.clear();
    switch (kind) {
    case ListMessage::listAll:
    case ListMessage::listElements: openListChunk(texts, kind, listType, args) += "}}"; return ListMessage::listChunk;
    case ListMessage::sparseElements:
        openListChunk(texts, kind, listType, args) += "}}";
        return ListMessage::sparseChunk;
    default: return kind;
    }
}

std::string& openListChunk(Texts& texts, ListMessage::type kind, std::string const& listType, SendArgs const& args) {
    texts.emplace_back();
    std::string& text = texts.back();
    text.push_back('{');
    char const* member = name(kind);
    orv::json::writeString(text, member ? member : "");
    text += ":{\"type\":";
    orv::json::writeString(text, listType);
    addOptional(text, "id", args.id);
    if (carriesRequestFields(kind)) {
        addOptional(text, "cookie", args.cookie);
        addOptional(text, "minId", args.minId);
        addOptional(text, "maxId", args.maxId);
    }
    return text;
}

void beginElements(std::string& text) { text += ",\"elements\":["; }

void markLastChunk(std::string& text) { text += ",\"last\":true"; }

void closeListChunk(std::string& text, bool last) {
    text.push_back(']');
    if (last) markLastChunk(text);
    text += "}}";
}

void logSkippedElement(std::string const& element) {
    ORV_LOG(3) << st_tag << "Individual JSON element size=" << element.size() << " too large; skipped";
    ORV_LOG(6) << st_tag << "Too large JSON: " << element;
}

void writeBoolGlobal(std::string const& name, bool value, std::string& out) {
    openGlobal(name, out);
    out += value ? "true}" : "false}";
}

void writeStringGlobal(std::string const& name, std::string const& value, std::string& out) {
    openGlobal(name, out);
    orv::json::writeString(out, value);
    out.push_back('}');
}

void writeNumberGlobal(std::string const& name, std::uint32_t value, std::string& out) {
    openGlobal(name, out);
    out += std::to_string(value);
    out.push_back('}');
}

void writeInt64Global(std::string const& name, std::int64_t value, std::string& out) {
    openGlobal(name, out);
    out += std::to_string(value);
    out.push_back('}');
}

}  // namespace pav::protocol
