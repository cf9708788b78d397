#include "testing/phone/Listing.h"

#include "testing/phone/UiClient.h"

#include <vector>

namespace pav::testing::phone {

boost::optional<std::size_t> Listing::count(UiClient& ui, std::string const& piece) {
    std::vector<std::string> const& replies = ui.replies();
    if (m_from && !ui.isOpen()) m_from = boost::none;
    if (!m_from) {
        // Nothing new since the last answer: it still shows what is there.
        if (m_last && replies.size() == m_seen && ui.isOpen()) return m_last;
        m_from = replies.size();
        if (!ui.request(m_request)) m_from = boost::none;
        return m_last;
    }
    std::size_t count = 0;
    for (std::size_t i = *m_from; i < replies.size(); ++i) {
        std::string const& reply = replies[i];
        if (reply.rfind(m_chunk, 0) != 0) continue;
        for (auto at = reply.find(piece); at != std::string::npos; at = reply.find(piece, at + 1)) ++count;
        if (reply.find("\"last\":true") != std::string::npos) {
            m_from = boost::none;
            m_seen = i + 1;
            m_last = count;
            return m_last;
        }
    }
    return m_last;
}

}  // namespace pav::testing::phone
