// By-value handle of an object or array inside an incoming message: a position in its source.
#ifndef IFACE_JSONREADERNODE_H
#define IFACE_JSONREADERNODE_H

#include "iface/JsonSource.h"

namespace iface {

class JsonReaderNode {
public:
    // No source, not found.
    JsonReaderNode() = default;
    // The source's root; found.
    explicit JsonReaderNode(JsonSource* source);
    JsonReaderNode(JsonState state, JsonSource* source, bool found)
        : m_state(state), m_source(source), m_found(found) {}

    JsonState state() const { return m_state; }
    JsonSource* source() const { return m_source; }
    // Whether the object or array exists; the reads of a node that does not all answer false.
    bool found() const { return m_found; }
    bool readable() const { return m_found && m_source; }
    // Members of an object, elements of an array; 0 for a node that does not exist.
    int length() const;

private:
    JsonState m_state = 0;
    JsonSource* m_source = nullptr;
    bool m_found = false;
};

}  // namespace iface

#endif
