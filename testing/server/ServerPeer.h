// The server side of one or more zeld phones, for tests: the network peer of their transports
// (platform/wmio/peer.h). It journals every packet the phones send, decodes ORV_IM frames,
// forwards datagrams addressed to PINs it knows, answers ORV_IM requests through responders, and
// lets the test send any datagram, report or status. It runs on the caller's loop.
#ifndef PAV_TESTING_SERVER_SERVERPEER_H
#define PAV_TESTING_SERVER_SERVERPEER_H

#include "platform/wmio/Outbox.h"
#include "runtime/io/Event.h"
#include "testing/server/Journal.h"
#include "testing/server/Report.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}

namespace pav::testing::server {

class ServerPeer {
public:
    // A hook for "send" packets, called before the peer's own handling; true: handled, the peer
    // does nothing more with it.
    using SendHook = std::function<bool(Entry const&)>;
    // Makes the ORV_IM frames that answer a request, in order; none answers nothing.
    using Responder = std::function<std::vector<std::string>(Entry const&)>;
    // Plays the phones of PINs that no phone of the test has (testing/server/OtherUsers.h): called
    // with the destination PIN and a datagram forwarded to it (its content type, payload and the
    // sender's PIN); true when it plays that PIN, which then takes the datagram at once.
    using Player = std::function<bool(std::string const& pin, std::string const& cid, std::string const& payload,
                                      std::string const& fromPin)>;

    // Listens on a socket in a private folder and points $ZEL_WMIO_PEER at it, so that zelds
    // started afterwards attach to this peer.
    explicit ServerPeer(orv::io::AsyncLoop& loop);
    // For the given socket path, on which it listens once listen() is called, so that the caller can
    // make ready what phones need first; the environment is left alone.
    ServerPeer(orv::io::AsyncLoop& loop, std::string socketPath);
    ~ServerPeer();
    ServerPeer(ServerPeer const&) = delete;
    ServerPeer& operator=(ServerPeer const&) = delete;

    std::string const& path() const { return m_path; }

    // Accepts phones (again, after disconnect()).
    void listen();
    // Hangs up on every phone and stops listening: the network is gone for them.
    void disconnect();
    // A run of the loop that ended dropped every watch and timer: its sockets are watched again and
    // what it holds is tried again, for a further run of the same loop.
    void rewatch();
    bool listening() const { return m_listenFd >= 0; }
    bool connected(std::string const& pin) const { return prv_connectionOf(pin) >= 0; }
    std::set<std::string> pins() const;

    // Forwarding of datagrams addressed to PINs (on by default): the destination phones get them
    // with the sender's PIN as source qualifier; a datagram whose address is a known phone's PIN
    // (no qualifier) reaches that phone from the sender's PIN as address. The sender gets the
    // network's acknowledgement at once, then one report once every destination answered
    // (delivered, or an error: unknown PIN 144, not taken 1).
    void setForwarding(bool on) { m_forwarding = on; }
    // Store and forward (off by default): a forwarded datagram its destination did not take (the
    // service is down, or the phone is gone) is kept and offered again every retryMs, with every
    // later datagram to that PIN queued behind it in order, as the network keeps messages for a
    // phone that cannot take them; the queue goes out in order, one at a time while the phone
    // refuses, then up to window datagrams awaiting its answer at a time, and no more than the
    // phone's receive buffer holds (as its zeld says when the socket binds) beside what awaits its
    // answer already, held or not: each answer makes room for the next. Each content type goes
    // only once the phone's zeld said its socket is bound (on the phone's current connection), in
    // its own order. A phone whose socket binds is offered its queue at once, not at the retry
    // time, and as much of it as its buffer holds (not one at a time). What a phone's connection
    // took and never answered (its zeld went away) joins its queue again, in order. The sender's
    // report waits until it is taken. 0 turns it off.
    void setHolding(int retryMs, std::size_t window = 1) {
        m_holdRetryMs = retryMs;
        m_holdWindow = window > 0 ? window : 1;
    }
    // As the test server the phones run against holds (testserver): a second's retry for a phone
    // whose service is down, and its receive buffer's worth at a time (the window bounds only what
    // a phone whose zeld says nothing of its buffer is offered).
    static constexpr int st_networkRetryMs = 1000;
    static constexpr std::size_t st_networkWindow = 1024;
    void holdAsTheNetwork() { setHolding(st_networkRetryMs, st_networkWindow); }
    // Held datagrams offered to the PIN that await its answer.
    std::size_t heldOut(std::string const& pin) const {
        auto const out = m_heldOut.find(pin);
        return out == m_heldOut.end() ? 0 : out->second;
    }
    // Whether the PIN has held datagrams, queued or offered: what is forwarded to it waits behind them.
    bool holds(std::string const& pin) const { return m_held.count(pin) != 0; }
    void setSendHook(SendHook hook) { m_sendHook = std::move(hook); }
    // A slow server: from now on the phones' datagrams are handled (forwarded, answered, reported)
    // one every eachMs, in the order they came; one that comes while silent (for the next silentMs,
    // or until the next call with st_untilTold) waits until then. 0 and 0: each as it comes again,
    // once those waiting went. A call takes the place of the last one's silence and pace at once.
    void slowDown(double eachMs, double silentMs = 0);
    static constexpr double st_untilTold = -1;
    // Datagrams forwarded to a PIN no phone is attached with go to the player first.
    void setPlayer(Player player) { m_player = std::move(player); }
    // A datagram from a phone the player plays, to the phone of the PIN, from addr/qual: offered as
    // forwarded datagrams are (held while the phone does not take it, when holding), its answer
    // going nowhere.
    void offer(std::string const& pin, std::string const& cid, std::string const& payload, std::string const& addr,
               std::string const& qual);
    // Answers ORV_IM datagrams to the server that carry the message type: the frames made by the
    // responder go back to the sender's ORV_IM socket, and the request is reported delivered.
    void respond(std::uint32_t requestType, Responder responder);
    // The same for every datagram of another content type (KEYNEGO...) sent to the server; the
    // frames go back on that content type.
    void respondContent(std::string const& cid, Responder responder);
    void clearResponders() {
        m_responders.clear();
        m_contentResponders.clear();
    }

