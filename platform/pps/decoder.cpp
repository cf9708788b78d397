#include "platform/pps/decoder.h"

#include "platform/pps/detail/JsonTree.h"
#include "platform/pps/ppsparse.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

using zel::pps::detail::Node;

namespace {

struct Decoder {
    std::vector<Node> nodes;
    int container = 0;
    int position = 0;
    pps_decoder_error_t status = PPS_DECODER_OK;

    Decoder() { reset(); }
    void reset() {
        nodes.assign(1, Node{});
        nodes[0].type = PPS_TYPE_OBJECT;
        container = 0;
        position = 0;
        status = PPS_DECODER_OK;
    }
    int add(int parent, std::string const& name, pps_node_type_t type) {
        Node node;
        node.type = type;
        node.name = name;
        node.named = true;
        node.parent = parent;
        nodes.push_back(std::move(node));
        nodes[parent].children.push_back(int(nodes.size()) - 1);
        return int(nodes.size()) - 1;
    }
    // The named member of the container, or the element at the position; -1 when there is none.
    int find(char const* name) const {
        Node const& c = nodes[container];
        if (name) {
            if (c.type != PPS_TYPE_OBJECT) return -1;
            for (int child : c.children)
                if (nodes[child].name == name) return child;
            return -1;
        }
        return position >= 0 && position < int(c.children.size()) ? c.children[position] : -1;
    }
    pps_decoder_error_t result(pps_decoder_error_t error) {
        status = error;
        return error;
    }
};

Decoder* get(pps_decoder_t* decoder) { return decoder ? static_cast<Decoder*>(decoder->impl) : nullptr; }

// Object-line text as written, from the parser's result.
std::string objectName(int status, pps_attrib_t const& info) {
    std::string name = info.obj_name ? info.obj_name : "";
    switch (status) {
    case PPS_OBJECT: return (info.flags & PPS_PURGED) ? "*" + name : name;
    case PPS_OBJECT_CREATED: return "+" + name;
    case PPS_OBJECT_DELETED: return "-" + name;
    case PPS_OBJECT_TRUNCATED: return "#" + name;
    default: return "|" + name;
    }
}

bool parse(Decoder& d, char const* data) {
    std::string text = data;
    char* cursor = text.data();
    pps_attrib_t info;
    int object = 0;
    for (;;) {
        int status = ppsparse(&cursor, nullptr, nullptr, &info, 0);
        if (status == PPS_END) return true;
        if (status < 0) return false;
        if ((status >= PPS_OBJECT && status <= PPS_OBJECT_TRUNCATED) || status == PPS_DELTA_PURGED) {
            object = d.add(0, objectName(status, info), PPS_TYPE_OBJECT);
            continue;
        }
        std::string name = info.attr_name ? info.attr_name : "";
        std::string encoding = info.encoding ? info.encoding : "";
        std::string value = info.value ? info.value : "";
        if (status == PPS_ATTRIBUTE_DELETED) {
            d.add(object, name, PPS_TYPE_DELETED);
        } else if (encoding == "json") {
            if (!zel::pps::detail::parseJson(value, d.nodes, object, name, true)) return false;
        } else if (encoding == "n") {
            int node = d.add(object, name, PPS_TYPE_NUMBER);
            d.nodes[node].text = value;
        } else if (encoding == "b") {
            if (value != "true" && value != "false") return false;
            int node = d.add(object, name, PPS_TYPE_BOOL);
            d.nodes[node].boolean = value == "true";
        } else {
            int node = d.add(object, name, PPS_TYPE_STRING);
            d.nodes[node].text = value;
        }
    }
}

// Finds the item, checks it is of the type, and moves past it when it was taken by position.
pps_decoder_error_t take(pps_decoder_t* decoder, char const* name, pps_node_type_t type, Node const** out) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    int index = d->find(name);
    if (index < 0) return d->result(PPS_DECODER_NOT_FOUND);
    Node const& node = d->nodes[index];
    if (node.type == PPS_TYPE_DELETED) return d->result(PPS_DECODER_DELETED);
    if (node.type != type) return d->result(PPS_DECODER_BAD_TYPE);
    if (!name) ++d->position;
    *out = &node;
    return d->result(PPS_DECODER_OK);
}

}  // namespace

extern "C" {

pps_decoder_error_t pps_decoder_initialize(pps_decoder_t* decoder, const char* data) {
    decoder->impl = new Decoder;
    return data ? pps_decoder_parse_pps_str(decoder, data) : PPS_DECODER_OK;
}

pps_decoder_error_t pps_decoder_parse_pps_str(pps_decoder_t* decoder, const char* data) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    d->reset();
    if (!data || !parse(*d, data)) {
        d->reset();
        return d->result(PPS_DECODER_PARSE_ERROR);
    }
    return PPS_DECODER_OK;
}

void pps_decoder_cleanup(pps_decoder_t* decoder) {
    delete get(decoder);
    decoder->impl = nullptr;
}

