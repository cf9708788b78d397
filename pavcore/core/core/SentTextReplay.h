// Tells which of the UI's text requests an earlier run of the service stored before it ended, so
// that a request the UI object gives again is carried out once: the mark taken before a request
// is handled names the newest text then, and a text stored after it to the same conversation with
// the same content is that request's. Requests handled together take their marks inside one
// transaction: a mark whose text is gone, or is another, was taken in one that never committed,
// and nothing of the request was stored.
#ifndef PAV_CORE_SENTTEXTREPLAY_H
#define PAV_CORE_SENTTEXTREPLAY_H

#include <boost/optional.hpp>

#include <cstdint>
#include <string>

namespace pav::db {
class MasterDb;
}

namespace pav::core {

class SentTextReplay {
public:
    explicit SentTextReplay(db::MasterDb& database) : m_database(database) {}

    // The newest text message as its id and external id ("id:externalId", "0:" with none, the
    // external id left empty when it has none); "" when it can't be read.
    std::string mark() const;
    // A "textMessage" or "pingMessage" request without the recipients it was stored for after the
    // mark, none when it was stored for all (a broadcast is stored for all at once); any other
    // request, or one that can't be judged, unchanged.
    boost::optional<std::string> remainder(std::string const& json, std::string const& mark) const;

private:
    // The mark's text id when it names a stored text (or none), else none.
    boost::optional<std::int64_t> prv_markedText(std::string const& mark) const;

    db::MasterDb& m_database;
};

}  // namespace pav::core

#endif
