// A client of a service's UI object, as the UI (or another application of the phone) is one: it
// writes requests on the service's pipe and keeps the JSON of every message it got on that pipe.
#ifndef PAV_TESTING_PHONE_UICLIENT_H
#define PAV_TESTING_PHONE_UICLIENT_H

#include <memory>
#include <string>
#include <vector>

namespace pav::testing {
class RawPeer;
}

namespace pav::testing::phone {

class UiClient {
public:
    // The object at path, reached through the zeld of the runtime folder; pipe names the "msg".
    UiClient(std::string runtimeFolder, std::string path, std::string pipe);
    ~UiClient();
    UiClient(UiClient const&) = delete;
    UiClient& operator=(UiClient const&) = delete;

    // Opens the object when it is not open yet (again, once the daemon ended the last connection);
    // false while the service does not serve it, and once the client was closed.
    bool open();
    bool isOpen() const { return m_peer != nullptr; }
    // For good: what it received stays readable.
    void close();
    // Writes one request (a JSON text); false when it could not be written.
    bool request(std::string const& json);
    // Writes one frame with another "msg" (a debug command).
    bool write(std::string const& msg, std::string const& json);

    // The JSON texts received so far, in order (reads what has arrived).
    std::vector<std::string> const& replies();
    // Forgets every reply that has arrived so far.
    void clearReplies();
    // The replies that arrived since the last call, which the client then forgets: a long run
    // keeps none.
    std::vector<std::string> takeReplies();
    // A reply with the time the kernel queued its frame on the client's socket, in milliseconds
    // since the epoch: when it was there to read, however late the reader came.
    struct Stamped {
        std::string json;
        double arrivedMs = 0;
    };
    // The replies that arrived since the last call, stamped, read without waiting. It never opens
    // the client (an open sets the process's environment), so a reader thread may call it once
    // the client's owner opened it, the two taking turns with a lock of their own.
    std::vector<Stamped> takeStamped();
    // The client's socket, -1 while it is not open.
    int fd() const;
    // True when one reply holds every piece.
    bool replied(std::vector<std::string> const& pieces) { return count(pieces) > 0; }
    bool saw(std::string const& piece) { return replied({piece}); }
    // How many replies hold every piece.
    std::size_t count(std::vector<std::string> const& pieces);
    template <typename... Pieces>
    std::size_t count(std::string const& piece, Pieces const&... more) {
        return count(std::vector<std::string>{piece, more...});
    }
    // The last reply that holds the piece, "" when none does.
    std::string find(std::string const& piece);
    // The first capture of the pattern in the replies so far, "" when none matches.
    std::string capture(std::string const& pattern);

private:
    // The JSON of a frame on the client's pipe; false for a frame of another pipe.
    bool prv_json(std::string const& frame, std::string& json) const;

    std::string m_folder;
    std::string m_path;
    std::string m_pipe;
    std::unique_ptr<pav::testing::RawPeer> m_peer;
    bool m_closed = false;
    std::vector<std::string> m_replies;
};

}  // namespace pav::testing::phone

#endif
