// Everything the server peer received, in order, for assertions.
#ifndef PAV_TESTING_SERVER_JOURNAL_H
#define PAV_TESTING_SERVER_JOURNAL_H

#include "testing/server/Entry.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace pav::testing::server {

class Journal {
public:
    Entry const& add(Entry entry);
    void clear() { m_entries.clear(); }

    std::vector<Entry> const& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    std::vector<Entry> where(std::function<bool(Entry const&)> const& predicate) const;
    std::vector<Entry> withVerb(std::string const& verb) const;
    // "send" packets of one content type ("" for all), optionally from one PIN only.
    std::vector<Entry> sends(std::string const& cid = "", std::string const& fromPin = "") const;
    // How many "send" packets of the content type from the PIN stand after the first `mark` entries
    // (a size() taken before).
    std::size_t sendsAfter(std::size_t mark, std::string const& cid, std::string const& fromPin) const;
    // ORV_IM sends whose body starts with the message type.
    std::vector<Entry> orvIm(std::uint32_t messageType) const;

private:
    std::vector<Entry> m_entries;
    std::size_t m_next = 0;
};

// One line per entry: index, PIN, verb, fields, payload size and ORV_IM type.
std::ostream& operator<<(std::ostream& out, Entry const& entry);

}  // namespace pav::testing::server

#endif
