#include "platform/zeld/pps/KeptFrames.h"

namespace zel::zeld::pps {

bool KeptFrames::add(Writer writer, std::string text) {
    if (!hasRoom(text.size())) return false;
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
    if (m_taken == m_given) return false;
    Frame& frame = m_frames[m_taken++];
    frame.taken = true;
    frame.mark = mark;
    return true;
}

bool KeptFrames::handled() {
    if (m_given == 0) return false;
    prv_erase(0);
    return true;
}

void KeptFrames::dropFirst() {
    if (m_frames.empty()) return;
    if (m_given == 0) give();
    prv_erase(0);
}

void KeptFrames::prv_erase(std::size_t index) {
    m_bytes -= m_frames[index].text.size();
    m_frames.erase(m_frames.begin() + std::ptrdiff_t(index));
    --m_given;
    if (index < m_taken) --m_taken;
}

std::vector<KeptFrames::Frame> KeptFrames::serverEnded() {
    std::vector<Frame> dropped;
    // The frame the server was handling when it ended, or the last of those it handled together.
    if (m_taken > 0 && ++m_frames[m_taken - 1].attempts >= attemptLimit) {
        dropped.push_back(m_frames[m_taken - 1]);
        prv_erase(m_taken - 1);
    }
    m_taken = 0;
    m_given = 0;
    m_ungiven.clear();
    for (Frame const& frame : m_frames) ++m_ungiven[frame.writer.clientId];
    return dropped;
}

}  // namespace zel::zeld::pps
