// Tells which of the UI's group texts an earlier run of the service stored before it ended, so that
// a request the UI object gives again is carried out once: the mark taken before a request is
// handled is the newest record's row then, and the own text stored after it in the same
// conversation with the same content is that request's.
#ifndef TUQ_CORE_GROUPTEXTREPLAY_H
#define TUQ_CORE_GROUPTEXTREPLAY_H

#include <boost/optional.hpp>

#include <string>

namespace tuq::core {

class Core;

class GroupTextReplay {
public:
    explicit GroupTextReplay(Core& core) : m_core(core) {}

    // The newest record's row id, as text; "" when it can't be read.
    std::string mark() const;
    // None for a "groupMessageSend" whose text was stored after the mark; any other request, or one
    // that can't be judged, unchanged.
    boost::optional<std::string> remainder(std::string const& json, std::string const& mark) const;

private:
    Core& m_core;
};

}  // namespace tuq::core

#endif
