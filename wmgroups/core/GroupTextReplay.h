// Tells which of the UI's group texts an earlier run of the service stored before it ended, so that
// a request the UI object gives again is carried out once: the mark taken before a request is
// handled names the newest record then, and the own text stored after it in the same conversation
// with the same content is that request's. Requests handled together take their marks inside one
// transaction: a mark whose record is gone, or is another, was taken in one that never committed,
// and nothing of the request was stored.
#ifndef TUQ_CORE_GROUPTEXTREPLAY_H
#define TUQ_CORE_GROUPTEXTREPLAY_H

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace tuq::core {

class Core;

class GroupTextReplay {
public:
    explicit GroupTextReplay(Core& core) : m_core(core) {}

    // The newest record as its row id and time ("rowid:time", "0:" with none); "" when it can't be
    // read.
    std::string mark() const;
    // None for a "groupMessageSend" whose text was stored after the mark; any other request, or one
    // that can't be judged, unchanged.
    boost::optional<std::string> remainder(std::string const& json, std::string const& mark) const;

private:
    // The mark's row id when it names a stored record (or none), else none.
    boost::optional<std::int64_t> prv_markedRecord(std::string const& mark) const;

    Core& m_core;
};

}  // namespace tuq::core

#endif
