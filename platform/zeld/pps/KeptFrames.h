// The client frames of a server-mode object that its server has not handled yet, in the order they
// came: those it was given and those still to give it. A server that ends leaves them to the next.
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
        // The mark of the first server that took it.
        std::string mark;
        // Servers that took it and ended before they had handled it: it may have been carried out.
        unsigned attempts = 0;
    };

    // Frames a client's frame is refused past (the writer gets a refusal notice).
    static constexpr std::size_t frameLimit = 4096;
    static constexpr std::size_t byteLimit = 16 << 20;
    // Servers that may end while handling one frame before it is dropped: it may be what ends them.
    static constexpr unsigned attemptLimit = 3;

    // False (nothing kept) when the limits are reached.
    bool add(Writer writer, std::string text);
    bool empty() const { return m_frames.empty(); }
    std::size_t size() const { return m_frames.size(); }
    // A frame not given to the server yet.
    bool hasUngiven() const { return m_given < m_frames.size(); }
    // The next frame to give; it counts as given from now on.
    Frame const& give();
    // Whether a frame of the client is still to be given.
    bool holdsUngiven(std::string const& clientId) const;
    // The server takes or has handled its oldest frame; false when it was given none.
    bool taken(std::string const& mark);
    bool handled();
    // Drops the oldest frame (given to a server that does not answer for its frames).
    void dropFirst();
    // The server ended: every frame is to be given again. A frame it had taken counts an attempt;
    // once the limit is reached it is dropped and returned for the log.
    std::vector<Frame> serverEnded();

private:
    void prv_pop();

    std::deque<Frame> m_frames;
    std::size_t m_given = 0;
    std::size_t m_bytes = 0;
    std::map<std::string, std::size_t> m_ungiven;
    // The server took the oldest frame.
    bool m_taking = false;
};

}  // namespace zel::zeld::pps

#endif
