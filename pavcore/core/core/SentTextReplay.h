// Tells which of the UI's text requests an earlier run of the service stored before it ended, so
// that a request the UI object gives again is carried out once: the mark taken before a request
// is handled is the newest text message id then, and a text stored after it to the same
// conversation with the same content is that request's.
#ifndef PAV_CORE_SENTTEXTREPLAY_H
#define PAV_CORE_SENTTEXTREPLAY_H

#include <boost/optional.hpp>

#include <string>

namespace pav::db {
class MasterDb;
}

namespace pav::core {

class SentTextReplay {
public:
    explicit SentTextReplay(db::MasterDb& database) : m_database(database) {}

    // The newest text message id, as text; "" when it can't be read.
    std::string mark() const;
    // A "textMessage" or "pingMessage" request without the recipients it was stored for after the
    // mark, none when it was stored for all (a broadcast is stored for all at once); any other
    // request, or one that can't be judged, unchanged.
    boost::optional<std::string> remainder(std::string const& json, std::string const& mark) const;

private:
    db::MasterDb& m_database;
};

}  // namespace pav::core

#endif