    // Sends a datagram to the socket of the phone bound to cid, from addr/qual; returns the
    // reference of the datagram ("" when no phone has the PIN). Its answer lands in the journal.
    std::string deliver(std::string const& pin, std::string const& cid, std::string const& payload,
                        std::string const& addr = "srv", std::string const& qual = "");
    // The report of a "send" entry. False when the phone is gone.
    bool report(Entry const& sent, Report const& report);
    // Sets "rcp_status" of the phone's transport status object.
    bool status(std::string const& pin, std::string const& text);
    // The answer the phone gave to the datagram with that reference: "delivered", "notdelivered",
    // or "" while none came.
    std::string answerTo(std::string const& ref) const;

    Journal& journal() { return m_journal; }
    Journal const& journal() const { return m_journal; }
    // Called for every journal entry as it is added.
    void setObserver(std::function<void(Entry const&)> observer) { m_observer = std::move(observer); }
    // Called for every datagram forwarded, with the PINs it goes to.
    using ForwardObserver = std::function<void(Entry const&, std::vector<std::string> const& pins)>;
    void setForwardObserver(ForwardObserver observer) { m_forwardObserver = std::move(observer); }
    // A forwarded datagram's way on, for a tracer: held for a destination (that refused it, or
    // refused one before it), written to a destination (again, after it was held), that
    // destination's answer, and the report to the sender once every destination answered.
    struct Passage {
        enum Kind { Held, Relayed, Answered, Reported };
        Kind kind;
        // The datagram, as forwardKey() names it.
        std::string forward;
        // The destination; "" for Reported.
        std::string pin;
        // Answered: the destination took it; Reported: every destination did.
        bool delivered;
        // Milliseconds since the epoch: when the server wrote it, or when the answer reached it.
        double atMs;
    };
    using PassageObserver = std::function<void(Passage const&)>;
    void setPassageObserver(PassageObserver observer) { m_passageObserver = std::move(observer); }
    // The name of a "send" entry's datagram while it is forwarded: its connection and number.
    static std::string forwardKey(Entry const& sent);
    // The bytes that wait unread in the server's connections: how far it is behind the phones.
    std::size_t unreadBytes() const;

private:
    // A forwarded datagram: the sender's datagram and what its destinations answered.
    struct Forward {
        int connection;
        std::string ref;
        bool wantsReport;
        std::size_t waiting;
        Report result;
    };
    // One destination's copy of a forwarded datagram.
    struct Offer {
        std::string key;  // of its Forward
        std::uint64_t order;
        std::string pin, cid, payload, addr, qual;
        bool held = false;    // offered again from the PIN's held queue
        int connection = -1;  // the phone's connection it was offered on
    };

