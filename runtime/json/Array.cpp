#include "runtime/json/Array.h"

namespace orv::json {

Array::Array(std::string& output) : Container(output) { m_output->push_back('['); }

Array::Array(Object& parent, std::string_view key) : Container(parent.output()) {
    parent.writeKey(key);
    m_output->push_back('[');
}

Array::~Array() { m_output->push_back(']'); }

Object Array::beginObject() {
    separate();
    return Object(*m_output);
}

Array Array::beginArray() {
    separate();
    return Array(*m_output);
}

}  // namespace orv::json
