#include "testing/server/Journal.h"

#include <ostream>

namespace pav::testing::server {

Entry const& Journal::add(Entry entry) {
    entry.index = m_next++;
    m_entries.push_back(std::move(entry));
    return m_entries.back();
}

std::vector<Entry> Journal::where(std::function<bool(Entry const&)> const& predicate) const {
    std::vector<Entry> out;
    for (auto const& entry : m_entries)
        if (predicate(entry)) out.push_back(entry);
    return out;
}

std::vector<Entry> Journal::withVerb(std::string const& verb) const {
    return where([&](Entry const& e) { return e.verb() == verb; });
}

std::vector<Entry> Journal::sends(std::string const& cid, std::string const& fromPin) const {
    return where([&](Entry const& e) {
        return e.verb() == "send" && (cid.empty() || e.cid() == cid) && (fromPin.empty() || e.pin == fromPin);
    });
}

std::size_t Journal::sendsAfter(std::size_t mark, std::string const& cid, std::string const& fromPin) const {
    std::size_t count = 0;
    for (std::size_t i = mark; i < m_entries.size(); ++i)
        count += m_entries[i].verb() == "send" && m_entries[i].pin == fromPin && m_entries[i].cid() == cid;
    return count;
}

std::vector<Entry> Journal::orvIm(std::uint32_t messageType) const {
    return where([&](Entry const& e) { return e.orvIm && e.orvIm->valid && e.orvIm->messageType == messageType; });
}

std::ostream& operator<<(std::ostream& out, Entry const& entry) {
    out << entry.index << " " << (entry.pin.empty() ? "?" : entry.pin) << " " << entry.verb();
    for (auto const& [name, value] : entry.packet.fields) out << " " << name << "=" << value;
    out << " size=" << entry.payload().size();
    if (entry.orvIm) {
        if (entry.orvIm->valid)
            out << " orv_im type=" << entry.orvIm->messageType;
        else
            out << " orv_im error=\"" << entry.orvIm->error << "\"";
    }
    return out;
}

}  // namespace pav::testing::server
