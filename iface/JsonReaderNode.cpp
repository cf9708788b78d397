#include "iface/JsonReaderNode.h"

namespace iface {

JsonReaderNode::JsonReaderNode(JsonSource* source)
    : m_state(source ? source->rootState() : 0), m_source(source), m_found(source != nullptr) {}

int JsonReaderNode::length() const { return readable() ? m_source->length(m_state) : 0; }

}  // namespace iface
