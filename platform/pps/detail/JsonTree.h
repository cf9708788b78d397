// The tree the PPS decoder walks, and the JSON reading and writing both the encoder and the decoder use.
#ifndef ZEL_PLATFORM_PPS_DETAIL_JSONTREE_H
#define ZEL_PLATFORM_PPS_DETAIL_JSONTREE_H

#include "platform/pps/decoder.h"

#include <string>
#include <vector>

namespace zel::pps::detail {

struct Node {
    pps_node_type_t type = PPS_TYPE_NONE;
    std::string name;
    bool named = false;
    std::string text;  // string value, or the number as written
    bool boolean = false;
    int parent = -1;
    std::vector<int> children;
};

// Parses one JSON value (whitespace around it allowed) as a child of parent; false on bad text
// or nesting deeper than maxDepth.
constexpr int maxDepth = 256;
bool parseJson(std::string const& text, std::vector<Node>& nodes, int parent, std::string const& name, bool named);
// True when the text is one JSON value.
bool isJson(std::string const& text);
// The text as a JSON string, quotes included.
void writeJsonString(std::string& out, char const* text);

}  // namespace zel::pps::detail

#endif
