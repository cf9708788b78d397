#include "platform/pps/encoder.h"

#include "platform/pps/detail/JsonTree.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class Level { PpsObject, JsonObject, JsonArray };

struct Encoder {
    std::string text;
    std::vector<Level> stack;  // empty: the top level
    std::vector<bool> first;   // per JSON container: no element yet
    pps_encoder_error_t error = PPS_ENCODER_OK;

    bool inJson() const { return !stack.empty() && stack.back() != Level::PpsObject; }
};

Encoder* get(pps_encoder_t const* encoder) { return encoder ? static_cast<Encoder*>(encoder->impl) : nullptr; }

pps_encoder_error_t fail(Encoder& e, pps_encoder_error_t error) {
    e.error = error;
    return error;
}

// Writes what goes before a value: the attribute head at the top, else the separator and the key.
// kind: the attribute line's encoding when the value is a whole attribute.
pps_encoder_error_t begin(Encoder& e, char const* name, char const* encoding) {
    if (e.error != PPS_ENCODER_OK) return e.error;
    if (!e.inJson()) {
        if (!name || !*name) return fail(e, PPS_ENCODER_MISSING_ATTRIBUTE_NAME);
        if (std::strpbrk(name, ":\n") || name[0] == '@') return fail(e, PPS_ENCODER_INVALID_VALUE);
        e.text += name;
        e.text += ':';
        e.text += encoding;
        e.text += ':';
        return PPS_ENCODER_OK;
    }
    if (!e.first.back()) e.text += ',';
    e.first.back() = false;
    if (e.stack.back() == Level::JsonObject) {
        if (!name) return fail(e, PPS_ENCODER_MISSING_ATTRIBUTE_NAME);
        zel::pps::detail::writeJsonString(e.text, name);
        e.text += ':';
    }
    return PPS_ENCODER_OK;
}

// After a value: the end of the attribute line at the top.
pps_encoder_error_t finish(Encoder& e) {
    if (!e.inJson()) e.text += '\n';
    return PPS_ENCODER_OK;
}

pps_encoder_error_t add(pps_encoder_t* encoder, char const* name, char const* encoding, std::string const& plain,
                        std::string const& json) {
    Encoder* e = get(encoder);
    if (!e) return PPS_ENCODER_NO_MEMORY;
    bool const top = !e->inJson();
    if (pps_encoder_error_t r = begin(*e, name, encoding)) return r;
    e->text += top ? plain : json;
    return finish(*e);
}

pps_encoder_error_t start(pps_encoder_t* encoder, char const* name, Level level) {
    Encoder* e = get(encoder);
    if (!e) return PPS_ENCODER_NO_MEMORY;
    if (e->error != PPS_ENCODER_OK) return e->error;
    if (level == Level::JsonObject && e->stack.empty() && name && name[0] == '@') {
        e->text += name;
        e->text += '\n';
        e->stack.push_back(Level::PpsObject);
        return PPS_ENCODER_OK;
    }
    if (pps_encoder_error_t r = begin(*e, name, "json")) return r;
    e->text += level == Level::JsonObject ? '{' : '[';
    e->stack.push_back(level);
    e->first.push_back(true);
    return PPS_ENCODER_OK;
}

pps_encoder_error_t end(pps_encoder_t* encoder, Level level) {
    Encoder* e = get(encoder);
    if (!e) return PPS_ENCODER_NO_MEMORY;
    if (e->error != PPS_ENCODER_OK) return e->error;
    if (e->stack.empty()) return fail(*e, PPS_ENCODER_BAD_NESTING);
    Level top = e->stack.back();
    if (top == Level::PpsObject && level == Level::JsonObject) {
        e->stack.pop_back();
        return PPS_ENCODER_OK;
    }
    if (top != level) return fail(*e, PPS_ENCODER_BAD_NESTING);
    e->text += level == Level::JsonObject ? '}' : ']';
    e->stack.pop_back();
    e->first.pop_back();
    return finish(*e);
}

