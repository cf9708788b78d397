#include "runtime/json/Object.h"

namespace orv::json {

Object::Object(std::string& output) : Container(output) { m_output->push_back('{'); }

Object::Object(Object& parent, std::string_view key) : Container(parent.output()) {
    parent.writeKey(key);
    m_output->push_back('{');
}

Object::~Object() { m_output->push_back('}'); }

void Object::writeKey(std::string_view key) { writeMember(*m_output, separator(), key, nullptr, 0); }

Array Object::beginArray(std::string_view key) { return Array(*this, key); }

}  // namespace orv::json
