#include "platform/zeld/pps/KeptFrames.h"

namespace zel::zeld::pps {

bool KeptFrames::add(Writer writer, std::string text) {
    if (m_frames.size() >= frameLimit || m_bytes + text.size() > byteLimit) return false;
    ++m_ungiven[writer.clientId];
    m_bytes += text.size();
    Frame frame;
    frame.writer = std::move(writer);
    frame.text = std::move(text);
    m_frames.push_back(std::move(frame));
    return true;
}

KeptFrames::Frame const& KeptFrames::give() {
    Frame const& frame = m_frames[m_given++];
    auto const count = m_ungiven.find(frame.writer.clientId);
    if (count != m_ungiven.end() && --count->second == 0) m_ungiven.erase(count);
    return frame;
}

bool KeptFrames::holdsUngiven(std::string const& clientId) const { return m_ungiven.count(clientId) > 0; }

bool KeptFrames::taken(std::string const& mark) {
    if (m_given == 0) return false;
    // A frame taken before keeps the first mark: what that server did began after it.
    if (!m_taking && m_frames.front().attempts == 0) m_frames.front().mark = mark;
    m_taking = true;
    return true;
}

bool KeptFrames::handled() {
    if (m_given == 0) return false;
    prv_pop();
    return true;
}

void KeptFrames::dropFirst() {
    if (m_frames.empty()) return;
    if (m_given == 0) give();
    prv_pop();
}

void KeptFrames::prv_pop() {
    m_bytes -= m_frames.front().text.size();
    m_frames.pop_front();
    --m_given;
    m_taking = false;
}

std::vector<KeptFrames::Frame> KeptFrames::serverEnded() {
    std::vector<Frame> dropped;
    if (m_taking && ++m_frames.front().attempts >= attemptLimit) {
        dropped.push_back(m_frames.front());
        prv_pop();
    }
    m_taking = false;
    m_given = 0;
    m_ungiven.clear();
    for (Frame const& frame : m_frames) ++m_ungiven[frame.writer.clientId];
    return dropped;
}

}  // namespace zel::zeld::pps