    void prv_listen();
    void prv_accept();
    void prv_readable(int fd);
    void prv_closeConnection(int fd);
    // The offers its gone connection to the PIN never answered.
    void prv_offerAgain(int fd, std::string const& pin);
    void prv_received(int fd, zel::wmio::peer::Packet packet, double receivedMs);
    void prv_onSend(Entry const& entry);
    // The next paced send, when due.
    void prv_armPaced();
    void prv_forward(Entry const& entry);
    // To these PINs, from the source addr/qual.
    void prv_forward(Entry const& entry, std::vector<std::string> const& pins, std::string const& addr,
                     std::string const& qual);
    void prv_answer(Entry const& entry, Responder const& responder);
    void prv_onAnswer(Entry const& entry);
    // The offer of our ref was taken or not, at that time.
    void prv_answered(std::string const& ref, bool taken, double atMs);
    void prv_onBound(Entry const& entry);
    // Whether the PIN's queue may offer the next held datagram now.
    bool prv_fits(std::string const& pin, Offer const& next) const;
    void prv_pass(Passage::Kind kind, std::string const& forward, std::string const& pin, bool delivered, double atMs);
    void prv_finishForward(std::string const& key);
    void prv_offer(Offer offer);
    void prv_hold(Offer offer, bool again);
    void prv_retryLater(std::string const& pin);
    void prv_drain(std::string const& pin);
    // Sends the packet, or keeps it for the connection while it is full; false when it is gone.
    bool prv_send(int fd, zel::wmio::peer::Packet const& packet);
    void prv_events(int fd, orv::io::Event::type events);
    void prv_flush(int fd);
    int prv_connectionOf(std::string const& pin) const;
    Entry const& prv_journal(Entry entry);

    orv::io::AsyncLoop& m_loop;
    std::string m_folder;  // private folder, removed at the end; empty for a given path
    std::string m_path;
    int m_listenFd = -1;
    std::map<int, std::string> m_connections;  // fd -> PIN
    // Packets a connection had no room for yet, while it is full.
    std::map<int, zel::wmio::Outbox> m_outboxes;
    bool m_forwarding = true;
    SendHook m_sendHook;
    // A slow server's sends waiting their turn (see slowDown).
    std::deque<Entry> m_paced;
    double m_paceMs = 0;
    double m_silentUntilMs = 0;
    double m_lastPacedMs = 0;
    bool m_silentUntilTold = false;
    bool m_pacedArmed = false;
    // Each arming's turn: a timer of an earlier one does nothing.
    std::uint64_t m_pacedTurn = 0;
    Player m_player;
    std::uint64_t m_nextPlayed = 0;
    std::map<std::uint32_t, Responder> m_responders;
    std::map<std::string, Responder> m_contentResponders;
    std::function<void(Entry const&)> m_observer;
    ForwardObserver m_forwardObserver;
    PassageObserver m_passageObserver;
    Journal m_journal;
    std::uint64_t m_nextRef = 1;
    std::map<std::string, std::string> m_answers;  // our ref -> answer
    std::map<std::string, Offer> m_forwardOf;      // our ref -> what it offered
    std::map<std::string, Forward> m_forwards;     // "fd/ref" of the sender -> state
    std::vector<char> m_buffer;
    int m_holdRetryMs = 0;
    std::size_t m_holdWindow = 1;
    std::uint64_t m_nextOffer = 0;
    std::map<std::string, std::map<std::uint64_t, Offer>> m_held;  // PIN -> queued offers; present while holding
    std::map<std::string, std::size_t> m_heldOut;                  // PIN -> held offers awaiting an answer
    std::map<std::string, std::size_t> m_heldOutBytes;             // PIN -> their payloads' bytes
    // PIN -> the payloads' bytes of the datagrams offered to it at once (nothing held before them)
    // that await its answer: they take room in its receive buffer as much as held ones do.
    std::map<std::string, std::size_t> m_directOutBytes;
    std::map<std::string, std::uint64_t> m_holdWaiting;  // PINs whose queue waits for its retry time: the wait
    std::uint64_t m_holdWaits = 0;
    // PIN -> content type -> the receive buffer its zeld announced for it.
    std::map<std::string, std::map<std::string, std::size_t>> m_receiveBuffers;
    std::set<std::string> m_holdProbing;                      // PINs that refused and took none since
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // for timers that outlive the peer
};

}  // namespace pav::testing::server

#endif
