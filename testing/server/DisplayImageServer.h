// The server's display images, for tests: each user's picture as its phone uploaded it (by
// registration id), the answer to the upload, the avatar notification that tells the contacts the
// upload names of the change (from the uploader's PIN, as the server passes it on), and the
// pictures a phone asks for, one update per registration id asked.
#ifndef PAV_TESTING_SERVER_DISPLAYIMAGESERVER_H
#define PAV_TESTING_SERVER_DISPLAYIMAGESERVER_H

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pav::testing::server {

class ServerPeer;
struct Entry;

class DisplayImageServer {
public:
    // Whether a registration id is one of the server's users (a picture asked for another is an
    // invalid contact's).
    using Known = std::function<bool(std::int64_t registrationId)>;

    // A user's picture as the server keeps it.
    struct Picture {
        std::string contentType;
        std::string content;
        std::string hash;
    };

    // Answers on the peer from now on; the peer must outlive it.
    DisplayImageServer(ServerPeer& peer, Known known);

    // The user's picture; null while it has none.
    Picture const* pictureOf(std::int64_t registrationId) const;

private:
    std::vector<std::string> prv_set(Entry const& entry);
    std::vector<std::string> prv_request(Entry const& entry);
    // Tells the contacts the upload names of the uploader's picture (hash empty: removed).
    void prv_notify(Entry const& entry, std::int64_t registrationId, bool removed, std::string const& hash);

    ServerPeer& m_peer;
    Known m_known;
    std::map<std::int64_t, Picture> m_pictures;
};

}  // namespace pav::testing::server

#endif