std::string jsonString(char const* value) {
    std::string out;
    zel::pps::detail::writeJsonString(out, value);
    return out;
}

}  // namespace

extern "C" {

void pps_encoder_initialize(pps_encoder_t* encoder, bool) { encoder->impl = new Encoder; }

void pps_encoder_cleanup(pps_encoder_t* encoder) {
    delete get(encoder);
    encoder->impl = nullptr;
}

void pps_encoder_reset(pps_encoder_t* encoder) {
    if (Encoder* e = get(encoder)) *e = Encoder();
}

pps_encoder_error_t pps_encoder_start_object(pps_encoder_t* encoder, const char* name) {
    return start(encoder, name, Level::JsonObject);
}
pps_encoder_error_t pps_encoder_end_object(pps_encoder_t* encoder) { return end(encoder, Level::JsonObject); }
pps_encoder_error_t pps_encoder_start_array(pps_encoder_t* encoder, const char* name) {
    return start(encoder, name, Level::JsonArray);
}
pps_encoder_error_t pps_encoder_end_array(pps_encoder_t* encoder) { return end(encoder, Level::JsonArray); }

pps_encoder_error_t pps_encoder_add_string(pps_encoder_t* encoder, const char* name, const char* value) {
    if (!value) return PPS_ENCODER_INVALID_VALUE;
    Encoder* e = get(encoder);
    // A plain attribute value can't hold a line break: it would end the line.
    if (e && !e->inJson() && std::strchr(value, '\n')) return fail(*e, PPS_ENCODER_INVALID_VALUE);
    return add(encoder, name, "", value, jsonString(value));
}

pps_encoder_error_t pps_encoder_add_int(pps_encoder_t* encoder, const char* name, int value) {
    return add(encoder, name, "n", std::to_string(value), std::to_string(value));
}

pps_encoder_error_t pps_encoder_add_int64(pps_encoder_t* encoder, const char* name, int64_t value) {
    return add(encoder, name, "n", std::to_string(value), std::to_string(value));
}

pps_encoder_error_t pps_encoder_add_double(pps_encoder_t* encoder, const char* name, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    if (!zel::pps::detail::isJson(buffer)) {
        Encoder* e = get(encoder);
        return e ? fail(*e, PPS_ENCODER_INVALID_VALUE) : PPS_ENCODER_NO_MEMORY;
    }
    return add(encoder, name, "n", buffer, buffer);
}

pps_encoder_error_t pps_encoder_add_bool(pps_encoder_t* encoder, const char* name, bool value) {
    return add(encoder, name, "b", value ? "true" : "false", value ? "true" : "false");
}

pps_encoder_error_t pps_encoder_add_null(pps_encoder_t* encoder, const char* name) {
    return add(encoder, name, "json", "null", "null");
}

pps_encoder_error_t pps_encoder_add_json(pps_encoder_t* encoder, const char* name, const char* value) {
    Encoder* e = get(encoder);
    if (!e) return PPS_ENCODER_NO_MEMORY;
    if (e->error != PPS_ENCODER_OK) return e->error;
    if (!value || std::strchr(value, '\n') || !zel::pps::detail::isJson(value))
        return fail(*e, PPS_ENCODER_INVALID_VALUE);
    return add(encoder, name, "json", value, value);
}

pps_encoder_error_t pps_encoder_error(pps_encoder_t const* encoder) {
    Encoder* e = get(encoder);
    return e ? e->error : PPS_ENCODER_NO_MEMORY;
}

const char* pps_encoder_buffer(pps_encoder_t const* encoder) {
    Encoder* e = get(encoder);
    return e && e->error == PPS_ENCODER_OK ? e->text.c_str() : nullptr;
}

int pps_encoder_length(pps_encoder_t const* encoder) {
    Encoder* e = get(encoder);
    return e && e->error == PPS_ENCODER_OK ? int(e->text.size()) : 0;
}

}  // extern "C"
