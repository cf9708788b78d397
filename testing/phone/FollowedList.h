// One list a UI follows as its service tells it, as pav does: the list's adds, changes and the
// chunks of its answers as they come, and the whole list asked for again (requestListAll) each time
// the client missed what the service said since the last look: it opened its object again (its
// daemon went away), or the daemon purged its queue as it fell behind in reading. Each element goes
// to the caller, which keeps what it needs of it: an element told again shows its state now.
#ifndef PAV_TESTING_PHONE_FOLLOWEDLIST_H
#define PAV_TESTING_PHONE_FOLLOWEDLIST_H

#include "testing/phone/ListEvents.h"

#include <boost/optional.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace pav::testing::phone {

class UiClient;

class FollowedList {
public:
    using Each = std::function<void(ListEvent::Element const&)>;

    // The list of that type and id ({"type":"message","id":chat}, {"type":"groupMessage","id":uri}).
    FollowedList(std::string type, std::string id);

    // Takes the replies that arrived since the last call, hands over the list's elements, then
    // catches up; false when the request that asks again could not be written.
    bool follow(UiClient& ui, Each const& each);
    // Hands over the elements of one reply, when it is an add, a change or a chunk of the list.
    void take(std::string const& reply, Each const& each) const;
    // Asks for the whole list again when the client missed what the service said since the last
    // call (none at the first, which only notes where the client is); false when the request could
    // not be written: the next call asks again.
    bool catchUp(UiClient& ui);

    // Since the first look: the client's reopens and purges, and the requests that asked again.
    std::size_t reopens() const { return m_reopens; }
    std::size_t purges() const { return m_purges; }
    std::size_t asked() const { return m_asked; }

private:
    std::string m_type;
    std::string m_id;
    // What a reply of the list holds, before it is parsed.
    std::string m_piece;
    // The client's opens and purges at the last look.
    boost::optional<std::size_t> m_opens;
    std::size_t m_purgesSeen = 0;
    std::size_t m_reopens = 0;
    std::size_t m_purges = 0;
    std::size_t m_asked = 0;
};

}  // namespace pav::testing::phone

#endif
