#include "runtime/pps/Object.h"

#include "runtime/pps/RemoteProcess.h"
#include "runtime/string/Print.h"

#include <ostream>

namespace orv::pps {

namespace {

struct StateEntry {
    Object::State::type state;
    char const* name;
    char const* prefix;
};

constexpr StateEntry states[] = {
    {Object::State::Created, "Created", "+"}, {Object::State::Updated, "Updated", ""},
    {Object::State::Deleted, "Deleted", "-"}, {Object::State::Truncated, "Truncated", "#"},
    {Object::State::Purged, "Purged", "*"},   {Object::State::DeltaBufferPurged, "DeltaBufferPurged", "|"},
};

StateEntry const* entry(Object::State::type state) {
    for (auto const& e : states)
        if (e.state == state) return &e;
    return nullptr;
}

}  // namespace

Object::Attributes::const_iterator Object::find(std::string const& name) const {
    for (auto it = m_attributes.begin(); it != m_attributes.end(); ++it)
        if ((*it)->m_name == name) return it;
    return m_attributes.end();
}

Attribute const* Object::get(std::string const& name) const {
    auto it = find(name);
    return it == m_attributes.end() ? nullptr : it->get();
}

Object& Object::add(std::unique_ptr<Attribute> attribute) {
    m_attributes.push_back(std::move(attribute));
    return *this;
}

void Object::write(std::string& out, bool credentials) const {
    if (!m_name.empty()) {
        if (StateEntry const* e = entry(m_state)) out += e->prefix;
        out += '@';
        out += m_name;
        if (!m_clientId.empty()) out += "." + m_clientId;
        if (credentials && m_remoteProcess) {
            RemoteProcess const& process = *m_remoteProcess;
            out += ".n" + process.m_networkDomain + ".p" + std::to_string(process.m_clientProcessId) + ".u" +
                   std::to_string(process.m_user);
            for (auto group : process.m_groups) out += ".g" + std::to_string(group);
        }
        out += '\n';
    }
    for (auto const& attribute : m_attributes) attribute->write(out);
}

bool operator==(Object const& a, Object const& b) {
    if (a.m_name != b.m_name || a.m_clientId != b.m_clientId || a.m_state != b.m_state ||
        a.m_attributes.size() != b.m_attributes.size())
        return false;
    if (bool(a.m_remoteProcess) != bool(b.m_remoteProcess)) return false;
    if (a.m_remoteProcess && *a.m_remoteProcess != *b.m_remoteProcess) return false;
    // Each attribute of a pairs with a distinct equal one of b, in any order.
    std::vector<bool> used(b.m_attributes.size(), false);
    for (auto const& attribute : a.m_attributes) {
        bool matched = false;
        for (std::size_t i = 0; i < used.size() && !matched; ++i) {
            if (!used[i] && *attribute == *b.m_attributes[i]) used[i] = matched = true;
        }
        if (!matched) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, Object const& object) {
    std::string text;
    object.write(text, true);
    return out << text;
}

std::ostream& operator<<(std::ostream& out, Object::State::type state) {
    if (StateEntry const* e = entry(state)) return out << e->name;
    return string::printEnumCode(out, state);
}

}  // namespace orv::pps