pps_decoder_error_t pps_decoder_push(pps_decoder_t* decoder, const char* name) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    int index = d->find(name);
    if (index < 0) return d->result(PPS_DECODER_NOT_FOUND);
    pps_node_type_t type = d->nodes[index].type;
    if (type == PPS_TYPE_DELETED) return d->result(PPS_DECODER_DELETED);
    if (type != PPS_TYPE_OBJECT && type != PPS_TYPE_ARRAY) return d->result(PPS_DECODER_BAD_TYPE);
    d->container = index;
    d->position = 0;
    return d->result(PPS_DECODER_OK);
}

pps_decoder_error_t pps_decoder_pop(pps_decoder_t* decoder) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    int parent = d->nodes[d->container].parent;
    if (parent < 0) return d->result(PPS_DECODER_POP_AT_ROOT);
    auto const& siblings = d->nodes[parent].children;
    int at = 0;
    while (at < int(siblings.size()) && siblings[at] != d->container) ++at;
    d->container = parent;
    d->position = at + 1;
    return d->result(PPS_DECODER_OK);
}

int pps_decoder_length(pps_decoder_t* decoder) {
    Decoder* d = get(decoder);
    return d ? int(d->nodes[d->container].children.size()) : 0;
}

const char* pps_decoder_name(pps_decoder_t* decoder) {
    Decoder* d = get(decoder);
    if (!d) return nullptr;
    int index = d->find(nullptr);
    return index >= 0 && d->nodes[index].named ? d->nodes[index].name.c_str() : nullptr;
}

pps_node_type_t pps_decoder_type(pps_decoder_t* decoder, const char* name) {
    Decoder* d = get(decoder);
    if (!d) return PPS_TYPE_NONE;
    int index = d->find(name);
    return index < 0 ? PPS_TYPE_NONE : d->nodes[index].type;
}

pps_decoder_error_t pps_decoder_goto_index(pps_decoder_t* decoder, int index) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    if (index < 0 || index >= int(d->nodes[d->container].children.size())) return d->result(PPS_DECODER_NOT_FOUND);
    d->position = index;
    return d->result(PPS_DECODER_OK);
}

pps_decoder_state_t pps_decoder_get_state(pps_decoder_t* decoder) {
    Decoder* d = get(decoder);
    if (!d) return 0;
    return (pps_decoder_state_t(d->container) << 32) | pps_decoder_state_t(std::uint32_t(d->position));
}

void pps_decoder_set_state(pps_decoder_t* decoder, pps_decoder_state_t state) {
    Decoder* d = get(decoder);
    if (!d) return;
    int container = int(state >> 32);
    if (container < 0 || container >= int(d->nodes.size())) return;
    d->container = container;
    d->position = int(std::uint32_t(state & 0xFFFFFFFFu));
}

pps_decoder_error_t pps_decoder_get_int64(pps_decoder_t* decoder, const char* name, int64_t* value) {
    Node const* node;
    if (pps_decoder_error_t r = take(decoder, name, PPS_TYPE_NUMBER, &node)) return r;
    Decoder* d = get(decoder);
    errno = 0;
    char* end;
    long long n = std::strtoll(node->text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') {
        // A number like 5.0 or 1e3 is fine when it is whole.
        double x = std::strtod(node->text.c_str(), &end);
        if (*end != '\0' || std::floor(x) != x || x < double(INT64_MIN) || x >= double(INT64_MAX))
            return d->result(PPS_DECODER_CONVERSION_FAILED);
        n = (long long)x;
    }
    *value = n;
    return PPS_DECODER_OK;
}

pps_decoder_error_t pps_decoder_get_int(pps_decoder_t* decoder, const char* name, int* value) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    int const position = d->position;
    int64_t n;
    if (pps_decoder_error_t r = pps_decoder_get_int64(decoder, name, &n)) return r;
    if (n < INT_MIN || n > INT_MAX) {
        d->position = position;
        return d->result(PPS_DECODER_CONVERSION_FAILED);
    }
    *value = int(n);
    return PPS_DECODER_OK;
}

pps_decoder_error_t pps_decoder_get_double(pps_decoder_t* decoder, const char* name, double* value) {
    Node const* node;
    if (pps_decoder_error_t r = take(decoder, name, PPS_TYPE_NUMBER, &node)) return r;
    *value = std::strtod(node->text.c_str(), nullptr);
    return PPS_DECODER_OK;
}

pps_decoder_error_t pps_decoder_get_bool(pps_decoder_t* decoder, const char* name, bool* value) {
    Node const* node;
    if (pps_decoder_error_t r = take(decoder, name, PPS_TYPE_BOOL, &node)) return r;
    *value = node->boolean;
    return PPS_DECODER_OK;
}

pps_decoder_error_t pps_decoder_get_string(pps_decoder_t* decoder, const char* name, const char** value) {
    Node const* node;
    if (pps_decoder_error_t r = take(decoder, name, PPS_TYPE_STRING, &node)) return r;
    *value = node->text.c_str();
    return PPS_DECODER_OK;
}

pps_decoder_error_t pps_decoder_status(pps_decoder_t* decoder, bool clear) {
    Decoder* d = get(decoder);
    if (!d) return PPS_DECODER_NO_MEMORY;
    pps_decoder_error_t status = d->status;
    if (clear) d->status = PPS_DECODER_OK;
    return status;
}

}  // extern "C"
