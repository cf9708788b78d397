// A list a UI asks for again as a test waits for what it shows: each time the UI was told of a
// change since the last complete answer, or the client had to open its object again (its daemon
// went away), the request goes again. What one complete answer shows, whatever the UI was told
// meanwhile (a client that was away missed what it was told then).
#ifndef PAV_TESTING_PHONE_LISTING_H
#define PAV_TESTING_PHONE_LISTING_H

#include <boost/optional.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace pav::testing::phone {

class UiClient;

class Listing {
public:
    // request: the listing's request (JSON); chunk: what starts each of its answer's chunks.
    Listing(std::string request, std::string chunk) : m_request(std::move(request)), m_chunk(std::move(chunk)) {}

    // How often the piece occurs in the last complete answer; none until one is complete. Pieces
    // asked for one after the other are counted in the same answer, whichever call completed it.
    boost::optional<std::size_t> count(UiClient& ui, std::string const& piece);

private:
    // Takes in what the UI was told: the answer on its way, or the request again.
    void prv_follow(UiClient& ui);

    std::string m_request;
    std::string m_chunk;
    // Where the answer to the request on its way starts among the replies.
    boost::optional<std::size_t> m_from;
    // The replies up to the last complete answer's end, and that answer's chunks.
    std::size_t m_seen = 0;
    boost::optional<std::vector<std::string>> m_last;
};

}  // namespace pav::testing::phone

#endif
