// A client of a service's UI object, as the UI (or another application of the phone) is one: it
// writes requests on the service's pipe and keeps the JSON of every message it got on that pipe.
#ifndef PAV_TESTING_PHONE_UICLIENT_H
#define PAV_TESTING_PHONE_UICLIENT_H

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pav::testing {
class RawPeer;
}

namespace pav::testing::phone {

class UiClient {
public:
    // How a service says it takes requests, as the groups service says "serviceReady" once the
    // core is set up and drops what comes before: the requests it takes before, the piece of a
    // reply (an answer or a change) that says it is ready, whether its log says so, and the question
    // that asks it where its log would not tell (asking adds an input to the service's start).
    struct Readiness {
        std::function<bool(std::string const& json)> takenBefore;
        std::string ready;
        std::function<bool()> logSays;
        std::function<bool()> logTells;
        std::string question;
        // Whether the service gets ready by itself now (it runs, and the core's set-up is done:
        // it has only to read it), so that a request may wait for it where it is written.
        std::function<bool()> comesAlone;
    };

    // The object at path, reached through the zeld of the runtime folder; pipe names the "msg".
    UiClient(std::string runtimeFolder, std::string path, std::string pipe);
    // A client of a service with a readiness: a request it would drop waits until the service says
    // it takes it, as a UI waits for it: where it is written when the service gets ready by itself
    // (for at most st_readyWithinMs), else in the client, in order, until a read or write of the
    // client finds the service ready.
    UiClient(std::string runtimeFolder, std::string path, std::string pipe, Readiness readiness);
    ~UiClient();
    UiClient(UiClient const&) = delete;
    UiClient& operator=(UiClient const&) = delete;

    // Opens the object when it is not open yet (again, once the daemon ended the last connection);
    // false while the service does not serve it, and once the client was closed.
    bool open();
    bool isOpen() const { return m_peer != nullptr; }
    // How many times it opened the object: one opened again missed what the service said meanwhile,
    // as a UI reader does, which then asks for its lists again.
    std::size_t opens() const { return m_opens; }
    // How many purge notices it heard: the daemon let go of what the service had said while the
    // client fell too far behind in reading (see replies and takeStamped), and a UI then asks for
    // its lists again, as after a reopen.
    std::size_t purges() const { return m_purges; }
    // For good: what it received stays readable.
    void close();
    // Writes one request (a JSON text); false when it could not be written. A connection the daemon
    // ended (it was killed) is found so here too: what arrived on it is kept, and the request goes on
    // the object opened again. One the service would drop before it is ready waits (true).
    bool request(std::string const& json);
    // Writes one frame with another "msg" (a debug command).
    bool write(std::string const& msg, std::string const& json);
    // Whether the service said it takes requests (always, without a readiness); reads what arrived.
    bool ready();
    // Waits where it is called until the service says so, while it gets ready by itself, for at
    // most ms; then writes what waited: whether it is ready.
    bool awaitReady(int ms = st_readyWithinMs);
    // The requests that wait in the client for the service's readiness.
    std::size_t waiting() const { return m_waiting.size(); }
    // Takes them out, for the client of the service's next run: they wait for its readiness, as
    // zeld keeps what was written to a service that ended for its next run.
    std::vector<std::string> takeWaiting() { return std::exchange(m_waiting, {}); }
    void keepWaiting(std::vector<std::string> requests) { m_waiting = std::move(requests); }
    // What a service that gets ready by itself takes at most, on a loaded machine.
    static constexpr int st_readyWithinMs = 60000;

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
    // The JSON of a frame on the client's pipe; false for a frame of another pipe, and for the
    // daemon's purge notice, which it counts.
    bool prv_json(std::string const& frame, std::string& json);
    // A reply that says the service is ready makes it so.
    void prv_heard(std::string const& json);
    // Writes what waited for the readiness, in order; false when a write failed.
    bool prv_release();

    std::string m_folder;
    std::string m_path;
    std::string m_pipe;
    std::unique_ptr<pav::testing::RawPeer> m_peer;
    std::size_t m_opens = 0;
    // Counted by a reader thread (takeStamped) too.
    std::atomic<std::size_t> m_purges{0};
    bool m_closed = false;
    std::vector<std::string> m_replies;
    std::unique_ptr<Readiness> m_readiness;
    // Set by a reader thread (takeStamped) too.
    std::atomic<bool> m_ready{true};
    bool m_asked = false;
    // A wait where a request was written ended without the service's word: the next wait in the client.
    bool m_gaveUp = false;
    std::vector<std::string> m_waiting;
};

}  // namespace pav::testing::phone

#endif
