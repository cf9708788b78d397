// The client frames of a server-mode object that its server has not handled yet, in the order they
// came: those it was given and those still to give it. A server may take several given frames before
// it has handled the first (it handles them together); it takes and handles them in their order. A
// server that ends leaves them to the next.
#ifndef ZEL_ZELD_PPS_KEPTFRAMES_H
#define ZEL_ZELD_PPS_KEPTFRAMES_H

#include <sys/types.h>
#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zel::zeld::pps {

class KeptFrames {
public:
    // The client that wrote a frame, as its announcement names it.
    struct Writer {
        std::string clientId;
        pid_t pid = 0;
        uid_t uid = 0;
        std::vector<gid_t> groups;
    };
    struct Frame {
        Writer writer;
        // As the server reads it: "@name.clientId" and the client's lines.
        std::string text;
        // A server took it: it may have been carried out. The mark is the one the last server that
        // took it gave, which tells the next what was.
        bool taken = false;
        std::string mark;
        // Servers that ended while they handled it, the last frame they had taken.
        unsigned attempts = 0;
    };

    // Frames kept at most; then zeld holds back the clients' frames until the server handled some.
    static constexpr std::size_t frameLimit = 4096;
    static constexpr std::size_t byteLimit = 16 << 20;
    // Servers that may end while handling one frame before it is dropped: it may be what ends them.
    static constexpr unsigned attemptLimit = 3;

    // False (nothing kept) when the limits are reached.
    bool add(Writer writer, std::string text);
    // Whether a frame of that many bytes may be added.
    bool hasRoom(std::size_t bytes) const { return m_frames.size() < frameLimit && m_bytes + bytes <= byteLimit; }
    bool empty() const { return m_frames.empty(); }
    std::size_t size() const { return m_frames.size(); }
    std::size_t bytes() const { return m_bytes; }
    // A frame not given to the server yet.
    bool hasUngiven() const { return m_given < m_frames.size(); }
    // The next frame to give; it counts as given from now on.
    Frame const& give();
    // Whether a frame of the client is still to be given.
    bool holdsUngiven(std::string const& clientId) const;
    // The server takes the oldest frame it was given and had not taken, or has handled the oldest it
    // was given; false when it was given none.
    bool taken(std::string const& mark);
    bool handled();
    // Drops the oldest frame (given to a server that does not answer for its frames).
    void dropFirst();
    // The server ended: every frame is to be given again. The last frame it had taken counts an
    // attempt; once the limit is reached it is dropped and returned for the log.
    std::vector<Frame> serverEnded();

private:
    void prv_erase(std::size_t index);

    std::deque<Frame> m_frames;
    std::size_t m_given = 0;
    std::size_t m_bytes = 0;
    std::map<std::string, std::size_t> m_ungiven;
    // Of the frames given, the oldest ones the server took.
    std::size_t m_taken = 0;
};

}  // namespace zel::zeld::pps

#endif
